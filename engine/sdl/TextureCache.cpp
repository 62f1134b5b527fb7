/*
 * Gives a texture back to SDL, doing nothing for null.
 */
#include "engine/sdl/TextureCache.h"

#include <SDL2/SDL.h>

namespace engine::sdl {

void DestroyTexture(SDL_Texture* texture) {
    if (texture) SDL_DestroyTexture(texture);
}

}  // namespace engine::sdl
