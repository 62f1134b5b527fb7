#include "engine/text/RichText.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/text/ColorCues.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

constexpr char32_t kObjectReplacement = 0xFFFC;
// U+2060 WORD JOINER in UTF-8: after a '<' it marks the bracket as text.
constexpr std::string_view kNoTag = "\xE2\x81\xA0";

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA"; anything else is not a colour.
std::optional<Color> ParseHexColor(std::string_view s) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return std::nullopt;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
        int hi = HexDigit(s[1 + k * 2]), lo = HexDigit(s[2 + k * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color::FromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// "N%" with N a non-negative decimal number; returns N / 100.
std::optional<float> ParsePercent(std::string_view s) {
    if (s.size() < 2 || s.back() != '%') return std::nullopt;
    s.remove_suffix(1);
    float value = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !(value >= 0.0f) || value > 100000.0f)
        return std::nullopt;
    return value / 100.0f;
}

std::optional<int> ParseIndex(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || value < 0) return std::nullopt;
    return value;
}

struct ParseState {
    Color base;
    std::vector<Color> colors;  // open colour tags, innermost last
    std::vector<float> sizes;   // open size tags
    float lineHeight = 1.0f;
    bool lower = false;

    Color CurrentColor() const { return colors.empty() ? base : colors.back(); }
    float CurrentSize() const { return sizes.empty() ? 1.0f : sizes.back(); }
};

// What the text at one point of the markup looks like.
struct Attributes {
    Color color;
    float size;
    float lineHeight;
    bool lower;
    bool tagged;
    explicit Attributes(const ParseState& st)
        : color(st.CurrentColor()),
          size(st.CurrentSize()),
          lineHeight(st.lineHeight),
          lower(st.lower),
          tagged(!st.colors.empty()) {}
};

enum class TagKind { None, Format, Sprite };

// Applies the tag between the angle brackets if it is one we know; returns None for literal text.
TagKind ApplyTag(std::string_view tag, ParseState& st, int& sprite) {
    if (!tag.empty() && tag[0] == '#') {
        auto c = ParseHexColor(tag);
        if (!c) return TagKind::None;
        st.colors.push_back(*c);
        return TagKind::Format;
    }
    if (StartsWithNoCase(tag, "color=")) {
        auto c = ParseHexColor(tag.substr(6));
        if (!c) return TagKind::None;
        st.colors.push_back(*c);
        return TagKind::Format;
    }
    if (EqualsNoCase(tag, "/color")) {
        // A stray closing tag is still a tag: it is removed and changes nothing.
        if (!st.colors.empty()) st.colors.pop_back();
        return TagKind::Format;
    }
    if (StartsWithNoCase(tag, "size=")) {
        // Percentages are of the label's font size, not of an enclosing size tag.
        auto p = ParsePercent(tag.substr(5));
        if (!p) return TagKind::None;
        st.sizes.push_back(*p);
        return TagKind::Format;
    }
    if (EqualsNoCase(tag, "/size")) {
        if (!st.sizes.empty()) st.sizes.pop_back();
        return TagKind::Format;
    }
    if (StartsWithNoCase(tag, "line-height=")) {
        auto p = ParsePercent(tag.substr(12));
        if (!p) return TagKind::None;
        st.lineHeight = *p;
        return TagKind::Format;
    }
    if (EqualsNoCase(tag, "/line-height")) {
        st.lineHeight = 1.0f;
        return TagKind::Format;
    }
    if (EqualsNoCase(tag, "lowercase")) {
        st.lower = true;
        return TagKind::Format;
    }
    if (EqualsNoCase(tag, "/lowercase")) {
        st.lower = false;
        return TagKind::Format;
    }
    if (StartsWithNoCase(tag, "sprite index=")) {
        auto i = ParseIndex(tag.substr(13));
        if (!i) return TagKind::None;
        sprite = *i;
        return TagKind::Sprite;
    }
    return TagKind::None;
}

void AppendText(std::vector<RichSpan>& spans, std::string_view text, const Attributes& a) {
    if (text.empty()) return;
    if (!spans.empty()) {
        RichSpan& last = spans.back();
        if (last.sprite < 0 && last.color == a.color && last.sizeScale == a.size &&
            last.lineHeightScale == a.lineHeight && last.tagged == a.tagged) {
            if (a.lower)
                last.text += ToLower(text);
            else
                last.text.append(text);
            return;
        }
    }
    spans.push_back(
        {a.lower ? ToLower(text) : std::string(text), a.color, a.size, a.lineHeight, -1, a.tagged});
}

}  // namespace

char32_t ToLower(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c == 0x130) return U'i';  // dotted capital I
    if (c == 0x178) return 0xFF;  // Y with diaeresis
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
    if (c >= 0x400 && c <= 0x40F) return c + 80;                // Cyrillic Ѐ..Џ
    if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic А..Я
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;              // full-width Latin
    return c;
}

std::string ToLower(std::string_view text) {
    std::u32string cps = utf8::Decode(text);
    for (char32_t& c : cps) c = ToLower(c);
    return utf8::Encode(cps);
}

std::vector<RichSpan> ParseRichText(std::string_view markup, Color baseColor) {
    std::vector<RichSpan> spans;
    ParseState st;
    st.base = baseColor;
    size_t textStart = 0;
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        if (markup.substr(i + 1, kNoTag.size()) == kNoTag) {
            AppendText(spans, markup.substr(textStart, i + 1 - textStart), Attributes(st));
            i += 1 + kNoTag.size();
            textStart = i;
            continue;
        }
        // A '<' before the next '>' means this one was literal; retry from the inner one. Looking for
        // '>' only up to the next '<' keeps the scan linear on text full of brackets.
        size_t inner = markup.find('<', i + 1);
        size_t limit = inner == std::string_view::npos ? markup.size() : inner;
        size_t close = markup.substr(0, limit).find('>', i + 1);
        if (close == std::string_view::npos) {
            if (inner == std::string_view::npos) break;
            i = inner;
            continue;
        }
        std::string_view tag = markup.substr(i + 1, close - i - 1);
        // Text before the tag takes the state before the tag.
        Attributes before(st);
        int sprite = -1;
        TagKind kind = ApplyTag(tag, st, sprite);
        if (kind == TagKind::None) {
            i = close + 1;
            continue;
        }
        AppendText(spans, markup.substr(textStart, i - textStart), before);
        if (kind == TagKind::Sprite)
            spans.push_back(
                {"", st.CurrentColor(), st.CurrentSize(), st.lineHeight, sprite, !st.colors.empty()});
        i = close + 1;
        textStart = i;
    }
    AppendText(spans, markup.substr(textStart), Attributes(st));
    return spans;
}

std::string EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        if (c == '<') out.append(kNoTag);
    }
    return out;
}

std::u32string VisibleText(std::string_view markup) {
    std::u32string out;
    for (const RichSpan& span : ParseRichText(markup, Color{})) {
        if (span.sprite >= 0)
            out.push_back(kObjectReplacement);
        else
            for (char32_t cp : utf8::Decode(span.text))
                if (cp != U'\r') out.push_back(cp);  // a carriage return is not a character the reader sees
    }
    return out;
}

namespace {

// One laid-out code point (or sprite), with what the lines need to know of it.
struct Item {
    char32_t cp;
    int span;
    float size;     // font size in pixels
    float advance;  // horizontal advance
    float lineHeightScale;
    bool mark = false;  // a shortfall mark: drawn, but not a character of the text
};

// Whether span s starts a shortfall run of its own (one mark for a run, however many spans its sizes
// split it into, until the run breaks a line).
bool StartsShortfallRun(const std::vector<RichSpan>& spans, size_t s) {
    const RichSpan& span = spans[s];
    if (span.sprite >= 0 || !ColorCues::IsShortfall(span.color)) return false;
    for (size_t p = s; p-- > 0;) {
        const RichSpan& prev = spans[p];
        if (prev.sprite < 0 && prev.text.empty()) continue;
        return !(prev.color == span.color && prev.sprite < 0 && prev.text.back() != '\n');
    }
    return true;
}

struct Line {
    size_t begin = 0, end = 0;  // items shown on the line, [begin, end)
    float width = 0.0f;
    float maxSize = 0.0f;
    float breakScale = 1.0f;  // line-height scale at the break after the line
};

}  // namespace

TextLayout LayoutText(std::string_view markup, const TextStyle& style, Vec2 box, const FontMetrics& metrics,
                      int maxVisible) {
    std::vector<RichSpan> spans;
    if (style.rich)
        spans = ParseRichText(markup, style.color);
    else
        spans.push_back({std::string(markup), style.color, 1.0f, 1.0f, -1});

    std::vector<Item> items;
    items.reserve(markup.size());
    for (size_t s = 0; s < spans.size(); ++s) {
        const RichSpan& span = spans[s];
        float size = style.fontSize * span.sizeScale;
        bool markDue = StartsShortfallRun(spans, s);
        if (span.sprite >= 0) {
            // An inline icon is a square the size of the font, times the style's sprite scale.
            const float side = size * style.spriteScale;
            items.push_back({kObjectReplacement, static_cast<int>(s), side, side, span.lineHeightScale});
            continue;
        }
        for (char32_t cp : utf8::Decode(span.text)) {
            if (cp == U'\r') continue;
            if (markDue && cp != U' ' && cp != U'\n') {
                // In front of the run's first character, so it wraps with it.
                items.push_back({ColorCues::kMarkCodePoint, static_cast<int>(s), size,
                                 metrics.Advance(ColorCues::kMarkCodePoint, size), span.lineHeightScale,
                                 true});
                markDue = false;
            }
            float adv = cp == U'\n' ? 0.0f : metrics.Advance(cp, size);
            items.push_back({cp, static_cast<int>(s), size, adv, span.lineHeightScale});
        }
    }

    TextLayout layout;
    if (items.empty()) return layout;

    // Greedy breaking. Each line records the items it shows; a space or '\n' at a break is dropped.
    const bool wrap = style.wrap && box.x > 0.0f;
    std::vector<Line> lines;
    Line cur;
    size_t lastSpace = SIZE_MAX;  // index of the last space on the current line
    auto finish = [&](size_t end, size_t next, float scale) {
        cur.end = end;
        cur.width = 0.0f;
        for (size_t k = cur.begin; k < end; ++k) cur.width += items[k].advance;
        cur.breakScale = scale;
        lines.push_back(cur);
        cur = Line{};
        cur.begin = next;
        lastSpace = SIZE_MAX;
    };
    float width = 0.0f;
    for (size_t k = 0; k < items.size(); ++k) {
        const Item& it = items[k];
        if (it.cp == U'\n') {
            cur.maxSize = std::max(cur.maxSize, it.size);
            finish(k, k + 1, it.lineHeightScale);
            width = 0.0f;
            continue;
        }
        if (wrap && width + it.advance > box.x && k > cur.begin) {
            if (it.cp == U' ') {
                finish(k, k + 1, it.lineHeightScale);
                width = 0.0f;
                continue;
            }
            if (lastSpace != SIZE_MAX && lastSpace > cur.begin) {
                size_t space = lastSpace;
                finish(space, space + 1, items[space].lineHeightScale);
            } else {
                finish(k, k, it.lineHeightScale);  // a word wider than the line breaks between characters
            }
            width = 0.0f;
            for (size_t j = cur.begin; j < k; ++j) {
                width += items[j].advance;
                cur.maxSize = std::max(cur.maxSize, items[j].size);
            }
            if (width + it.advance > box.x && k > cur.begin) {
                finish(k, k, it.lineHeightScale);
                width = 0.0f;
            }
        }
        if (it.cp == U' ') lastSpace = k;
        width += it.advance;
        cur.maxSize = std::max(cur.maxSize, it.size);
    }
    finish(items.size(), items.size(), items.back().lineHeightScale);

    // A line's height is its largest font's line height; the scale in effect at the break sets the
    // step to the next line. The last line keeps its full height so its glyphs fit the extent.
    std::vector<float> tops(lines.size());
    float y = 0.0f, extent = 0.0f;
    for (size_t l = 0; l < lines.size(); ++l) {
        Line& line = lines[l];
        if (line.maxSize <= 0.0f) line.maxSize = items[std::min(line.begin, items.size() - 1)].size;
        tops[l] = y;
        float full = metrics.LineHeight(line.maxSize);
        extent = std::max(extent, y + full);
        y += full * line.breakScale;
        layout.size.x = std::max(layout.size.x, line.width);
    }
    layout.size.y = extent;
    layout.lineCount = static_cast<int>(lines.size());

    float boxW = box.x > 0.0f ? box.x : layout.size.x;
    float boxH = box.y > 0.0f ? box.y : layout.size.y;
    float offsetY = style.valign == VAlign::Top      ? 0.0f
                    : style.valign == VAlign::Middle ? (boxH - layout.size.y) * 0.5f
                                                     : boxH - layout.size.y;

    // Items other than marks are exactly the code points of VisibleText, so their count before an
    // item is its reveal order; a mark shows with the character after it.
    size_t reveal = maxVisible < 0 ? items.size() : static_cast<size_t>(maxVisible);
    std::vector<size_t> order(items.size());
    for (size_t k = 0, shown = 0; k < items.size(); ++k) {
        order[k] = shown;
        if (!items[k].mark) ++shown;
    }
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = style.align == HAlign::Left     ? 0.0f
                  : style.align == HAlign::Center ? (boxW - line.width) * 0.5f
                                                  : boxW - line.width;
        float baseline = tops[l] + offsetY + metrics.Ascent(line.maxSize);
        GlyphRun* run = nullptr;
        int runSpan = -1;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Item& it = items[k];
            if (order[k] >= reveal) break;
            const RichSpan& span = spans[static_cast<size_t>(it.span)];
            if (!run || runSpan != it.span || span.sprite >= 0) {
                GlyphRun r;
                r.fontSize = it.size;
                r.ascent = metrics.Ascent(it.size);
                r.position = {x, baseline - r.ascent};
                r.color = ColorCues::Shown(span.color);
                r.sprite = span.sprite;
                layout.runs.push_back(std::move(r));
                run = &layout.runs.back();
                runSpan = it.span;
            }
            if (span.sprite < 0) utf8::Append(run->text, it.cp);
            run->width += it.advance;
            x += it.advance;
        }
    }
    return layout;
}

}  // namespace engine
