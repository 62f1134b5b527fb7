/*
 * Opens font faces on demand and measures text with them. FontLibrary owns the TTF_Font pointers,
 * cached by pixel size and weight, and callers must not close them. TtfFontMetrics shares the
 * library, which keeps the faces open while it lives, and caches the numbers read from them per
 * whole size. Fractional sizes are scaled from those numbers.
 */
#include "engine/sdl/Fonts.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::sdl {

namespace {
int WholeSize(float size) {
    // The negated test also catches NaN. Capping at 4096 before rounding keeps the result within
    // int and within the range Get accepts.
    if (!(size >= 1.0f)) return 1;
    return static_cast<int>(std::lround(std::min(size, 4096.0f)));
}
}  // namespace

FontLibrary::FontLibrary(std::string fontDir) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    paths_[0] = fontDir + "/NanumSquareRoundR.ttf";
    paths_[1] = fontDir + "/NanumSquareRoundB.ttf";
    // Open both faces now so a missing font is reported at start-up, not at the first label.
    try {
        Get(32, FontWeight::Regular);
        Get(32, FontWeight::Bold);
    } catch (...) {
        // The destructor does not run when a constructor throws, so a face opened before the
        // failure is closed here, ahead of TTF_Quit.
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
        fonts_.clear();
        TTF_Quit();
        throw;
    }
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* FontLibrary::Get(int pixelSize, FontWeight weight) const {
    pixelSize = std::clamp(pixelSize, 1, 4096);
    int w = weight == FontWeight::Bold ? 1 : 0;
    auto key = std::make_pair(pixelSize, w);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(paths_[w].c_str(), pixelSize);
    if (!font) throw std::runtime_error("cannot open font " + paths_[w] + ": " + TTF_GetError());
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(key, font);
    return font;
}

TtfFontMetrics::TtfFontMetrics(std::shared_ptr<const FontLibrary> fonts, FontWeight weight)
    : fonts_(std::move(fonts)), weight_(weight) {}

// The returned reference stays valid when other sizes are added, because unordered_map does not
// move its elements on a rehash.
TtfFontMetrics::SizeMetrics& TtfFontMetrics::At(int pixelSize) const {
    auto [it, added] = sizes_.try_emplace(pixelSize);
    if (added) {
        TTF_Font* font = fonts_->Get(pixelSize, weight_);
        it->second.lineSkip = static_cast<float>(TTF_FontLineSkip(font));
        it->second.ascent = static_cast<float>(TTF_FontAscent(font));
    }
    return it->second;
}

float TtfFontMetrics::Advance(char32_t codePoint, float size) const {
    if (!(size > 0.0f)) return 0.0f;
    int px = WholeSize(size);
    SizeMetrics& m = At(px);
    auto it = m.advances.find(codePoint);
    if (it == m.advances.end()) {
        int advance = 0;
        TTF_Font* font = fonts_->Get(px, weight_);
        // A code point the face lacks is drawn as its missing-glyph box; measure that box.
        Uint32 cp = codePoint > 0x10FFFF ? 0xFFFD : static_cast<Uint32>(codePoint);
        // A failed measurement is cached as width 0, so it is not tried again.
        if (TTF_GlyphMetrics32(font, cp, nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
        it = m.advances.emplace(codePoint, static_cast<float>(advance)).first;
    }
    // Size 13.4 is measured at 13, so an advance of 13 becomes 13 * 13.4 / 13 = 13.4. Sizes below
    // 1 scale down from 1, and those above 4096 scale up from it.
    return it->second * size / static_cast<float>(px);
}

float TtfFontMetrics::LineHeight(float size) const {
    if (!(size > 0.0f)) return 0.0f;
    int px = WholeSize(size);
    return At(px).lineSkip * size / static_cast<float>(px);
}

float TtfFontMetrics::Ascent(float size) const {
    if (!(size > 0.0f)) return 0.0f;
    int px = WholeSize(size);
    return At(px).ascent * size / static_cast<float>(px);
}

}  // namespace engine::sdl
