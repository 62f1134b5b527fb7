#pragma once
#include <memory>
#include <string_view>

namespace engine {

// Glyph measurements behind an interface: the SDL_ttf implementation serves the game (also headless),
// a fixed-advance implementation serves engine tests. Sizes are font sizes in canvas pixels.
class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    // Horizontal advance of one code point at the given size.
    virtual float Advance(char32_t codePoint, float size) const = 0;
    // Distance between two baselines at line-height 100 %.
    virtual float LineHeight(float size) const = 0;
    // Height above the baseline.
    virtual float Ascent(float size) const = 0;
};

// Every code point advances size * advanceRatio; lines are size * lineRatio high.
class FixedFontMetrics final : public FontMetrics {
  public:
    explicit FixedFontMetrics(float advanceRatio = 0.5f, float lineRatio = 1.2f, float ascentRatio = 0.9f)
        : advance_(advanceRatio), line_(lineRatio), ascent_(ascentRatio) {}
    float Advance(char32_t, float size) const override { return size * advance_; }
    float LineHeight(float size) const override { return size * line_; }
    float Ascent(float size) const override { return size * ascent_; }

  private:
    float advance_, line_, ascent_;
};

// The metrics labels use for their layout and preferred size. Defaults to FixedFontMetrics until the
// front end installs the real font.
const FontMetrics& DefaultFontMetrics();
void SetDefaultFontMetrics(std::shared_ptr<const FontMetrics> metrics);

}  // namespace engine
