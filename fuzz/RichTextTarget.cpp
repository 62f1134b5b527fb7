// The rich-text markup of the game's labels: parsed, shown and laid out.
#include <cmath>
#include <string>
#include <string_view>

#include "engine/text/FontMetrics.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"
#include "fuzz/Targets.h"

namespace gunworks::fuzz {

namespace {

bool Finite(engine::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// Five bytes of style (wrap, markup on or off, alignments; font size; box width and height; how many
// characters a typewriter shows), then the markup. The spans hold exactly the characters a reader
// sees, and the layout of any text at any style lies at finite places.
int FuzzRichText(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    engine::TextStyle style;
    style.wrap = data[0] & 1;
    style.rich = (data[0] & 2) != 0;
    style.align = static_cast<engine::HAlign>((data[0] >> 2) % 3);
    style.valign = static_cast<engine::VAlign>((data[0] >> 4) % 3);
    style.fontSize = 1.0f + data[1];
    const engine::Vec2 box{static_cast<float>(data[2]) * 8.0f, static_cast<float>(data[3]) * 8.0f};
    const int maxVisible = data[4] == 255 ? -1 : data[4];
    const std::string_view markup(reinterpret_cast<const char*>(data) + 5, size - 5);

    const std::vector<engine::RichSpan> spans = engine::ParseRichText(markup, engine::Color{});
    size_t shown = 0;
    for (const engine::RichSpan& s : spans) {
        if (s.sprite >= 0) ++shown;
        for (char32_t c : s.sprite >= 0 ? std::u32string() : engine::utf8::Decode(s.text))
            shown += c != U'\r';  // a carriage return is no character a reader sees
        if (!std::isfinite(s.sizeScale) || !std::isfinite(s.lineHeightScale))
            Broken("a span scale is not finite");
    }
    if (shown != engine::VisibleText(markup).size()) Broken("the spans and the visible text disagree");
    (void)engine::ToLower(markup);

    static const engine::FixedFontMetrics metrics;
    const engine::TextLayout layout = engine::LayoutText(markup, style, box, metrics, maxVisible);
    if (!Finite(layout.size)) Broken("a layout size is not finite");
    for (const engine::GlyphRun& r : layout.runs)
        if (!Finite(r.position) || !std::isfinite(r.width)) Broken("a glyph run lies at no finite place");
    return 0;
}

}  // namespace gunworks::fuzz
