/*
 * Borrows the audio subsystem and mixer if they are already open, and otherwise opens them,
 * recording each in its own flag so the destructor closes just those. Decode depends on the
 * constructor having reached its end; before that it only passes on the stored error.
 */
#include "engine/sdl/AssetCheck.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

namespace engine::sdl {

ClipDecoder::ClipDecoder() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // A check needs no speakers: decode for the dummy driver.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = std::string("no audio driver (") + SDL_GetError() + ")";
            return;
        }
        openedSubsystem_ = true;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            error_ = std::string("the mixer cannot be opened (") + Mix_GetError() + ")";
            // openedAudio_ is still false, so the destructor will not undo Mix_Init; it has to
            // happen here. The subsystem is left to the destructor.
            Mix_Quit();
            return;
        }
        openedAudio_ = true;
    }
    ready_ = true;
}

ClipDecoder::~ClipDecoder() {
    if (openedAudio_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (openedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool ClipDecoder::Decode(const std::string& path, std::string* error) const {
    if (!ready_) {
        if (error) *error = error_;
        return false;
    }
    // SDL_mixer converts the clip to the open device's format while loading, so the mixer must be
    // open by now.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        if (error) *error = Mix_GetError();
        return false;
    }
    const bool empty = chunk->alen == 0;
    Mix_FreeChunk(chunk);
    if (empty && error) *error = "the clip holds no sound";
    return !empty;
}

}  // namespace engine::sdl
