/*
 * Turns text runs into white textures on first use and hands back the stored one afterwards, keyed
 * by text, pixel size and weight.
 */
#include "engine/sdl/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace engine::sdl {

TextCache::TextCache(SDL_Renderer* renderer, std::shared_ptr<const FontLibrary> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {}

TextCache::~TextCache() = default;

const TextTexture* TextCache::Get(std::string_view utf8, int pixelSize, FontWeight weight) {
    if (utf8.empty() || pixelSize < 1) return nullptr;
    // The key holds a view, so a hit copies no string. A failed run is stored with a null texture
    // and reported as nullptr without another attempt while its entry lives.
    const TextTexture& t =
        runs_.Get(std::tuple(utf8, pixelSize, weight), [&] { return Rasterize(utf8, pixelSize, weight); });
    return t.texture ? &t : nullptr;
}

TextTexture TextCache::Rasterize(std::string_view utf8, int pixelSize, FontWeight weight) {
    ++rasterized_;
    TextTexture t;
    TTF_Font* font = fonts_->Get(pixelSize, weight);
    std::string text(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size must be read before the surface is freed.
    t.width = surface->w;
    t.height = surface->h;
    t.ascent = TTF_FontAscent(font);
    SDL_FreeSurface(surface);
    if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace engine::sdl
