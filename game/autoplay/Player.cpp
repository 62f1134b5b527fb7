/*
 * Drives the built-in player frame by frame: it books what changed since the previous frame,
 * clears whatever blocks play, then takes at most one round of decisions. Control runs from Update
 * through Watch and AnswerWhatHoldsTheClock to Step, which branches on the kind given to Begin.
 * Begin has to come first, because it takes the snapshot of market and debt that Watch compares
 * against and renews each frame.
 */
#include "game/autoplay/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TextInput.h"
#include "game/buildings/BuildHelper.h"
#include "game/buildings/ProductionManager.h"
#include "game/dialogue/Talker.h"
#include "game/events/EventManager.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/making/MakingUIHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/research/ResearchHelper.h"
#include "game/rivals/RivalHelper.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks::autoplay {

// The match is exact and case-sensitive: "Capable" gives nullopt, and the console's Begin then
// does nothing.
std::optional<Kind> ParseKind(std::string_view word) {
    if (word == "capable") return Kind::Capable;
    if (word == "passive") return Kind::Passive;
    if (word == "careless") return Kind::Careless;
    return std::nullopt;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Passive:
            return "passive";
        case Kind::Careless:
            return "careless";
        // Capable leaves the switch for the final return, so a value outside the enum also gets a
        // name.
        case Kind::Capable:
            break;
    }
    return "capable";
}

namespace {

// The speed the player plays at: the faster of the two speed buttons.
constexpr float kPlaySpeed = 2.0f;

// A null node counts as hidden, and so does a panel whose parent is inactive.
bool Shown(const engine::Node* n) {
    return n && n->ActiveInHierarchy();
}

}  // namespace

void Player::Bind(engine::Binder& b) {
    b.Console()
        .Field("active", active)
        .ReadOnly("kind", [this] { return std::string(KindName(kind)); })
        .Field("planStep", planStep)
        .Field("buildingsPlaced", buildingsPlaced)
        .Field("buildingsSold", buildingsSold)
        .Field("researchBought", researchBought)
        .Field("runsMade", runsMade)
        .Field("repricings", repricings)
        .Field("eventsAnswered", eventsAnswered)
        .Field("policiesAdopted", policiesAdopted)
        .Field("earlyRepayments", earlyRepayments)
        .Field("unitsSold", unitsSold)
        .Field("unitsSoldAll", unitsSoldAll)
        .Field("cause", cause)
        .Operation("Begin",
                   [this](std::string word) {
                       if (auto k = ParseKind(word)) Begin(*k);
                   })
        .Operation("End", [this] { End(); })
        .Operation("Step", [this] { Step(); });
}

void Player::Begin(Kind k) {
    kind = k;
    active = true;
    secondsToStep_ = 0.0f;
    startSeconds_ = Main::Instance().gameSeconds;
    planStep = "start";
    buildingsPlaced = buildingsSold = researchBought = runsMade = repricings = eventsAnswered =
        policiesAdopted = earlyRepayments = 0;
    // Forgets the design of an earlier takeover, so the next run designs afresh.
    designedFor_ = -1;
    designedResearch_ = -1;
    unitsSold = unitsSoldAll = 0;
    cause.clear();
    const MarketManager& market = MarketManager::Instance();
    // Without this snapshot the first Watch would compare with stale values and could count sales
    // made before the takeover.
    lastTimer_ = market.timer_Purchase;
    lastRemain_ = market.currentOrder.remainOrder;
    lastOrders_ = market.market_time_stack;
    lastOpen_ = market.currentOrder.open;
    lastDeadline_ = JournalHelper::Instance().currentObjective.deadline;
    lastDebtNumber_ = JournalHelper::Instance().objective_time_stack;
    ButtonHelper::Instance().ShowPanel(0);
    ButtonHelper::Instance().GameSpeedChange(kPlaySpeed);
}

// The counts and the cause stay readable until the next Begin.
void Player::End() {
    active = false;
    planStep = "";
}

bool Player::Finished() const {
    const JournalHelper& journal = JournalHelper::Instance();
    return journal.gameWin || journal.gameOver;
}

void Player::Watch() {
    const MarketManager& market = MarketManager::Instance();
    const JournalHelper& journal = JournalHelper::Instance();
    const Order& order = market.currentOrder;
    // A purchase step sets its timer back to 0 (and may end the order).
    const bool sameOrder = market.market_time_stack == lastOrders_;
    // Remainders compare only within one order. When the order closed, its whole last remainder
    // counts as sold: 500 left before and 420 now adds 80, 500 left and then closed adds 500.
    if (lastOpen_ && sameOrder && (market.timer_Purchase < lastTimer_ || !order.open)) {
        unitsSold += market.totalPurchase;
        unitsSoldAll += lastRemain_ - (order.open ? order.remainOrder : 0);
    }
    lastTimer_ = market.timer_Purchase;
    lastRemain_ = order.remainOrder;
    lastOrders_ = market.market_time_stack;
    lastOpen_ = order.open;
    // The first cause found is kept, as the end flags stay visible to later frames.
    if (cause.empty() && journal.gameWin) cause = "all debts repaid";
    if (cause.empty() && journal.gameOver) {
        // A debt that fell due this frame took the money below zero; otherwise upkeep or an event did.
        const bool atDeadline = journal.objective_time_stack != lastDebtNumber_ ||
                                (lastDeadline_ > 0.0f && lastDeadline_ <= 1.0f);
        cause = atDeadline ? "debt " + std::to_string(lastDebtNumber_) + " unpaid" : "money ran out";
    }
    // Renewed only after the cause is settled, which needs the deadline and debt number from
    // before this frame.
    lastDeadline_ = journal.currentObjective.deadline;
    lastDebtNumber_ = journal.objective_time_stack;
}

void Player::Update(float frameSeconds) {
    if (!active) return;
    // Runs ahead of the early returns, so the frame that ends the game is still booked.
    Watch();
    const Main& main = Main::Instance();
    if (main.loading || main.pause || Finished()) return;
    // What holds the clock is answered first, as a person would before anything else.
    if (AnswerWhatHoldsTheClock()) return;
    if (main.gameSpeed == 0.0f) ButtonHelper::Instance().GameSpeedChange(kPlaySpeed);
    // Counts game time: at speed 2, frames of 0.1 s take off 0.2 each, so a step comes every fifth
    // frame.
    secondsToStep_ -= frameSeconds * main.gameSpeed;
    if (secondsToStep_ > 0.0f) return;
    secondsToStep_ += 1.0f;
    // Drops the backlog of a long frame. From 1.0, a frame worth 3 game seconds leaves -2, then -1
    // after the refill; zero here prevents a burst of catch-up steps.
    if (secondsToStep_ < 0.0f) secondsToStep_ = 0.0f;
    Step();
}

// Handles one thing per call, the dialogue before an event and an event before the repayment
// question; Update skips Step in that frame.
bool Player::AnswerWhatHoldsTheClock() {
    Talker& talker = Talker::Instance();
    if (talker.DialogueShown()) {
        // A tap on the dialogue: the line is shown whole, the next tap moves on.
        talker.HandlePrintNextClicked();
        return true;
    }
    EventManager& events = EventManager::Instance();
    if (Shown(events.eventPanel) && events.currentEventNum >= 0) {
        // Only the capable player weighs the choices; the others take the first.
        events.EventButtonClick(kind == Kind::Capable ? ChooseEventChoice() : 0);
        ++eventsAnswered;
        return true;
    }
    JournalHelper& journal = JournalHelper::Instance();
    if (Shown(journal.earlyRapayWarning_Panel)) {
        journal.EalyRepay_Warning_Okay(true);
        ++earlyRepayments;
        return true;
    }
    return false;
}

void Player::Step() {
    // Checked here as well as in Update, because the console can call Step directly.
    if (!active || Finished()) return;
    if (!RandomGeneration::Instance().buildingMap) return;
    switch (kind) {
        case Kind::Passive:
            planStep = "wait";
            return;
        case Kind::Careless:
            StepCareless();
            return;
        case Kind::Capable:
            StepCapable();
            return;
    }
}

// ---- The careless player ----

void Player::StepCareless() {
    planStep = "buy";
    // Whatever it can afford, the first that fits, a few a second.
    for (int tries = 0; tries < 3; ++tries) {
        // The counter moves on even when a building is too dear or finds no cell, so one kind
        // cannot block the rest. It wraps through the kinds, three per step.
        const int32_t n = static_cast<int32_t>(careless_++ % BuildHelper::NumberOfBuilding);
        if (!CanAfford(n)) continue;
        const auto cell = FirstFreeCell(n);
        if (cell) Place(n, *cell);
    }
    // It sells the automatic design at the fair price, as much as the metal allows.
    Sell(false);
}

// ---- The capable player ----

void Player::StepCapable() {
    // Debts go first, so that money is raised before the later calls can spend it. Repaying the
    // last debt can end the game, hence the check that follows.
    PayDebts();
    if (Finished()) return;
    // Research and policies precede Sell because a design reads both: a level bought now changes
    // the research count and triggers a new design in the same step.
    BuyResearch();
    AdoptPolicies();
    Sell(true);
    Build();
}

}  // namespace gunworks::autoplay
