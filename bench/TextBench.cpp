#include <benchmark/benchmark.h>

#include <string>

#include "engine/sdl/Fonts.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

namespace {
// A long card text like the building and research cards: colour, size and icon tags in every line.
std::string LongLabel() {
    std::string markup;
    while (engine::VisibleText(markup).size() < 500) {
        markup += "<#FF4A4A>Upkeep</color> : <size=80%>12.5<sprite index=3></size> iron, ";
        markup += "<size=83%><#FFEF2D>Price</color></size> 250 <sprite index=6> per unit\n";
    }
    return markup;
}
}  // namespace

static void BM_ParseRichText(benchmark::State& state) {
    std::string markup = LongLabel();
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseRichText(markup, engine::Color{}));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(markup.size()));
}
BENCHMARK(BM_ParseRichText);

static void BM_LayoutLongLabel(benchmark::State& state) {
    std::string markup = LongLabel();
    engine::FixedFontMetrics metrics;
    engine::TextStyle style;
    style.fontSize = 28.0f;
    for (auto _ : state) benchmark::DoNotOptimize(engine::LayoutText(markup, style, {600.0f, 0.0f}, metrics));
    state.counters["visible"] = static_cast<double>(engine::VisibleText(markup).size());
    state.counters["markup"] = static_cast<double>(engine::utf8::Length(markup));
}
BENCHMARK(BM_LayoutLongLabel);

// The same label measured with the game's real font, as the window and headless runs lay it out.
static void BM_LayoutLongLabelRealFont(benchmark::State& state) {
    std::string markup = LongLabel();
    engine::sdl::TtfFontMetrics metrics(std::make_shared<engine::sdl::FontLibrary>());
    engine::TextStyle style;
    style.fontSize = 28.0f;
    for (auto _ : state) benchmark::DoNotOptimize(engine::LayoutText(markup, style, {600.0f, 0.0f}, metrics));
}
BENCHMARK(BM_LayoutLongLabelRealFont);
