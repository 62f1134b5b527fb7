#include <gtest/gtest.h>

#include <string>

#include "engine/text/ColorCues.h"
#include "engine/text/RichText.h"

using namespace engine;

namespace {

std::string Drawn(const TextLayout& l) {
    std::string s;
    for (const GlyphRun& r : l.runs) s += r.text;
    return s;
}

const std::string kM = ColorCues::kMark;

// Each character is 10 px wide at font size 20.
struct ColorCuesTest : ::testing::Test {
    FixedFontMetrics metrics{0.5f, 1.2f, 0.9f};
    TextStyle style;
    ColorCuesTest() { style.fontSize = 20.0f; }
    ~ColorCuesTest() override { ColorCues::SetSafePalette(false); }
    TextLayout Lay(const std::string& markup, int maxVisible = -1) const {
        return LayoutText(markup, style, {0.0f, 0.0f}, metrics, maxVisible);
    }
};

TEST_F(ColorCuesTest, EveryShortfallRunGetsOneMarkInFrontOfItsFirstCharacter) {
    struct Case {
        const char* markup;
        std::string drawn;
    } cases[] = {
        // A run split by a size tag is one run; the mark skips the run's leading space.
        {"iron<#FF3B00> 12<size=90%> (!)</size></color>", "iron " + kM + "12 (!)"},
        // Two runs apart; a run that starts on a new line.
        {"<#FF4A4A>3</color> ok <#FF4A4A>4</color>", kM + "3 ok " + kM + "4"},
        {"Debt\n<#FF0011>(01:00)</color>", "Debt" + kM + "(01:00)"},
        // An unclosed red (the population part) and a nested colour.
        {"pop <#FF4A4A>10", "pop " + kM + "10"},
        // Other colours and a red of only spaces carry no mark.
        {"<#F5FF78>Stone</color> <#FF4A4A> </color>", "Stone  "},
    };
    for (const Case& c : cases) EXPECT_EQ(Drawn(Lay(c.markup)), c.drawn) << c.markup;
}

TEST_F(ColorCuesTest, ALabelsOwnRedIsAShortfallRunToo) {
    style.color = Color::FromRgba8(0xFF, 0x4A, 0x4A);
    struct Case {
        const char* markup;
        std::string drawn;
    } cases[] = {
        {"Bankrupt!", kM + "Bankrupt!"},
        // A tagged red inside the label's red continues its run; another colour breaks it.
        {"a <#FF4A4A>b</color> c", kM + "a b c"},
        {"a <#F5FF78>b</color> c", kM + "a b " + kM + "c"},
    };
    for (const Case& c : cases) EXPECT_EQ(Drawn(Lay(c.markup)), c.drawn) << c.markup;
    style.rich = false;
    EXPECT_EQ(Drawn(Lay("<b>x")), kM + "<b>x");
    // The palette swaps the label's own red as it does a tagged one.
    ColorCues::SetSafePalette(true);
    const TextLayout safe = Lay("Bankrupt!");
    ASSERT_EQ(safe.runs.size(), 1u);
    EXPECT_EQ(safe.runs[0].color, ColorCues::Shown(style.color));
    EXPECT_NE(safe.runs[0].color, style.color);
}

TEST_F(ColorCuesTest, TheMarkTakesRoomButIsNoCharacterOfTheText) {
    const std::string markup = "a<#FF4A4A>bc</color>";
    EXPECT_EQ(VisibleText(markup).size(), 3u);
    EXPECT_FLOAT_EQ(Lay(markup).size.x, 40.0f);
    // A typewriter that has shown two characters shows the mark with the second.
    EXPECT_EQ(Drawn(Lay(markup, 1)), "a");
    EXPECT_EQ(Drawn(Lay(markup, 2)), "a" + kM + "b");
}

TEST_F(ColorCuesTest, TheSafePaletteSwapsTheMeaningColoursOnly) {
    const Color red = Color::FromRgba8(0xFF, 0x4A, 0x4A), easy = Color::FromRgba8(0x0F, 0xFF, 0x00);
    const Color heading = Color::FromRgba8(0xF5, 0xFF, 0x78);
    const std::string markup = "<#FF4A4A>1</color><#0FFF00>Easy</color><#F5FF78>Stone</color>";
    auto colours = [&] {
        std::vector<Color> out;
        for (const GlyphRun& r : Lay(markup).runs) out.push_back(r.color);
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<Color>{red, easy, heading}));
    const uint32_t before = ColorCues::Generation();
    ColorCues::SetSafePalette(true);
    EXPECT_NE(ColorCues::Generation(), before);
    const std::vector<Color> safe = colours();
    ASSERT_EQ(safe.size(), 3u);
    EXPECT_NE(safe[0], red);
    EXPECT_NE(safe[1], easy);
    EXPECT_EQ(safe[2], heading);
    // Orange for "not enough", blue for "good": apart in red and green alike.
    EXPECT_GT(safe[0].r, safe[0].b);
    EXPECT_GT(safe[1].b, safe[1].r);
    EXPECT_EQ(Drawn(Lay(markup)), kM + "1EasyStone");
}

}  // namespace
