#include "engine/widgets/Label.h"

#include <algorithm>
#include <string_view>

#include "engine/text/ColorCues.h"
#include "engine/text/Utf8.h"

namespace engine {

void Label::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    valid_ = false;
    visibleCount_ = -1;
}

void Label::SetStyle(const TextStyle& style) {
    style_ = style;
    valid_ = false;
    visibleCount_ = -1;
}

void Label::SetColor(Color c) {
    if (style_.color == c) return;
    // The runs carry their colour, so even a tint needs a new layout; the visible count stays
    // good.
    style_.color = c;
    valid_ = false;
}

void Label::SetFontSize(float size) {
    if (style_.fontSize == size) return;
    style_.fontSize = size;
    valid_ = false;
}

void Label::SetRich(bool rich) {
    if (style_.rich == rich) return;
    style_.rich = rich;
    valid_ = false;
    visibleCount_ = -1;
}

void Label::SetMaxVisible(int n) {
    if (n < 0) n = -1;
    if (n == maxVisible_) return;
    maxVisible_ = n;
    valid_ = false;
}

int Label::VisibleCount() const {
    if (visibleCount_ < 0)
        visibleCount_ = static_cast<int>(style_.rich ? VisibleText(text_).size() : utf8::Length(text_));
    return visibleCount_;
}

float Label::PreferredWidth() const {
    TextStyle s = style_;
    // Measures the whole text at the style's own size: neither the fit scale nor maxVisible_
    // enters.
    s.wrap = false;
    return LayoutText(text_, s, {0.0f, 0.0f}, DefaultFontMetrics()).size.x;
}

float Label::PreferredHeight() const {
    // Without a node the width is 0, which turns wrapping off.
    float w = HasNode() ? node().ScreenRect().w : 0.0f;
    return LayoutText(text_, style_, {w, 0.0f}, DefaultFontMetrics()).size.y;
}

void Label::SetFit(Fit fit, float minScale) {
    minScale = std::clamp(minScale, 0.05f, 1.0f);
    if (fit == fit_ && minScale == minFitScale_) return;
    fit_ = fit;
    minFitScale_ = minScale;
    valid_ = false;
}

float Label::FitScale() const {
    // fitScale_ is set as part of the layout, so the layout must be current first.
    Layout();
    return fitScale_;
}

namespace {

bool Fits(const TextLayout& layout, Vec2 box) {
    constexpr float slack = 0.01f;
    return layout.size.x <= box.x + slack && layout.size.y <= box.y + slack;
}

}  // namespace

const TextLayout& Label::Layout() const {
    Rect r = HasNode() ? node().ScreenRect() : Rect{};
    Vec2 box{r.w, r.h};
    const FontMetrics* m = &DefaultFontMetrics();
    // A change of palette lays every label out again with its new colours.
    if (!valid_ || box != cachedBox_ || m != cachedMetrics_ || cachedCues_ != ColorCues::Generation()) {
        // Line breaks that end a shrinking label's text show nothing: they neither make it shrink nor
        // count in its extent.
        std::string_view shown = text_;
        if (fit_ == Fit::Shrink)
            while (!shown.empty() && shown.back() == '\n') shown.remove_suffix(1);
        layout_ = LayoutText(shown, style_, box, *m, maxVisible_);
        fitScale_ = 1.0f;
        // The extent is the whole text's, also while a typewriter reveals it, so the size holds still.
        if (fit_ == Fit::Shrink && box.x > 0.0f && box.y > 0.0f && !Fits(layout_, box) &&
            layout_.size.x > 0.0f && layout_.size.y > 0.0f) {
            // Text scales about linearly with its font: start at the scale that would just fit, then
            // step down while wrapping or rounding keeps it too large.
            float scale = std::max(minFitScale_, std::min(box.x / layout_.size.x, box.y / layout_.size.y));
            for (int step = 0; step < 16; ++step) {
                TextStyle scaled = style_;
                scaled.fontSize = style_.fontSize * scale;
                layout_ = LayoutText(shown, scaled, box, *m, maxVisible_);
                fitScale_ = scale;
                if (Fits(layout_, box) || scale <= minFitScale_) break;
                scale = std::max(minFitScale_, scale * 0.97f);
            }
            // Text wrapped over several lines also takes fewer lines at a smaller font, so the first
            // scale that fits can be well below the largest one: search up from it.
            if (style_.wrap && layout_.lineCount > 1 && Fits(layout_, box)) {
                float lo = fitScale_, hi = 1.0f;
                TextLayout best = std::move(layout_);
                for (int step = 0; step < 5; ++step) {
                    const float mid = (lo + hi) * 0.5f;
                    TextStyle scaled = style_;
                    scaled.fontSize = style_.fontSize * mid;
                    TextLayout tried = LayoutText(shown, scaled, box, *m, maxVisible_);
                    if (Fits(tried, box)) {
                        lo = mid;
                        best = std::move(tried);
                    } else {
                        hi = mid;
                    }
                }
                layout_ = std::move(best);
                fitScale_ = lo;
            }
        }
        cachedBox_ = box;
        cachedMetrics_ = m;
        cachedCues_ = ColorCues::Generation();
        valid_ = true;
    }
    return layout_;
}

std::unique_ptr<Component> Label::Clone() const {
    return std::make_unique<Label>(*this);
}

}  // namespace engine
