/*
 * Renders small worlds into an offscreen surface and reads pixels back to check how map, sprites
 * and interface combine. MapFixture writes one-colour SVG art to a temporary folder, fills a grass
 * layer and aims the camera. Frame then wraps one WorldPainter::Draw in the painter's Begin and
 * End, and CellPixel or WorldToScreen picks the pixel to compare. The chunk counters tell whether
 * tiles came from cached chunks or were drawn one by one. The last test goes through Renderer
 * instead, which draws map and interface together.
 */
#include <gtest/gtest.h>

#include "engine/sdl/Renderer.h"
#include "engine/sdl/WorldPainter.h"
#include "engine/widgets/Widgets.h"
#include "tests/engine/sdl/SdlFixture.h"

namespace engine::sdl {
namespace {

using testing::Describe;
using testing::Fonts;
using testing::Near;
using testing::TempArt;

const Color kBlack{0, 0, 0, 1};

std::string SolidSvg(const char* hex) {
    return std::string(
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill=")") +
           hex + R"("/></svg>)";
}

// A 32 x 32 map of 1-unit cells on a 256 x 256 output: the camera shows 16 x 16 cells, 16 pixels each.
struct MapFixture : ::testing::Test {
    // Declared before the screen that is given its folder, so it is destroyed after it.
    TempArt art;
    std::unique_ptr<Offscreen> screen;
    World world;
    Camera camera;
    MapFixture() {
        art.Write("grass.svg", SolidSvg("#00ff00"));
        art.Write("rock.svg", SolidSvg("#ff0000"));
        art.Write("pin.svg", SolidSvg("#0000ff"));
        screen = std::make_unique<Offscreen>(256, 256, Fonts(), art.Dir());
        world.Tiles().Define("grass");
        world.Tiles().Define("rock");
        TileLayer& ground = world.AddLayer("ground", 32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) ground.SetTile({x, y}, "grass");
        camera.screenSize = {256, 256};
        camera.halfHeight = 8;
        camera.position = {8, 8};  // cells 0..15 on screen, cell (0, 0) bottom-left
    }
    // The screen pixel at the centre of a cell.
    Color CellPixel(int x, int y) const { return screen->PixelAt(x * 16 + 8, 255 - (y * 16 + 8)); }
    // World and camera are passed again on each call, so a test can change them between frames and
    // keep the same painter, whose chunks and counters carry over.
    void Frame(WorldPainter& wp) {
        screen->painter().Begin({256, 256}, kBlack);
        wp.Draw(world, camera);
        screen->painter().End();
    }
};

TEST_F(MapFixture, AChunkIsRedrawnOnlyAfterOneOfItsTilesChanges) {
    WorldPainter wp(screen->painter());
    Frame(wp);
    EXPECT_TRUE(Near(CellPixel(3, 2), {0, 1, 0, 1})) << Describe(CellPixel(3, 2));
    uint64_t first = wp.ChunksRendered();
    // At least one, since the number of chunks covering the view depends on a chunk size the test
    // leaves open.
    EXPECT_GE(first, 1u);
    Frame(wp);
    EXPECT_EQ(wp.ChunksRendered(), first);  // nothing changed, nothing re-rendered

    world.Layer("ground")->SetTile({3, 2}, "rock");
    Frame(wp);
    EXPECT_EQ(wp.ChunksRendered(), first + 1);
    EXPECT_TRUE(Near(CellPixel(3, 2), {1, 0, 0, 1})) << Describe(CellPixel(3, 2));
    EXPECT_TRUE(Near(CellPixel(4, 2), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(CellPixel(3, 3), {0, 1, 0, 1}));  // y is up: the row above on screen is cell y 3

    // The cleared cell lets the black background through, while its neighbour shows green at half
    // alpha over black: 0.5 * 1 + 0.5 * 0 = 0.5.
    world.Layer("ground")->ClearTile({3, 2});
    world.Layer("ground")->color = {1, 1, 1, 0.5f};  // a layer tint needs no redraw
    Frame(wp);
    EXPECT_TRUE(Near(CellPixel(3, 2), kBlack)) << Describe(CellPixel(3, 2));
    EXPECT_TRUE(Near(CellPixel(4, 2), {0, 0.5f, 0, 1})) << Describe(CellPixel(4, 2));
}

TEST_F(MapFixture, CloseUpTilesAndSpritesInSortingOrder) {
    WorldPainter wp(screen->painter());
    camera.halfHeight = 2;  // 64 pixels per cell: drawn tile by tile
    camera.position = {2, 2};
    Sprite& below = world.CreateSprite("rock");
    below.position = {1.5f, 1.5f};
    below.sortingOrder = 5;
    Sprite& above = world.CreateSprite("pin");
    above.position = {1.5f, 1.5f};
    above.sortingOrder = 7;
    Sprite& hidden = world.CreateSprite("rock");
    hidden.position = {2.5f, 2.5f};
    hidden.active = false;
    // The lowest sorting order still draws over the tiles.
    Sprite& late = world.CreateSprite("rock");
    late.position = {0.5f, 0.5f};
    late.sortingOrder = -1;
    Frame(wp);
    EXPECT_EQ(wp.ChunksRendered(), 0u);
    // Asks the camera for the pixel because CellPixel assumes 16 pixels per cell. World (1.5, 1.5)
    // is now 96 pixels from the left and 96 up from the bottom.
    auto at = [&](float wx, float wy) {
        Vec2 p = camera.WorldToScreen({wx, wy});
        return screen->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_TRUE(Near(at(1.5f, 1.5f), {0, 0, 1, 1})) << Describe(at(1.5f, 1.5f));
    EXPECT_TRUE(Near(at(2.5f, 2.5f), {0, 1, 0, 1})) << Describe(at(2.5f, 2.5f));
    EXPECT_TRUE(Near(at(0.5f, 0.5f), {1, 0, 0, 1})) << Describe(at(0.5f, 0.5f));
    // Now below the other sprite's 5, so the rock covers the pin; a changed order takes effect at
    // the next draw.
    above.sortingOrder = 1;
    Frame(wp);
    EXPECT_TRUE(Near(at(1.5f, 1.5f), {1, 0, 0, 1})) << Describe(at(1.5f, 1.5f));
}

TEST_F(MapFixture, ChunksOutOfViewAreReleased) {
    WorldPainter wp(screen->painter());
    Frame(wp);
    size_t held = wp.ChunksHeld();
    EXPECT_GE(held, 1u);
    camera.position = {1000, 1000};
    // Chunks may be kept for a while after leaving the view, so many frames are drawn before
    // expecting none.
    for (int i = 0; i < 200; ++i) Frame(wp);
    EXPECT_EQ(wp.ChunksHeld(), 0u);
}

// The interface is drawn over the map: the map still shows wherever the interface is not opaque.
TEST_F(MapFixture, TheMapShowsAroundAndThroughTheInterface) {
    Scene scene;
    scene.SetCanvasSize({256, 256});
    auto place = [&](const char* name, Rect r, Color c) {
        Node& n = scene.Root().AddChild(name);
        // With anchors and pivot at zero, a rect's position is its offset from the top left
        // corner, y down. Solid covers the left half and Glass the top right quarter, where pixel
        // (200, 60) lies.
        n.rect.anchorMin = n.rect.anchorMax = n.rect.pivot = {0, 0};
        n.rect.anchoredPosition = {r.x, r.y};
        n.rect.size = {r.w, r.h};
        n.Add<Image>("", c);
    };
    place("Solid", {0, 0, 128, 256}, {1, 0, 0, 1});
    place("Glass", {128, 0, 128, 128}, {0, 0, 0, 0.5f});
    Sprite& pin = world.CreateSprite("pin");  // half under the solid panel
    pin.position = {8.0f, 4.5f};
    pin.size = {2, 1};
    Renderer renderer(screen->Sdl(), Fonts(), art.Dir());
    for (float halfHeight : {8.0f, 1.0f}) {  // through chunks, and tile by tile
        camera.halfHeight = halfHeight;
        renderer.Draw(scene, &world, &camera);
        SCOPED_TRACE("half height " + std::to_string(halfHeight));
        EXPECT_TRUE(Near(screen->PixelAt(60, 200), {1, 0, 0, 1})) << Describe(screen->PixelAt(60, 200));
        EXPECT_TRUE(Near(screen->PixelAt(200, 60), {0, 0.5f, 0, 1})) << Describe(screen->PixelAt(200, 60));
        EXPECT_TRUE(Near(screen->PixelAt(200, 200), {0, 1, 0, 1})) << Describe(screen->PixelAt(200, 200));
    }
    // At half height 1 the view spans y 7 to 9 and misses the pin, so the wide view returns. The
    // pin covers x 7 to 9, and 8.5 is pixel 136, just right of the solid panel's edge at 128.
    camera.halfHeight = 8;
    renderer.Draw(scene, &world, &camera);
    Vec2 p = camera.WorldToScreen({8.5f, 4.5f});
    EXPECT_TRUE(Near(screen->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y)), {0, 0, 1, 1}));
}

}  // namespace
}  // namespace engine::sdl
