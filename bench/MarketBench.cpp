#include <benchmark/benchmark.h>

#include "bench/LateGame.h"
#include "game/making/MakingHelper.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/ui/AlarmHelper.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

using gunworks::testing::HeadlessGame;
using namespace gunworks;

namespace {

// A new company's market with an open order of 200 units and `n` batches of 1000 units each, of
// varied designs and prices (some below the clients' minimum), half the player's and half other
// companies', shown in the goods list of the open market panel.
struct OpenMarket {
    HeadlessGame h;
    std::vector<int32_t> prices;
    explicit OpenMarket(int n) {
        h.Boot();
        h.RunSeconds(1.1f);
        h.StartNewGame();
        ButtonHelper::Instance().ShowPanel(2);
        MarketManager& market = MarketManager::Instance();
        market.OrderOpen();
        bench::MarketFill fill;
        fill.n = n;
        fill.seed = 2024;
        fill.priceSpan = 20;
        fill.quantity = [](int, uint32_t) { return 1000; };
        fill.owner = [](int i, uint32_t) { return i % 2 == 0 ? 0 : 1 + i % 5; };
        bench::FillMarket(fill);
        for (const auto& g : GoodsManager::Instance().goodsInfos) prices.push_back(g->price);
        Reset();
        h.RunFrames(1);
    }
    // The order and the goods as they were, and the notice strip empty (no frame runs to fade the
    // purchase notices), so every step does the same work.
    void Reset() {
        AlarmHelper::Instance().Skip_Notice(true);
        MarketManager& market = MarketManager::Instance();
        market.currentOrder.orderQuantity = 200;
        market.currentOrder.remainOrder = 200;
        auto& records = GoodsManager::Instance().goodsInfos;
        for (size_t i = 0; i < records.size(); ++i) {
            records[i]->quantity = 1000;
            records[i]->price = prices[i];
        }
    }
};

}  // namespace

// The purchase step of an open order over 500 goods records, as the market's frame runs it every 30
// game seconds: a sorted copy by overall value, the purchase of up to half the order (100 units)
// with its payments and the rewrite of the goods list, then the repricing of the other companies'
// goods against the best overall value.
static void BM_PurchaseStep(benchmark::State& state) {
    OpenMarket m(static_cast<int>(state.range(0)));
    MarketManager& market = MarketManager::Instance();
    const GoodsManager& goods = GoodsManager::Instance();
    for (auto _ : state) {
        const auto sorted = market.GoodsInfoOrderChange();
        const int32_t best =
            goods.GetOverall(goods.GetQuality(sorted.front()->gunInfo), sorted.front()->price);
        market.CyclicPurchase(sorted);
        market.All_AIGoodsPriceChanger(best);
        state.PauseTiming();
        m.Reset();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(goods.goodsInfos.size());
}
BENCHMARK(BM_PurchaseStep)->Arg(500)->Unit(benchmark::kMicrosecond);

// The sorted copy alone: each record rated once, then ordered by overall value, quality and price.
static void BM_PurchaseOrder(benchmark::State& state) {
    OpenMarket m(static_cast<int>(state.range(0)));
    MarketManager& market = MarketManager::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(market.GoodsInfoOrderChange());
}
BENCHMARK(BM_PurchaseOrder)->Arg(500)->Unit(benchmark::kMicrosecond);
