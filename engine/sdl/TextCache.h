#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/sdl/Fonts.h"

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
    void EndFrame();
    void Clear();

    size_t Size() const { return entries_.size(); }
    // Runs rasterized since construction; a frame that redraws the same labels adds none.
    uint64_t Rasterized() const { return rasterized_; }

  private:
    struct Entry {
        TextTexture tex;
        uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::shared_ptr<const FontLibrary> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t frame_ = 0;
    uint64_t rasterized_ = 0;
};

}  // namespace engine::sdl
