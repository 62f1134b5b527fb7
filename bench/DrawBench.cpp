/*
 * Builds one crowded 720 x 1280 screen in memory and times three things on it: redrawing it
 * unchanged, redrawing it while the camera moves, and computing the renderer's signature without
 * drawing. Each benchmark installs the font metrics first, then builds its own screen, and hands
 * the same fonts to the offscreen target and to the renderer that draws into it. The default
 * metrics are global state, so each benchmark sets them back to null at its end.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/sdl/Offscreen.h"
#include "engine/sdl/Renderer.h"
#include "engine/widgets/Widgets.h"
#include "tests/engine/scene/PlaceNode.h"

namespace {

using namespace engine;
using engine::testing::Place;

// A busy market screen over the map: a background, the resource bar with icons, a scrolling list of
// 20 goods rows (9-slice panel, logo, three rich labels), the panel buttons, and a 75 x 75 map with
// 300 buildings under it.
struct BusyScreen {
    Scene scene;
    World world;
    Camera camera;
    BusyScreen() {
        TextStyle small;
        small.fontSize = 24;
        TextStyle body;
        body.fontSize = 28;
        Node& root = scene.Root();
        Node& bar = Place(root, "Bar", {0, 0, 720, 90});
        bar.Add<Image>("ui_hud_bar", Color{}).slice = {16, 16, 16, 16};
        // A pitch of 89 fits eight cells into the bar: the last starts at 8 + 7 * 89 = 631 and
        // ends at 717 of 720.
        for (int i = 0; i < 8; ++i)
            Place(bar, "Res" + std::to_string(i), {8.0f + i * 89.0f, 10, 86, 70})
                .Add<Label>("<sprite index=" + std::to_string(i) + ">\n" + std::to_string(1234 * (i + 1)) +
                                "<size=70%>(+12.5)</size>",
                            small);
        Node& list = Place(root, "Goods", {20, 110, 680, 980});
        list.Add<Image>("ui_panel", Color{}).slice = {24, 24, 24, 24};
        list.Add<ScrollView>();
        // The content is 2600 units tall in a list of 980, so at the top position rows 0 to 7 lie
        // at least partly inside and the other twelve fall below it.
        Node& content = Place(list, "Content", {0, 0, 680, 20 * 130.0f});
        for (int i = 0; i < 20; ++i) {
            Node& row = Place(content, "Row" + std::to_string(i), {10, 10.0f + i * 130.0f, 660, 120});
            row.Add<Image>("ui_panel_light", Color{}).slice = {20, 20, 20, 20};
            // Sixteen different logos are used; rows 16 to 19 repeat logos 0 to 3.
            Place(row, "Logo", {10, 10, 100, 100}).Add<Image>("logo_" + std::to_string(i % 16), Color{});
            Place(row, "Name", {120, 8, 520, 36}).Add<Label>("Rival rifle Mk." + std::to_string(i), body);
            Place(row, "Price", {120, 46, 520, 32})
                .Add<Label>(
                    "<#FF4A4A>$" + std::to_string(900 + i * 37) + "</color> x " + std::to_string(40 + i),
                    small);
            Place(row, "Stats", {120, 80, 520, 32})
                .Add<Label>("Quality <#3CB371>" + std::to_string(480 + i) + "</color>  Overall 1.25K", small);
        }
        for (int i = 0; i < 6; ++i) {
            Node& b = Place(root, "Panel" + std::to_string(i), {10.0f + i * 118.0f, 1150, 110, 110});
            b.Add<Image>("ui_button", Color{}).slice = {20, 20, 20, 20};
            b.Add<Button>();
            Place(b, "Icon", {15, 15, 80, 80}).Add<Image>("btn_panel_map", Color{});
        }

        const char* kinds[] = {"tile_ground", "tile_coal", "tile_iron", "tile_copper", "tile_stone"};
        for (const char* k : kinds) world.Tiles().Define(k);
        TileLayer& ground = world.AddLayer("ground", 75, 75);
        // Remainders 0 to 6 of 11 give plain ground, the rest one of the four deposits. Cell (0,
        // 0) gives 0, so ground; cell (1, 0) gives 7, so index 1 + 1 % 4 = 2, iron.
        for (int y = 0; y < 75; ++y)
            for (int x = 0; x < 75; ++x)
                ground.SetTile({x, y}, kinds[(x * 7 + y * 13) % 11 < 7 ? 0 : 1 + (x + y) % 4]);
        const char* buildings[] = {"building_stone_mine", "building_farm", "building_house", "building_lab"};
        for (int i = 0; i < 300; ++i) {
            Sprite& s = world.CreateSprite(buildings[i % 4]);
            // Integer division lays the buildings out in 12 rows of 25, three cells apart: number
            // 26 lands at (3.5, 3.5). The last row is at y 33.5, so the upper part of the map has
            // none.
            s.position = {static_cast<float>(i % 25 * 3) + 0.5f, static_cast<float>(i / 25 * 3) + 0.5f};
            // A larger y gives a lower order, and buildings of one row share theirs.
            s.sortingOrder = -static_cast<int>(s.position.y);
        }
        // The same size as the offscreen targets below. At this aspect a half height of 12 gives a
        // half width of 6.75.
        camera.screenSize = {720, 1280};
        camera.halfHeight = 12;
        camera.position = {37, 37};
    }
};

void BM_DrawBusyScreenSoftware(benchmark::State& state) {
    auto fonts = sdl::InstallFontMetrics();
    BusyScreen screen;
    sdl::Offscreen out(720, 1280, fonts);
    sdl::Renderer renderer(out.Sdl(), fonts);
    renderer.Draw(screen.scene, &screen.world, &screen.camera);  // warm the caches
    // GUNWORKS_DRAWBENCH_SHOT=<file.png> keeps the frame, to compare pictures before and after a change.
    if (const char* shot = std::getenv("GUNWORKS_DRAWBENCH_SHOT")) out.SavePng(shot);
    for (auto _ : state) {
        renderer.Draw(screen.scene, &screen.world, &screen.camera);
        // Makes the compiler treat the drawn pixels as read, so it can't drop their writes.
        benchmark::ClobberMemory();
    }
    // A rate counter is divided by the elapsed time: 200 iterations in 2 seconds show as 100.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    SetDefaultFontMetrics(nullptr);
}
BENCHMARK(BM_DrawBusyScreenSoftware)->Unit(benchmark::kMillisecond);

// The same screen while the map scrolls by a fraction of a cell each frame (chunks move, none redraws).
void BM_DrawScrollingMapSoftware(benchmark::State& state) {
    auto fonts = sdl::InstallFontMetrics();
    BusyScreen screen;
    sdl::Offscreen out(720, 1280, fonts);
    sdl::Renderer renderer(out.Sdl(), fonts);
    float t = 0;
    for (auto _ : state) {
        // The camera swings between x 32 and 42, at most 0.05 of a cell per frame, so the view
        // never reaches the map's left or right edge.
        screen.camera.position.x = 37 + 5 * std::sin(t += 0.01f);
        renderer.Draw(screen.scene, &screen.world, &screen.camera);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    SetDefaultFontMetrics(nullptr);
}
BENCHMARK(BM_DrawScrollingMapSoftware)->Unit(benchmark::kMillisecond);

// What a window pays each frame to learn that nothing changed and the frame need not be drawn.
void BM_SignatureBusyScreen(benchmark::State& state) {
    auto fonts = sdl::InstallFontMetrics();
    BusyScreen screen;
    sdl::Offscreen out(720, 1280, fonts);
    sdl::Renderer renderer(out.Sdl(), fonts);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.Signature(screen.scene, &screen.world, &screen.camera));
    SetDefaultFontMetrics(nullptr);
}
BENCHMARK(BM_SignatureBusyScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
