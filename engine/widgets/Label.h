#pragma once
#include <string>

#include "engine/text/RichText.h"
#include "engine/widgets/Widget.h"

namespace engine {

// A text label. With style.rich the text is markup (colour, size and sprite tags); a plain label
// (style.rich = false) shows angle brackets as they are. The layout is made in the node's rect with
// DefaultFontMetrics() and kept until the text, the style, the rect size or maxVisible changes.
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
    mutable bool valid_ = false;
    mutable Vec2 cachedBox_{};
    mutable const FontMetrics* cachedMetrics_ = nullptr;
    mutable TextLayout layout_;
    mutable int visibleCount_ = -1;
};

}  // namespace engine
