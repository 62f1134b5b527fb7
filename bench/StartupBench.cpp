#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Headless.h"

// Start-up to the first frame: the target is under 300 ms to the loading screen.

namespace fs = std::filesystem;

namespace {

fs::path TempData() {
    fs::path dir = fs::temp_directory_path() / ("gunworks_startup_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// The whole process: exec, static start-up, layouts, fonts, the first frame, exit.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / "gunworks";
    const fs::path data = TempData();
    const std::string command = "'" + binary.string() + "' --headless --seed 1 --frames 1 --data-dir '" +
                                data.string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not run");
            break;
        }
    }
    fs::remove_all(data);
}
BENCHMARK(BM_ProcessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

// The same inside one process: build the headless program, load and bind the screen, run frame one.
void BM_HeadlessAppToFirstFrame(benchmark::State& state) {
    const fs::path data = TempData();
    gunworks::Options options;
    options.headless = true;
    options.seed = 1;
    for (auto _ : state) {
        gunworks::HeadlessApp app(options, data);
        app.Start();
        app.RunFrame();
        benchmark::DoNotOptimize(app.loop.FrameCount());
    }
    fs::remove_all(data);
}
BENCHMARK(BM_HeadlessAppToFirstFrame)->Unit(benchmark::kMillisecond);

// One headless frame of the running demo screen (input, steps, routines, dispatch, end of frame).
void BM_HeadlessFrame(benchmark::State& state) {
    const fs::path data = TempData();
    gunworks::Options options;
    options.headless = true;
    options.seed = 1;
    gunworks::HeadlessApp app(options, data);
    app.Start();
    for (int i = 0; i < 120; ++i) app.RunFrame();
    for (auto _ : state) app.RunFrame();
    fs::remove_all(data);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
