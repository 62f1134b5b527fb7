/*
 * Checks the way from markup to placed text: ParseRichText cuts it into styled spans, VisibleText
 * gives the characters a reader counts, LayoutText turns the markup into positioned runs, and
 * EscapeRichText makes text pass through unread as markup. The layout tests use fixed metrics, so
 * that expected positions can be worked out by hand. One test replaces the shared default metrics
 * and must put them back for the tests after it.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {
const Color kWhite{1, 1, 1, 1};

// Sprites become their index in square brackets, so one comparison covers both text and sprites: a
// parsed sprite 7 gives "[7]", while a tag left literal keeps its angle brackets.
std::string Joined(const std::vector<RichSpan>& spans) {
    std::string s;
    for (const auto& sp : spans) s += sp.sprite >= 0 ? "[" + std::to_string(sp.sprite) + "]" : sp.text;
    return s;
}

// Each character is 10 px wide at font size 20; lines are 24 px apart.
struct LayoutFixture : ::testing::Test {
    FixedFontMetrics metrics{0.5f, 1.2f, 0.9f};
    TextStyle style;
    LayoutFixture() { style.fontSize = 20.0f; }
    // Rebuilds the lines from the runs' heights: a run more than half a pixel below the lowest top
    // so far opens a new line. This holds while a line keeps one font size, since a smaller run
    // after a larger one also sits lower. A blank line has no run and so no entry.
    std::vector<std::string> Lines(const TextLayout& layout) {
        std::vector<std::string> lines;
        // Starts far above any text, so the first run opens a line before lines.back() is used.
        float lastY = -1e9f;
        for (const auto& run : layout.runs) {
            if (run.position.y > lastY + 0.5f) lines.emplace_back();
            lastY = std::max(lastY, run.position.y);
            lines.back() += run.sprite >= 0 ? "@" : run.text;
        }
        return lines;
    }
};
}  // namespace

TEST(RichText, UnknownAndMalformedTagsStayLiteral) {
    // A tag counts only when its name and value are both valid: 80 lacks its percent sign, and
    // FF000 has five digits. In "a <b <#FF0000>c" the unclosed bracket stays as text without
    // swallowing the valid tag after it.
    struct Case {
        const char* markup;
        const char* text;
    } cases[] = {
        {"<Research>", "<Research>"},
        {"<#12>x", "<#12>x"},
        {"<#GG0000>x", "<#GG0000>x"},
        {"<size=abc>x</size>", "<size=abc>x"},
        {"<size=80>x", "<size=80>x"},
        {"<sprite index=>", "<sprite index=>"},
        {"<sprite index=-1>", "<sprite index=-1>"},
        {"a < b > c", "a < b > c"},
        {"a <b <#FF0000>c", "a <b c"},
        {"open <", "open <"},
        {"<color=#FF000>x</color>", "<color=#FF000>x"},  // the stray closing tag is still removed
    };
    for (const auto& c : cases) EXPECT_EQ(Joined(ParseRichText(c.markup, kWhite)), c.text) << c.markup;
}

TEST(RichText, ColourTagsNestAndTakeAlpha) {
    // Colours stack: the first closing tag returns from green to red, the second to white, and the
    // third finds nothing to close. So "e" and "f" have the same style and join, which makes five
    // spans, not six.
    auto spans = ParseRichText("a<#FF0000>b<color=#00FF0080>c</color>d</color>e</color>f", kWhite);
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].text, "a");
    EXPECT_EQ(spans[0].color, kWhite);
    EXPECT_EQ(spans[1].text, "b");
    EXPECT_EQ(spans[1].color, Color::FromRgba8(255, 0, 0));
    EXPECT_EQ(spans[2].text, "c");
    EXPECT_EQ(spans[2].color, Color::FromRgba8(0, 255, 0, 0x80));
    EXPECT_EQ(spans[3].text, "d");
    EXPECT_EQ(spans[3].color, Color::FromRgba8(255, 0, 0));
    EXPECT_EQ(spans[4].text, "ef");  // the extra closing tag leaves the base colour
    EXPECT_EQ(spans[4].color, kWhite);
}

TEST(RichText, SizeLineHeightLowercaseAndSprites) {
    // The size tag is closed after the sprite, so "B" is back at scale 1, while line height and
    // lowercase stay on to the end. Lowercase starts no span of its own: "B" keeps its capital yet
    // shares a span with the lowered text.
    auto spans = ParseRichText(
        "<size=80%>A<sprite index=7></size><line-height=50%>B<lowercase>ÀÉ Straße 한국 ДА", kWhite);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_FLOAT_EQ(spans[0].sizeScale, 0.8f);
    EXPECT_EQ(spans[1].sprite, 7);
    EXPECT_TRUE(spans[1].text.empty());
    EXPECT_FLOAT_EQ(spans[1].sizeScale, 0.8f);
    EXPECT_FLOAT_EQ(spans[2].sizeScale, 1.0f);
    EXPECT_FLOAT_EQ(spans[2].lineHeightScale, 0.5f);
    EXPECT_EQ(spans[2].text, "Bàé straße 한국 да");  // only the text after the tag is lowered
}

TEST(RichText, VisibleTextCountsASpriteAsOneCharacter) {
    // Tags count for nothing, a sprite becomes U+FFFC and the newline counts too. An unknown tag
    // is literal, so all its characters count.
    std::u32string v = VisibleText("<#FF4A4A>12</color><sprite index=7> 한\n<size=50%>x");
    EXPECT_EQ(v, U"12\uFFFC 한\nx");
    EXPECT_EQ(VisibleText("<Journal>"), U"<Journal>");
}

TEST_F(LayoutFixture, PreferredSizeOfUnboundedText) {
    // A box size of zero sets no bound on that axis.
    TextLayout l = LayoutText("Hello<sprite index=1>", style, {0, 0}, metrics);
    EXPECT_EQ(l.lineCount, 1);
    EXPECT_FLOAT_EQ(l.size.x, 5 * 10.0f + 20.0f);  // a sprite is as wide as the font is high
    EXPECT_FLOAT_EQ(l.size.y, 24.0f);
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_EQ(l.runs[1].sprite, 1);
    EXPECT_FLOAT_EQ(l.runs[1].position.x, 50.0f);

    // Larger icons: the square grows with the style's sprite scale, and the line with it.
    TextStyle big = style;
    big.spriteScale = 1.5f;
    TextLayout icons = LayoutText("Hello<sprite index=1>", big, {0, 0}, metrics);
    EXPECT_FLOAT_EQ(icons.size.x, 5 * 10.0f + 30.0f);
    EXPECT_FLOAT_EQ(icons.size.y, 36.0f);
    ASSERT_EQ(icons.runs.size(), 2u);
    EXPECT_FLOAT_EQ(icons.runs[0].fontSize, 20.0f);
    EXPECT_FLOAT_EQ(icons.runs[1].fontSize, 30.0f);
    EXPECT_FLOAT_EQ(icons.runs[0].position.y + icons.runs[0].ascent,
                    icons.runs[1].position.y + icons.runs[1].ascent);

    TextLayout sized = LayoutText("ab<size=200%>c", style, {0, 0}, metrics);
    EXPECT_FLOAT_EQ(sized.size.x, 20.0f + 20.0f);
    EXPECT_FLOAT_EQ(sized.size.y, 48.0f);
    // Baselines line up: the small run sits lower by the ascent difference.
    EXPECT_FLOAT_EQ(sized.runs[0].position.y + sized.runs[0].ascent,
                    sized.runs[1].position.y + sized.runs[1].ascent);

    // Empty text has no line at all, unlike the blank line between two newlines, which counts.
    EXPECT_EQ(LayoutText("", style, {0, 0}, metrics).lineCount, 0);
}

TEST_F(LayoutFixture, WrapsAtSpacesBreaksLongWordsAndHonoursNewlines) {
    // "aaa bbb" is 70 px wide, so it breaks at 65 and just fits at 70. The space at a break is
    // dropped. A word too long for any line starts on a new one and is then cut every 40 / 10 = 4
    // characters.
    struct Case {
        const char* markup;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc", 65, {"aaa", "bbb", "ccc"}},     {"aaa bbb ccc", 70, {"aaa bbb", "ccc"}},
        {"aaaaaaaaaa", 40, {"aaaa", "aaaa", "aa"}},     {"ab aaaaaaaaaa", 40, {"ab", "aaaa", "aaaa", "aa"}},
        {"one\ntwo three", 1000, {"one", "two three"}}, {"<#FF0000>aa</color> bb", 30, {"aa", "bb"}},
    };
    for (const auto& c : cases) {
        TextLayout l = LayoutText(c.markup, style, {c.width, 0}, metrics);
        EXPECT_EQ(Lines(l), c.lines) << c.markup << " @" << c.width;
        EXPECT_EQ(l.lineCount, static_cast<int>(c.lines.size())) << c.markup;
        EXPECT_LE(l.size.x, c.width) << c.markup;
    }
    // The empty middle line keeps its full height: 3 * 24 = 72 px.
    TextLayout blank = LayoutText("a\n\nb", style, {0, 0}, metrics);
    EXPECT_EQ(blank.lineCount, 3);
    EXPECT_FLOAT_EQ(blank.size.y, 72.0f);
    // Without wrapping, the 110 px text stays on one line and runs past the 40 px box.
    style.wrap = false;
    EXPECT_EQ(LayoutText("aaa bbb ccc", style, {40, 0}, metrics).lineCount, 1);
}

TEST_F(LayoutFixture, LineHeightTagScalesTheStepToFollowingLines) {
    // The tag acts on the step below its own line: "b" is still 24 px under "a", and "c" is 24 *
    // 0.5 = 12 px under "b".
    TextLayout l = LayoutText("a\n<line-height=50%>b\nc", style, {0, 0}, metrics);
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_FLOAT_EQ(l.runs[1].position.y - l.runs[0].position.y, 24.0f);
    EXPECT_FLOAT_EQ(l.runs[2].position.y - l.runs[1].position.y, 12.0f);
}

TEST_F(LayoutFixture, AlignsLinesInTheBox) {
    style.align = HAlign::Center;
    style.valign = VAlign::Bottom;
    // Each line is centred by its own width: (100 - 20) / 2 = 40 and (100 - 40) / 2 = 30. At the
    // bottom, the last line's lower edge meets the box's edge.
    TextLayout l = LayoutText("ab\nabcd", style, {100, 100}, metrics);
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_FLOAT_EQ(l.runs[0].position.x, 40.0f);
    EXPECT_FLOAT_EQ(l.runs[1].position.x, 30.0f);
    EXPECT_FLOAT_EQ(l.runs[1].position.y + 24.0f, 100.0f);
    style.align = HAlign::Right;
    EXPECT_FLOAT_EQ(LayoutText("ab", style, {100, 0}, metrics).runs[0].position.x, 80.0f);
}

TEST_F(LayoutFixture, PlainLabelsKeepTags) {
    style.rich = false;
    TextLayout l = LayoutText("<#FF0000>x", style, {0, 0}, metrics);
    ASSERT_EQ(l.runs.size(), 1u);
    EXPECT_EQ(l.runs[0].text, "<#FF0000>x");
}

TEST_F(LayoutFixture, MaxVisibleRevealsWithoutMovingTheLayout) {
    // The first line is 10 + 10 + 20 = 40 px, so in a 45 px box "c" must wrap. The newline is one
    // of the ten visible characters, which is why showing 9 reveals just one "e".
    const char* markup = "<#FF0000>ab</color><sprite index=2>c dd\nee";
    TextLayout full = LayoutText(markup, style, {45, 0}, metrics);
    ASSERT_EQ(Lines(full), (std::vector<std::string>{"ab@", "c dd", "ee"}));
    std::u32string visible = VisibleText(markup);
    ASSERT_EQ(visible.size(), 10u);
    struct Case {
        int shown;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {}},
        {2, {"ab"}},
        {3, {"ab@"}},
        {5, {"ab@", "c "}},
        {7, {"ab@", "c dd"}},
        {9, {"ab@", "c dd", "e"}},
        {99, {"ab@", "c dd", "ee"}},
    };
    // Wrapping and size come from the whole text, so words do not jump lines while being revealed.
    // Comparing runs by index relies on the reveal cutting runs only from the end.
    for (const auto& c : cases) {
        TextLayout part = LayoutText(markup, style, {45, 0}, metrics, c.shown);
        EXPECT_EQ(Lines(part), c.lines) << c.shown;
        EXPECT_EQ(part.size, full.size);
        for (size_t r = 0; r < part.runs.size(); ++r) EXPECT_EQ(part.runs[r].position, full.runs[r].position);
    }
}

TEST(FontMetricsDefault, FallsBackToFixedMetrics) {
    EXPECT_FLOAT_EQ(DefaultFontMetrics().Advance(U'a', 20.0f), 10.0f);
    // The default is shared by the whole process. Setting null brings back the fixed 0.5 advance;
    // left at 1.0, it would double the widths in later tests that use the default.
    SetDefaultFontMetrics(std::make_shared<FixedFontMetrics>(1.0f));
    EXPECT_FLOAT_EQ(DefaultFontMetrics().Advance(U'a', 20.0f), 20.0f);
    SetDefaultFontMetrics(nullptr);
    EXPECT_FLOAT_EQ(DefaultFontMetrics().Advance(U'a', 20.0f), 10.0f);
}

TEST(RichText, BracketHeavyTextStaysLiteralAndWhole) {
    // None of the 20000 brackets may hide the valid tag right after them. Searching for the
    // closing bracket anew from each one would take about 200 million steps; only the result is
    // checked here, not the time.
    std::string markup(20000, '<');
    markup += "<#FF0000>x>";
    auto spans = ParseRichText(markup, kWhite);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].text, std::string(20000, '<'));
    EXPECT_EQ(spans[1].text, "x>");
    EXPECT_EQ(spans[1].color, Color::FromRgba8(255, 0, 0));
}

// Escaped text is shown exactly as written, in the label's own colour and size, however much of it
// looks like markup; escaping twice still shows the once-escaped text as it stands.
TEST(RichText, EscapedTextShowsAsWritten) {
    // The word joiner U+2060 is invisible, so texts that already hold one beside a bracket check
    // that it comes through unchanged.
    const char* texts[] = {"<size=400%>WWWWWWWW",
                           "<#FF0000>red</color>",
                           "<sprite index=3>",
                           "<lowercase>ABC",
                           "<line-height=10%>a\nb",
                           "a<b>c <<>> <",
                           "Acme Arms",
                           "\u2060<\u2060",
                           "<\u2060size=400%>",
                           "무기 <공방>",
                           ""};
    for (const char* text : texts) {
        const std::string escaped = EscapeRichText(text);
        const auto spans = ParseRichText(escaped, kWhite);
        EXPECT_EQ(Joined(spans), text) << text;
        // The joined text alone would not show a tag that took effect without changing the
        // characters, so the style of each span is checked too.
        for (const RichSpan& span : spans) {
            EXPECT_EQ(span.sprite, -1) << text;
            EXPECT_EQ(span.color, kWhite) << text;
            EXPECT_EQ(span.sizeScale, 1.0f) << text;
            EXPECT_EQ(span.lineHeightScale, 1.0f) << text;
        }
        // Escaping must add nothing to the visible count either, or a reveal by character would
        // run out of step with the text.
        EXPECT_EQ(VisibleText(escaped), utf8::Decode(text)) << text;
        EXPECT_EQ(Joined(ParseRichText(EscapeRichText(escaped), kWhite)), escaped) << text;
    }
    // Text without a bracket is left as it is.
    EXPECT_EQ(EscapeRichText("Acme Arms"), "Acme Arms");
}
