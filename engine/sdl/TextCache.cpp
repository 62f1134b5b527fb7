#include "engine/sdl/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace engine::sdl {

namespace {
// Runs unused for this many frames are released.
constexpr uint64_t kKeepFrames = 90;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::shared_ptr<const FontLibrary> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {}

TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    entries_.clear();
}

const TextTexture* TextCache::Get(std::string_view utf8, int pixelSize, FontWeight weight) {
    if (utf8.empty() || pixelSize < 1) return nullptr;
    std::string key;
    key.reserve(utf8.size() + 8);
    key.append(std::to_string(pixelSize)).push_back(weight == FontWeight::Bold ? 'b' : 'r');
    key.push_back('|');
    key.append(utf8);
    auto [it, added] = entries_.try_emplace(std::move(key));
    Entry& e = it->second;
    e.lastUsed = frame_;
    if (!added) return e.tex.texture ? &e.tex : nullptr;

    ++rasterized_;
    TTF_Font* font = fonts_->Get(pixelSize, weight);
    std::string text(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;  // kept as an empty entry so a bad run is not retried every frame
    e.tex.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.tex.width = surface->w;
    e.tex.height = surface->h;
    e.tex.ascent = TTF_FontAscent(font);
    SDL_FreeSurface(surface);
    if (!e.tex.texture) return nullptr;
    SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
    return &e.tex;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
