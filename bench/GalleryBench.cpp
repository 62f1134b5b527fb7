#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/layout/LayoutLoader.h"
#include "engine/sdl/Offscreen.h"
#include "engine/sdl/Renderer.h"
#include "engine/widgets/Widgets.h"

namespace {

using namespace engine;

// Frames of the widget gallery drawn by the software renderer at 720 x 1280, as the window draws it:
// art and text cached after the first frame, the list gliding so its clipped rows move every frame.
// Counters: frames per second.
void BM_GalleryFrame(benchmark::State& state) {
    auto fonts = sdl::InstallFontMetrics();
    Scene scene;
    LayoutLoader(scene).LoadFile(std::filesystem::path(GUNWORKS_ASSET_DIR) / "layout" / "gallery.xml");
    sdl::Offscreen screen(720, 1280, fonts);
    sdl::Renderer renderer(screen.Sdl(), fonts);
    auto* list = scene.Find("/Gallery/List")->Get<ScrollView>();
    renderer.Draw(scene);
    int frame = 0;
    for (auto _ : state) {
        list->SetVerticalPosition(static_cast<float>(frame++ % 60) / 60.0f);
        renderer.Draw(scene);
        benchmark::DoNotOptimize(screen.PixelAt(360, 640));
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    SetDefaultFontMetrics(nullptr);
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

}  // namespace
