#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/sdl/Fonts.h"
#include "engine/sdl/TextCache.h"
#include "tests/engine/sdl/SdlFixture.h"

namespace engine::sdl {
namespace {

using testing::Fonts;

TEST(TtfFontMetrics, MeasuresTheRealFace) {
    TtfFontMetrics m(Fonts());
    // A proportional face: these would all be equal under the fixed metrics.
    EXPECT_GT(m.Advance(U'W', 32), m.Advance(U'i', 32) * 1.5f);
    EXPECT_GT(m.Advance(U'한', 32), m.Advance(U'i', 32));  // Hangul is in the face
    EXPECT_GT(m.LineHeight(32), 32 * 0.9f);
    EXPECT_LT(m.LineHeight(32), 32 * 2.0f);
    EXPECT_GT(m.Ascent(32), 32 * 0.5f);
    EXPECT_LT(m.Ascent(32), m.LineHeight(32));
    TtfFontMetrics bold(Fonts(), FontWeight::Bold);
    EXPECT_GE(bold.Advance(U'W', 32), m.Advance(U'W', 32));
}

TEST(TtfFontMetrics, FractionalAndOddSizesStaySane) {
    TtfFontMetrics m(Fonts());
    float a20 = m.Advance(U'M', 20), a21 = m.Advance(U'M', 21), a205 = m.Advance(U'M', 20.4f);
    EXPECT_GT(a205, a20);
    EXPECT_LT(a205, a21);
    for (float size : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(m.Advance(U'M', size), 0.0f) << size;
        EXPECT_EQ(m.LineHeight(size), 0.0f) << size;
        EXPECT_EQ(m.Ascent(size), 0.0f) << size;
    }
    for (float size : {0.3f, 1e9f}) {
        EXPECT_TRUE(std::isfinite(m.Advance(U'M', size)) && m.Advance(U'M', size) > 0.0f) << size;
        EXPECT_TRUE(std::isfinite(m.LineHeight(size)) && m.LineHeight(size) > 0.0f) << size;
    }
    // A code point outside Unicode measures as the missing glyph, not a crash.
    EXPECT_GE(m.Advance(char32_t{0x7FFFFFFF}, 32), 0.0f);
}

TEST(TtfFontMetrics, MissingFontFolderIsAClearError) {
    try {
        FontLibrary lib("/nonexistent/fonts");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/fonts/NanumSquareRoundR.ttf"), std::string::npos)
            << e.what();
    }
}

TEST(TextCache, AnUnchangedLabelIsRasterizedOnce) {
    Offscreen screen(64, 64, Fonts());
    TextCache& cache = screen.painter().Texts();
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_NE(cache.Get("Money 1.50K", 24), nullptr);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.Rasterized(), 1u);
    EXPECT_EQ(cache.Get("", 24), nullptr);
    // Another size is another texture.
    cache.Get("Money 1.50K", 25);
    EXPECT_EQ(cache.Rasterized(), 2u);
}

TEST(TextCache, RunsNoLongerShownAreReleased) {
    Offscreen screen(64, 64, Fonts());
    TextCache& cache = screen.painter().Texts();
    // A clock label: a new text every frame, plus one label that stays.
    for (int frame = 0; frame < 600; ++frame) {
        cache.Get("00:" + std::to_string(frame), 24);
        cache.Get("Research", 24);
        cache.EndFrame();
    }
    EXPECT_LT(cache.Size(), 200u);
    uint64_t before = cache.Rasterized();
    cache.Get("Research", 24);
    EXPECT_EQ(cache.Rasterized(), before);  // the steady label was never dropped
}

}  // namespace
}  // namespace engine::sdl
