#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/layout/LayoutLoader.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Window.h"
#include "engine/widgets/Widgets.h"
#include "tests/engine/sdl/SdlFixture.h"

// The widget gallery drawn offscreen with the shipped art and font, checked where a drawing fault
// would show: text colour, hidden nodes, scroll clipping, 9-slice corners, the canvas on a wide
// screen. With GUNWORKS_SCREENS_DIR set, the pictures are also written there for a look.

namespace engine::sdl {
namespace {

using testing::Describe;
using testing::Fonts;
using testing::Near;

const Color kBackground = Color::FromRgba8(0x24, 0x34, 0x4B);

struct Gallery {
    Scene scene;
    Offscreen screen;
    Renderer renderer;
    explicit Gallery(int w = 720, int h = 1280) : screen(w, h, Fonts()), renderer(screen.Sdl(), Fonts()) {
        SetDefaultFontMetrics(std::make_shared<TtfFontMetrics>(Fonts()));
        scene.SetCanvasSize(Window::CanvasFor(w, h));
        LayoutLoader(scene).LoadFile(std::filesystem::path(GUNWORKS_ASSET_DIR) / "layout" / "gallery.xml");
    }
    ~Gallery() { SetDefaultFontMetrics(nullptr); }
    Node& At(const char* path) {
        Node* n = scene.Find(path);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    void Draw() { renderer.Draw(scene); }
    // Counts the pixels of a canvas rect (the canvas is drawn 1:1 at 720 x 1280) that pass `test`.
    template <class F>
    int Count(Rect r, F test) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                if (test(screen.PixelAt(x, y))) ++n;
        return n;
    }
    void Save(const char* name) const {
        if (const char* dir = std::getenv("GUNWORKS_SCREENS_DIR")) {
            EXPECT_TRUE(screen.SavePng((std::filesystem::path(dir) / name).string()));
        }
    }
};

TEST(GalleryRender, RedLabelHiddenNodeAndScrollClipping) {
    Gallery g;
    // Scrolled halfway, rows lie above and below the list's viewport.
    g.At("/Gallery/List").Get<ScrollView>()->SetVerticalPosition(0.5f);
    g.Draw();

    // The warning label's glyphs are red, and there are glyphs.
    const Rect warning = g.At("/Gallery/Labels/Warning").ScreenRect();
    auto textPixel = [](Color c) { return c.r > 0.5f; };
    EXPECT_GT(g.Count(warning, textPixel), 300);
    EXPECT_EQ(g.Count(warning, [](Color c) { return c.r > 0.5f && (c.g > 0.7f * c.r || c.b > 0.7f * c.r); }),
              0);

    // The hidden magenta block draws nothing anywhere.
    EXPECT_EQ(g.Count({0, 0, 720, 1280}, [](Color c) { return c.r > 0.9f && c.g < 0.15f && c.b > 0.9f; }), 0);

    // Nothing of the list shows outside it: the strips just above and below are bare background.
    const Rect list = g.At("/Gallery/List").ScreenRect();
    const Rect above{list.x, list.y - 14, list.w, 12}, below{list.x, list.y + list.h + 2, list.w, 12};
    for (Rect strip : {above, below}) {
        EXPECT_EQ(g.Count(strip, [](Color c) { return !Near(c, kBackground, 0.03f); }), 0)
            << "strip at y " << strip.y << ": " << Describe(g.screen.PixelAt(360, static_cast<int>(strip.y)));
    }
    // ... while inside it rows are drawn.
    EXPECT_GT(g.Count(list, [](Color c) { return c.r + c.g + c.b > 2.4f; }), 500);
    g.Save("gallery-test-720x1280.png");
}

TEST(GalleryRender, NineSliceCornerKeepsItsSizeAsThePanelGrows) {
    Gallery g;
    Node& panel = g.At("/Gallery/Images/Sliced");
    panel.Find("Caption")->SetActive(false);
    g.Draw();
    const Rect before = panel.ScreenRect();
    Color corner[24][24];
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            corner[y][x] = g.screen.PixelAt(static_cast<int>(before.x) + x, static_cast<int>(before.y) + y);

    panel.rect.size = {300, 240};
    g.Draw();
    const Rect after = panel.ScreenRect();
    ASSERT_EQ(after.x, before.x);
    ASSERT_EQ(after.y, before.y);
    int differ = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (!Near(corner[y][x],
                      g.screen.PixelAt(static_cast<int>(after.x) + x, static_cast<int>(after.y) + y), 0.02f))
                ++differ;
    EXPECT_EQ(differ, 0);
    // The rounded corner is really there: its outermost pixel is background, the edge's middle is not.
    EXPECT_TRUE(Near(corner[0][0], kBackground, 0.03f)) << Describe(corner[0][0]);
    EXPECT_FALSE(Near(g.screen.PixelAt(static_cast<int>(after.x + 150), static_cast<int>(after.y) + 1),
                      kBackground, 0.1f));
}

TEST(GalleryRender, AWideWindowExtendsTheCanvasAndKeepsTheColumnCentred) {
    Gallery g(1600, 900);
    const Vec2 canvas = g.scene.CanvasSize();
    EXPECT_EQ(canvas.y, 1280.0f);
    EXPECT_GT(canvas.x, 2200.0f);
    const Rect title = g.At("/Gallery/Title").ScreenRect();
    EXPECT_FLOAT_EQ(title.x + title.w / 2, canvas.x / 2);
    g.Draw();
    // The background fills the whole output: no letterbox bars at the sides.
    for (int x : {2, 1597}) EXPECT_TRUE(Near(g.screen.PixelAt(x, 450), kBackground, 0.03f)) << x;
    g.Save("gallery-test-wide.png");
}

}  // namespace
}  // namespace engine::sdl
