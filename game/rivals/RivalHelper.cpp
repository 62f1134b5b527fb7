#include "game/rivals/RivalHelper.h"

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "game/market/MarketManager.h"

namespace gunworks {

Rival::Rival(int32_t AI_Num, float Potential, int32_t rivalType, float rivalPower)
    : Money(static_cast<int32_t>(rivalPower * 1000.0f)),
      AI_Num(AI_Num),
      Potential(Potential),
      rivalType(rivalType) {}

void RivalHelper::Awake() {
    NumberOfRiveals = 0;
    rivals.clear();
    timer = 0.0f;
    goods_exist.clear();
    ai_researchPrice = 0;
}

void RivalHelper::Bind(engine::Binder& b) {
    b.Console()
        .Field("NumberOfRiveals", NumberOfRiveals)
        .Field("rivals", rivals)
        .Field("timer", timer)
        .Field("goods_exist", goods_exist)
        .Field("ai_researchPrice", ai_researchPrice)
        .Operation("CreateRiveal", [this] { CreateRiveal(); })
        .Operation("GetRivalIndex", [this](int32_t logo) { return GetRivalIndex(logo); });
}

void RivalHelper::Update(float) {}
void RivalHelper::CreateRiveal() {}
void RivalHelper::GetResources() {}
void RivalHelper::BuildSomething(Rival&) {}
void RivalHelper::BuildSubMethod(Rival&, int) {}
void RivalHelper::ResearchSomething(Rival&) {}
void RivalHelper::SetAIResearchPrice() {}
void RivalHelper::RivalTextRefresh() {}
std::string RivalHelper::RivalDetailText(const Rival&) const {
    return {};
}

int32_t RivalHelper::GetRivalIndex(int32_t LogoNum) const {
    for (size_t i = 0; i < rivals.size(); ++i)
        if (rivals[i]->AI_Num == LogoNum) return static_cast<int32_t>(i);
    return -1;
}

void RivalHelper::AI_Order_MakeGun(bool) {}
void RivalHelper::MakeGun(Rival&, int32_t) {}
void RivalHelper::PartsRandomListSet(int, std::vector<int32_t>&, int32_t) {}
void RivalHelper::StatListReset() {}
bool RivalHelper::PartsAssemble() {
    return false;
}
void RivalHelper::PartsAssemble_Sub(int, int, int) {}
void RivalHelper::PartsAssemble_MuzzleAndAux() {}
bool RivalHelper::PartsRequireCheck() const {
    return false;
}
void RivalHelper::PartsRandom(int32_t) {}
void RivalHelper::BaseStatSet() {}
// The rivals wait while the tutorial holds the first order's timer, so they gain nothing on a player
// who is still learning.
bool RivalHelper::TickHeld() const {
    return MarketManager::Instance().FirstOrderHeld();
}

}  // namespace gunworks
