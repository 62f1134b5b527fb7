/*
 * Draws through a Painter into an Offscreen target and reads single pixels back, so the expected
 * colours are worked out by hand from the shapes drawn. Drawing goes between Begin, which sets the
 * canvas size and background, and End, after which the pixels are read. Art comes from small SVG
 * files that a test writes into its own temporary folder and names without the extension.
 * Comparisons go through Near, which allows 0.08 per channel for rounding and smoothing.
 * Occlusion, the release of composed images and size buckets are checked through queries and
 * counts instead of pixels.
 */
#include <gtest/gtest.h>

#include "engine/sdl/Offscreen.h"
#include "tests/engine/sdl/SdlFixture.h"

namespace engine::sdl {
namespace {

using testing::Describe;
using testing::Fonts;
using testing::Near;
using testing::TempArt;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1}, kMagenta{1, 0, 1, 1};

// A 30 x 30 frame: 10-unit red corners, green edges, a blue middle.
const char* kFrameSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30" viewBox="0 0 30 30">
<rect width="30" height="30" fill="#00ff00"/>
<rect x="10" y="10" width="10" height="10" fill="#0000ff"/>
<rect width="10" height="10" fill="#ff0000"/><rect x="20" width="10" height="10" fill="#ff0000"/>
<rect y="20" width="10" height="10" fill="#ff0000"/><rect x="20" y="20" width="10" height="10" fill="#ff0000"/>
</svg>)";

TEST(Painter, NineSliceCornersKeepTheirSize) {
    TempArt art;
    art.Write("frame.svg", kFrameSvg);
    // Canvas 600 x 200 shown on 300 x 100 pixels: a 10-unit corner is 5 pixels at every rect size.
    struct Case {
        Vec2 canvas;
        int output;
        float cornerPx;
    };
    // The output is 300 x 100 pixels in both cases. A canvas of 600 x 200 halves the scale, so the
    // 10-unit border covers 5 pixels there.
    for (Case c : {Case{{300, 100}, 1, 10.0f}, Case{{600, 200}, 2, 5.0f}}) {
        Offscreen screen(300, 100, Fonts(), art.Dir());
        Painter& p = screen.painter();
        p.Begin(c.canvas, kBlack);
        p.DrawImage("frame", {0, 0, c.canvas.x, c.canvas.y}, Color{}, SliceBorder{10, 10, 10, 10});
        p.End();
        int k = static_cast<int>(c.cornerPx);
        SCOPED_TRACE("corner of " + std::to_string(k) + " px");
        // Points just inside the red corners. With k = 10 the bottom right corner starts at 290,90
        // and 301 - k, 101 - k gives 291,91.
        for (auto [x, y] :
             {std::pair{1, 1}, {k - 2, k - 2}, {298, 98}, {301 - k, 101 - k}, {1, 98}, {298, 1}})
            EXPECT_TRUE(Near(screen.PixelAt(x, y), kRed))
                << x << "," << y << " " << Describe(screen.PixelAt(x, y));
        // Points on the green edges, two or more pixels clear of a corner. For k = 10 the last one
        // is 286,98, left of the corner that starts at 290. If the corners stretched with the
        // rect, red would reach these points.
        for (auto [x, y] : {std::pair{k + 2, 1}, {150, 1}, {1, k + 2}, {1, 50}, {298 - k - 2, 98}})
            EXPECT_TRUE(Near(screen.PixelAt(x, y), kGreen))
                << x << "," << y << " " << Describe(screen.PixelAt(x, y));
        EXPECT_TRUE(Near(screen.PixelAt(150, 50), kBlue)) << Describe(screen.PixelAt(150, 50));
    }
}

TEST(Painter, TintMultipliesAndStretchesPlainImages) {
    TempArt art;
    art.Write(
        "white.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="#ffffff"/></svg>)");
    Offscreen screen(100, 100, Fonts(), art.Dir());
    Painter& p = screen.painter();
    p.Begin({100, 100}, kBlack);
    // The tint multiplies channel by channel, so white art takes on exactly the tint's colour. The
    // 4 x 4 picture has no border here and is stretched over the whole 80 x 20 rect.
    p.DrawImage("white", {10, 10, 80, 20}, Color{0, 1, 0, 1});
    p.DrawImage("white", {10, 50, 80, 20}, Color{1, 1, 1, 0.5f});
    p.End();
    EXPECT_TRUE(Near(screen.PixelAt(11, 11), kGreen));
    EXPECT_TRUE(Near(screen.PixelAt(88, 28), kGreen));
    EXPECT_TRUE(Near(screen.PixelAt(50, 40), kBlack));  // between the two
    // White at half alpha over black gives mid grey, and the target itself stays opaque.
    EXPECT_TRUE(Near(screen.PixelAt(50, 60), Color{0.5f, 0.5f, 0.5f, 1}));
}

// A name with no picture behind it draws a magenta block instead of failing, and drawing it does
// not make the name count as existing afterwards.
TEST(Painter, MissingImageIsMagenta) {
    TempArt art;
    Offscreen screen(50, 50, Fonts(), art.Dir());
    Painter& p = screen.painter();
    p.Begin({50, 50}, kBlack);
    for (const char* name : {"no_such_art", "../etc/passwd", ""})
        p.DrawImage(name, {10, 10, 30, 30}, Color{});
    p.End();
    EXPECT_TRUE(Near(screen.PixelAt(25, 25), kMagenta)) << Describe(screen.PixelAt(25, 25));
    EXPECT_FALSE(p.Images().Exists("no_such_art"));
}

TEST(Painter, ClipsNestAndNothingLeaksOutside) {
    Offscreen screen(100, 100, Fonts());
    Painter& p = screen.painter();
    p.Begin({100, 100}, kBlack);
    // A new clip is cut by the one already in force, so a child can narrow what its parent shows
    // but never widen it. Each push needs its own pop, which brings back the clip before it.
    p.PushClip({20, 20, 60, 60});
    p.PushClip({0, 0, 50, 50});  // intersects to 20..50
    p.FillRect({0, 0, 100, 100}, kRed);
    p.PopClip();
    p.PushClip({90, 90, 10, 10});  // outside the outer clip: nothing at all
    p.FillRect({0, 0, 100, 100}, kBlue);
    p.PopClip();
    p.PopClip();
    p.End();
    // Every third pixel is enough to catch a shifted edge: columns 18 and 21 lie on either side of
    // the left one, 48 and 51 on either side of the right one.
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 100; x += 3) {
            bool inside = x >= 20 && x < 50 && y >= 20 && y < 50;
            ASSERT_TRUE(Near(screen.PixelAt(x, y), inside ? kRed : kBlack)) << x << "," << y;
        }
}

TEST(Painter, TextRunsTakeTheirColourAndAlpha) {
    Offscreen screen(200, 60, Fonts());
    Painter& p = screen.painter();
    TextLayout layout;
    // The two runs start at x 0 and x 100, so the pixel loop can tell them apart by column alone.
    layout.runs.push_back(GlyphRun{"HHH", {0, 0}, 40, 30, 80, Color{1, 0, 0, 1}});
    layout.runs.push_back(GlyphRun{"HHH", {100, 0}, 40, 30, 80, Color{1, 1, 1, 0.0f}});
    p.Begin({200, 60}, kBlack);
    p.DrawText(layout, {0, 0});
    p.End();
    int lit = 0, wrong = 0, invisible = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            Color c = screen.PixelAt(x, y);
            if (x >= 100) {
                invisible += c.r + c.g + c.b > 0.02f;
                continue;
            }
            if (c.r > 0.5f) ++lit;
            // Smoothed glyph edges over black are only a darker red, so green or blue here means
            // the run's colour was not applied.
            if (c.g > 0.05f || c.b > 0.05f) ++wrong;
        }
    EXPECT_GT(lit, 100);      // the glyphs are there
    EXPECT_EQ(wrong, 0);      // and red, not white or tinted
    EXPECT_EQ(invisible, 0);  // a fully transparent run draws nothing
}

// A 30 x 30 frame with a half-transparent red ring (10 units) around an opaque blue middle.
const char* kGlassFrameSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30" viewBox="0 0 30 30">
<path d="M0,0 H30 V30 H0 Z M10,10 V20 H20 V10 Z" fill="#ff0000" fill-opacity="0.5" fill-rule="evenodd"/>
<rect x="10" y="10" width="10" height="10" fill="#0000ff"/>
</svg>)";

TEST(Painter, TranslucentPartsBlendAndOpaquePartsCover) {
    TempArt art;
    art.Write("glass.svg", kGlassFrameSvg);
    Offscreen screen(200, 100, Fonts(), art.Dir());
    Painter& p = screen.painter();
    p.Begin({200, 100}, kGreen);
    p.DrawImage("glass", {0, 0, 100, 100}, Color{}, SliceBorder{10, 10, 10, 10});
    p.DrawImage("glass", {100, 0, 100, 100}, Color{1, 1, 1, 0.5f}, SliceBorder{10, 10, 10, 10});
    p.End();
    // Half red over green leaves half of each. The second panel's tint halves the ring's alpha
    // again, 0.5 x 0.5 = 0.25, so a quarter of red lies over three quarters of green. Its middle,
    // opaque in the art, drops to 0.5 and gives half blue, half green.
    const Color half{0.5f, 0.5f, 0, 1}, quarter{0.25f, 0.75f, 0, 1};
    struct Case {
        int x, y;
        Color expected;
    } cases[] = {{3, 3, half},
                 {50, 3, half},
                 {96, 50, half},
                 {50, 50, kBlue},
                 {103, 3, quarter},
                 {150, 96, quarter},
                 {150, 50, Color{0, 0.5f, 0.5f, 1}}};
    for (Case c : cases)
        EXPECT_TRUE(Near(screen.PixelAt(c.x, c.y), c.expected))
            << c.x << "," << c.y << " " << Describe(screen.PixelAt(c.x, c.y));
}

// Covered answers whether a rect is wholly hidden by opaque interface parts, so a wrong yes would
// leave out something that can be seen. Of a nine-slice image only the opaque middle counts, and a
// tint with alpha below 1 makes the whole image count for nothing.
TEST(Painter, OnlyOpaquePartsOfTheInterfaceHideTheWorld) {
    TempArt art;
    art.Write("glass.svg", kGlassFrameSvg);
    Offscreen screen(300, 300, Fonts(), art.Dir());
    Painter& p = screen.painter();
    p.Begin({300, 300}, kBlack);
    const SliceBorder border{10, 10, 10, 10};
    p.AddOccluder("glass", {0, 0, 200, 200}, Color{}, border, nullptr);  // opaque 10..190
    // Its middle spans 10..290 and would cover the rect at 220,20 if the 0.9 alpha were
    // overlooked.
    p.AddOccluder("glass", {0, 0, 300, 300}, Color{1, 1, 1, 0.9f}, border, nullptr);
    Rect clip{0, 250, 120, 50};
    p.AddOccluder({0, 200, 300, 100}, kRed, &clip);  // a solid fill, seen only inside the clip
    p.AddOccluder({200, 0, 100, 100}, Color{1, 0, 0, 0.5f}, nullptr);
    // The near misses each cross one boundary: 5 starts in the glass ring, 150 + 45 = 195 passes
    // the middle's end at 190, and 100 + 40 = 140 passes the clip's end at 120. The rect at 10,210
    // lies on the red fill but above the clip.
    struct Case {
        Rect r;
        bool covered;
    } cases[] = {{{10, 10, 180, 180}, true},  {{50, 50, 40, 40}, true},   {{5, 50, 40, 40}, false},
                 {{150, 150, 45, 20}, false}, {{220, 20, 40, 40}, false}, {{10, 255, 100, 40}, true},
                 {{10, 210, 100, 30}, false}, {{100, 255, 40, 40}, false}};
    for (Case c : cases)
        EXPECT_EQ(p.Covered(c.r), c.covered) << c.r.x << "," << c.r.y << " " << c.r.w << "x" << c.r.h;
    p.End();
    p.Begin({300, 300}, kBlack);  // a new frame starts with nothing covered
    EXPECT_FALSE(p.Covered({50, 50, 40, 40}));
    p.End();
}

TEST(Painter, ComposedImagesAreReleasedWhenNoLongerDrawn) {
    TempArt art;
    art.Write("glass.svg", kGlassFrameSvg);
    Offscreen screen(200, 200, Fonts(), art.Dir());
    Painter& p = screen.painter();
    // A panel growing every frame leaves a composed texture behind each time, for a while only.
    for (int frame = 0; frame < 300; ++frame) {
        p.Begin({200, 200}, kBlack);
        // The width runs from 40 to 189 and then through the same 150 values again. With one
        // texture kept for each width the count would reach 150, so the limit of 130 below holds
        // only if old ones are let go.
        p.DrawImage("glass", {0, 0, 40.0f + frame % 150, 100}, Color{}, SliceBorder{10, 10, 10, 10});
        p.End();
    }
    EXPECT_LE(p.Images().ComposedCount(), 130u);
    // The image drawn in the last frame is still held.
    EXPECT_GE(p.Images().ComposedCount(), 1u);
}

// Sizes round up to a bucket, so nearby sizes can share one picture: 97 or 100 need not differ
// from 104. Small sizes stay exact, a size already on a bucket keeps its value, zero or less
// cannot occur because the result starts at 1, and 8192 is the ceiling.
TEST(ImageCache, SizesAreBucketed) {
    struct Case {
        int in, out;
    } cases[] = {{-3, 1},  {1, 1},     {8, 8},     {9, 9},     {16, 16},
                 {17, 18}, {100, 104}, {104, 104}, {700, 704}, {100000, 8192}};
    for (Case c : cases) EXPECT_EQ(ImageCache::Bucket(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace engine::sdl
