#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/sdl/Fonts.h"
#include "engine/sdl/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// A run of text rasterized once (white, so any colour is a texture colour modulation) and kept
// while it is drawn: an unchanged label costs one texture copy per frame.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int ascent = 0;  // pixels from the texture's top to the baseline
};

class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, std::shared_ptr<const FontLibrary> fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The run at a whole pixel size; nullptr for empty text or when the face cannot draw it.
    const TextTexture* Get(std::string_view utf8, int pixelSize, FontWeight weight = FontWeight::Regular);
    // Drops runs not drawn during the last few frames (a ticking clock would otherwise pile up
    // one texture per second shown).
    void EndFrame() { runs_.EndFrame(); }
    void Clear() { runs_.Clear(); }

    size_t Size() const { return runs_.Size(); }
    // Runs rasterized since construction; a frame that redraws the same labels adds none.
    uint64_t Rasterized() const { return rasterized_; }

  private:
    TextTexture Rasterize(std::string_view utf8, int pixelSize, FontWeight weight);

    SDL_Renderer* renderer_;
    std::shared_ptr<const FontLibrary> fonts_;
    TextureCache<std::tuple<std::string, int, FontWeight>, TextTexture> runs_;
    uint64_t rasterized_ = 0;
};

}  // namespace engine::sdl
