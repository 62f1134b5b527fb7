#pragma once
#include <cstdint>
#include <string>

#include "engine/text/RichText.h"
#include "engine/widgets/Widget.h"

namespace engine {

// A text label. With style.rich the text is markup (colour, size and sprite tags); a plain label
// (style.rich = false) shows angle brackets as they are. The layout is made in the node's rect with
// DefaultFontMetrics() and kept until the text, the style, the fit, the rect size or maxVisible
// changes.
class Label : public Widget {
  public:
    Label() = default;
    explicit Label(std::string text, TextStyle style = {}) : text_(std::move(text)), style_(style) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    const TextStyle& Style() const { return style_; }
    void SetStyle(const TextStyle& style);
    void SetColor(Color c);
    void SetFontSize(float size);
    void SetRich(bool rich);

    // What happens to text that does not fit the rect: it runs past it at its own size (Overflow), or
    // its font shrinks until the text fits in width and height, down to `minScale` of the font size,
    // and the drawing clips at the rect beyond that (Shrink).
    enum class Fit { Overflow, Shrink };
    void SetFit(Fit fit, float minScale = 0.5f);
    Fit FitMode() const { return fit_; }
    float MinFitScale() const { return minFitScale_; }
    // The share of the font size the text is laid out at in the current rect (1 when it fits).
    float FitScale() const;

    // Visible characters shown (-1: all); the typewriter moves it.
    int MaxVisible() const { return maxVisible_; }
    void SetMaxVisible(int n);
    // The count of visible characters of the text (tags excluded, a sprite counts one).
    int VisibleCount() const;

    // Width of the text on one line (no wrapping), and height when wrapped at the rect's width.
    float PreferredWidth() const;
    float PreferredHeight() const;
    Vec2 PreferredSize() const { return {PreferredWidth(), PreferredHeight()}; }

    // The runs to draw, relative to the top-left of the node's screen rect.
    const TextLayout& Layout() const;

    std::unique_ptr<Component> Clone() const override;

  private:
    std::string text_;
    TextStyle style_;
    int maxVisible_ = -1;
    Fit fit_ = Fit::Overflow;
    float minFitScale_ = 0.5f;
    mutable float fitScale_ = 1.0f;
    mutable bool valid_ = false;
    mutable Vec2 cachedBox_{};
    mutable const FontMetrics* cachedMetrics_ = nullptr;
    mutable uint32_t cachedCues_ = 0;
    mutable TextLayout layout_;
    mutable int visibleCount_ = -1;
};

}  // namespace engine
