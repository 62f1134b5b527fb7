#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/text/FontMetrics.h"

namespace engine {

// Markup of the game's labels: <#RRGGBB>, <#RRGGBBAA>, <color=#..>, </color>, <size=N%>, </size>,
// <line-height=N%>, <lowercase>, <sprite index=N>. Any other text in angle brackets is literal.
struct RichSpan {
    std::string text;  // UTF-8, tags removed (already lower-cased under <lowercase>)
    Color color;       // the label's colour unless a colour tag applies
    float sizeScale = 1.0f;
    float lineHeightScale = 1.0f;
    int sprite = -1;      // >= 0: an inline sprite (text is empty); counts as one visible character
    bool tagged = false;  // the colour comes from a colour tag, not from the label
};
// A '<' directly followed by U+2060 WORD JOINER is a literal '<' and the joiner is dropped, so no tag
// can start there.
std::vector<RichSpan> ParseRichText(std::string_view markup, Color baseColor);
// Text of the player's own (a company name) made safe for a rich label: every '<' is followed by a
// word joiner, so the parser shows the text exactly as written and applies none of it as markup.
std::string EscapeRichText(std::string_view text);
// The text a reader sees: tags removed, each sprite as one U+FFFC. Its code points are what a
// typewriter reveals one by one.
std::u32string VisibleText(std::string_view markup);
// Lower-cases the way <lowercase> does: Latin (Basic, Latin-1, Extended-A), Greek, Cyrillic and
// full-width Latin; every other script (Hangul included) is left as it is.
char32_t ToLower(char32_t codePoint);
std::string ToLower(std::string_view text);

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 32.0f;
    Color color{};
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = true;
    bool rich = true;  // false: a plain label, angle brackets are text
    // Inline icons are squares of the font size (after size tags) times this.
    float spriteScale = 1.0f;
};

// A piece of one line, placed relative to the top-left of the layout box.
struct GlyphRun {
    std::string text;  // UTF-8
    Vec2 position;     // top-left of the run; its baseline is at position.y + ascent
    float fontSize = 0.0f;
    float ascent = 0.0f;
    float width = 0.0f;
    Color color;
    int sprite = -1;
};

struct TextLayout {
    std::vector<GlyphRun> runs;
    Vec2 size;  // the extent of the laid-out text (its preferred size when laid out unbounded)
    int lineCount = 0;
};

// Lays markup into lines within `box` (wrapping at spaces when style.wrap and box.x > 0; '\n' breaks
// a line) and aligns it in the box. `maxVisible` >= 0 shows only that many visible characters, as a
// typewriter does; the layout itself does not move as characters appear. Colours, tagged or the
// style's own, are drawn through ColorCues: a shortfall run gets its mark in front (laid out, not part of the
// text, never counted as a visible character) and the safe palette swaps the colours that carry a meaning.
TextLayout LayoutText(std::string_view markup, const TextStyle& style, Vec2 box, const FontMetrics& metrics,
                      int maxVisible = -1);

}  // namespace engine
