#include <benchmark/benchmark.h>

#include "bench/LateGame.h"
#include "game/market/GoodsManager.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

using gunworks::testing::HeadlessGame;
using namespace gunworks;

namespace {

// A new company's market holding `n` batches of varied designs, prices, quantities and sellers
// (the player and five rival logos), shown in the goods list.
struct FullMarket {
    HeadlessGame h;
    explicit FullMarket(int n) {
        h.Boot();
        h.RunSeconds(1.1f);
        h.StartNewGame();
        ButtonHelper::Instance().ShowPanel(2);
        bench::MarketFill fill;
        fill.n = n;
        fill.seed = 12345;
        fill.priceSpan = 30;
        fill.quantity = [](int, uint32_t draw) { return 1 + static_cast<int32_t>(draw % 200); };
        fill.owner = [](int, uint32_t draw) { return static_cast<int32_t>(draw % 6); };
        bench::FillMarket(fill);
        h.RunFrames(1);
    }
};

}  // namespace

// One press on a column header of a goods list of 500 records: rate them, sort a copy with the
// column's comparer and move every entry to its place. The columns are pressed in turn, so each
// press sorts (never the same column twice in a row).
static void BM_GoodsSort(benchmark::State& state) {
    FullMarket m(static_cast<int>(state.range(0)));
    GoodsManager& goods = GoodsManager::Instance();
    int column = 0;
    for (auto _ : state) {
        goods.GoodsInfoOrderChange(column);
        column = (column + 1) % GoodsManager::NumberOfColumns;
    }
    state.counters["records"] = static_cast<double>(goods.goodsInfos.size());
}
BENCHMARK(BM_GoodsSort)->Arg(500)->Unit(benchmark::kMicrosecond);

// Each column on its own, pressed over and over (forward, reversed, forward, ...).
static void BM_GoodsSortColumn(benchmark::State& state) {
    FullMarket m(500);
    GoodsManager& goods = GoodsManager::Instance();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) goods.GoodsInfoOrderChange(column);
}
BENCHMARK(BM_GoodsSortColumn)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Every entry of a 500-record list written again, as the fair-price display does.
static void BM_GoodsRefreshAll(benchmark::State& state) {
    FullMarket m(500);
    GoodsManager& goods = GoodsManager::Instance();
    for (auto _ : state) goods.AllGoodsRefresh();
}
BENCHMARK(BM_GoodsRefreshAll)->Unit(benchmark::kMicrosecond);
