// The built-in player's choices: research to buy, events to answer, debts to repay.
#include <algorithm>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Widget.h"
#include "game/autoplay/Player.h"
#include "game/buildings/ProductionManager.h"
#include "game/events/EventManager.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/making/MakingHelper.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks::autoplay {

namespace {

constexpr int kMoney = 6;

// Production research types in the order they pay: metal, the plants' boost and reach, labs, then the
// upkeep and the rest.
constexpr int kProductionOrder[] = {1, 5, 0, 8, 4, 7, 6, 2, 3};

// Money a unit of each resource is worth to the player, for weighing an event's choices.
constexpr float kUnitValue[6] = {1.0f, 1.0f, 8.0f, 8.0f, 1.0f, 6.0f};

// The firearm levels the open order's required parts need, per kind; 0 where none.
std::array<int32_t, ResearchHelper::NumberOfGunResearch> OrderNeeds() {
    std::array<int32_t, ResearchHelper::NumberOfGunResearch> need{};
    const Order& order = MarketManager::Instance().currentOrder;
    const MakingHelper& making = MakingHelper::Instance();
    if (!order.open) return need;
    for (int32_t row : order.requirement_PartsNum) {
        if (row < 0 || row >= MakingHelper::NumberOfNewParts) continue;
        const auto& req = making.partsRequried[static_cast<size_t>(row)];
        if (req[0] >= 0 && req[0] < ResearchHelper::NumberOfGunResearch)
            need[static_cast<size_t>(req[0])] = std::max(need[static_cast<size_t>(req[0])], req[1]);
    }
    return need;
}

// The debt that falls due within the next minute, which the money in hand must still pay.
float DebtDueSoon() {
    const Objective& objective = JournalHelper::Instance().currentObjective;
    if (objective.debts <= 0 || objective.deadline <= 0.0f || objective.deadline > 60.0f) return 0.0f;
    return static_cast<float>(objective.debts);
}

// Policies worth a slot, best first: every mine and farm a little more, metal over stone and food,
// labs that work harder, then the plants' stronger boost.
constexpr int32_t kPolicyOrder[] = {3, 2, 7, 4, 5};

}  // namespace

// A card dragged from the list onto the first empty slot, as a finger drags it: pressed, moved until
// the icon hangs over the slot, released.
void Player::AdoptPolicies() {
    PolicyManager& board = PolicyManager::Instance();
    auto empty = std::find(board.policyNumbers.begin(), board.policyNumbers.end(), 0);
    if (empty == board.policyNumbers.end()) return;
    const size_t slot = static_cast<size_t>(empty - board.policyNumbers.begin());
    if (slot >= board.policySlots.size() || !board.policySlots[slot].node) return;
    for (int32_t policy : kPolicyOrder) {
        if (board.ContainPolicy(policy)) continue;
        if (policy < 1 || static_cast<size_t>(policy) > board.policyObjects.size()) continue;
        PolicyObject& card = board.policyObjects[static_cast<size_t>(policy - 1)];
        if (!card.node || !board.PolicyConditionCheck(card.policy_condition)) continue;
        ButtonHelper::Instance().ShowPanel(5);
        const engine::Rect target = board.policySlots[slot].node->ScreenRect();
        engine::PointerEvent e;
        e.position = e.pressPosition = card.node->ScreenRect().Center();
        card.OnPointerDown(e);
        // The drop area sits above the finger: the finger goes below the slot's middle by as much.
        e.position = {target.x + PolicyManager::SlotWidth / 2.0f,
                      target.y + PolicyManager::SlotHeight / 2.0f + PolicyManager::DropSize};
        e.dragging = true;
        card.OnDrag(e);
        card.OnPointerUp(e);
        ButtonHelper::Instance().ShowPanel(0);
        if (board.ContainPolicy(policy)) {
            ++policiesAdopted;
            planStep = "policy";
        }
        return;
    }
}

void Player::BuyResearch() {
    ResearchHelper& research = ResearchHelper::Instance();
    const PlayerHelper& ledger = PlayerHelper::Instance();
    if (research.gunResearchLevel.size() < static_cast<size_t>(ResearchHelper::NumberOfGunResearch)) return;
    auto level = [&](int k) { return research.gunResearchLevel[static_cast<size_t>(k)]; };
    auto buyGun = [&](int k) {
        if (level(k) >= ResearchHelper::maxGunLevel) return false;
        if (ledger.Research() < static_cast<float>(research.GunResearchPrice(k))) return false;
        const int32_t before = level(k);
        research.ResearchGunButtonClick(research.firearmResearch[static_cast<size_t>(k)]);
        if (level(k) == before) return false;
        ++researchBought;
        planStep = "firearm research";
        return true;
    };

    // What the open order needs comes first; the points are saved for it.
    const auto need = OrderNeeds();
    int urgent = -1;
    for (int k = 0; k < ResearchHelper::NumberOfGunResearch; ++k)
        if (level(k) < need[static_cast<size_t>(k)] &&
            (urgent < 0 || research.GunResearchPrice(k) < research.GunResearchPrice(urgent)))
            urgent = k;
    if (urgent >= 0) {
        buyGun(urgent);
        return;
    }

    // The clients ask for what the rivals can make: keep the main part kinds ahead of them.
    const int32_t world = MarketManager::Instance().GetWorldAverageTech();
    int gun = -1;
    for (int k = 0; k < MakingHelper::NumberOfMainParts; ++k)
        if (level(k) < std::min(world + 2, ResearchHelper::maxGunLevel) &&
            (gun < 0 || research.GunResearchPrice(k) < research.GunResearchPrice(gun)))
            gun = k;

    // The cheapest open production item among the first types in the order, else the extras of guns.
    ResearchEntity* production = nullptr;
    for (int type : kProductionOrder) {
        for (ResearchEntity& e : research.productionResearch) {
            if (e.research_Type != type) continue;
            const size_t n = static_cast<size_t>(e.researchNum);
            if (n >= research.researchCompleted.size() || research.researchCompleted[n]) continue;
            if (!e.button || !e.button->interactable) continue;
            if (!production ||
                research.prices[n] < research.prices[static_cast<size_t>(production->researchNum)])
                production = &e;
        }
        if (production) break;
    }
    // Ahead of the clients first: the points wait for it.
    if (gun >= 0) {
        buyGun(gun);
        return;
    }
    if (production) {
        const int32_t productionPrice = research.prices[static_cast<size_t>(production->researchNum)];
        if (ledger.Research() >= static_cast<float>(productionPrice)) {
            research.ResearchButtonClick(*production);
            if (research.researchCompleted[static_cast<size_t>(production->researchNum)]) {
                ++researchBought;
                planStep = "production research";
            }
        }
        return;
    }
    // Everything else bought: the rest of the firearm kinds, the cheapest level first.
    int rest = -1;
    for (int k = 0; k < ResearchHelper::NumberOfGunResearch; ++k)
        if (level(k) < ResearchHelper::maxGunLevel &&
            (rest < 0 || research.GunResearchPrice(k) < research.GunResearchPrice(rest)))
            rest = k;
    if (rest >= 0) buyGun(rest);
}

void Player::PayDebts() {
    JournalHelper& journal = JournalHelper::Instance();
    PlayerHelper& ledger = PlayerHelper::Instance();
    const Objective& objective = journal.currentObjective;
    if (objective.debts > 0) {
        // Repaying a debt early only starts the next, larger one sooner, and repaying the last ends the
        // game, whose score counts every sale until then: so the money waits for the deadline, unless
        // the last debt is covered now and the money is falling toward it.
        const float money = ledger.Money();
        const float debt = static_cast<float>(objective.debts);
        const float falling = -std::min(0.0f, ProductionManager::Instance().changes[kMoney]);
        if (journal.objective_time_stack >= JournalHelper::LastDebtTime && money > debt &&
            money - falling * objective.deadline < debt * 1.05f) {
            planStep = "repay";
            journal.EarlyRepay();
            ++earlyRepayments;
            return;
        }
        // At the deadline, buildings are sold back for what they cost if the money falls short.
        if (objective.deadline > 0.0f && objective.deadline <= 3.0f &&
            ledger.Money() < static_cast<float>(objective.debts)) {
            planStep = "sell buildings for the debt";
            RaiseMoney(static_cast<float>(objective.debts));
        }
    }
    // An event may cost money, and one the company cannot pay ends the game: before a pulse, enough is
    // raised for the dearest event of its group, answered as cheaply as it can be.
    const EventManager& events = EventManager::Instance();
    const int32_t affordable = GoodsManager::Instance().GetAffordablePrice();
    eventReserve_ = 0.0f;
    for (int p = 0; p < EventManager::NumberOfPulse && static_cast<size_t>(p) < events.pulseTimer.size();
         ++p) {
        if (events.pulseTimer[static_cast<size_t>(p)] > 10.0f) continue;
        float need = 0.0f;
        const auto& group = events.pulseGroup[static_cast<size_t>(p)];
        for (int32_t e = group[0]; e <= group[1]; ++e) {
            float cheapest = 1e30f;
            for (const auto* lists : {&events.choice_effect, &events.choice_effect2}) {
                if (static_cast<size_t>(e) >= lists->size()) continue;
                float cost = 0.0f;
                for (const EventManager::Effect& effect :
                     EventManager::Effects((*lists)[static_cast<size_t>(e)]))
                    if (effect.code == EventManager::kCodeMoney)
                        cost -= static_cast<float>(EventManager::MoneyAmount(effect.value, affordable));
                cheapest = std::min(cheapest, cost);
            }
            if (cheapest < 1e30f) need = std::max(need, cheapest);
        }
        eventReserve_ = std::max(eventReserve_, need + 1.0f);
        // A debt about to fall due is paid from the same money.
        const float due = DebtDueSoon();
        if (need > 0.0f && ledger.Money() < due + need + 1.0f &&
            events.pulseTimer[static_cast<size_t>(p)] <= 2.5f) {
            planStep = "sell buildings before an event";
            RaiseMoney(due + need + 1.0f);
        }
    }
    // Upkeep that would take the money below zero: sell a building before it does.
    const float change = ProductionManager::Instance().changes[kMoney];
    if (change < 0.0f && ledger.Money() + 3.0f * change < 0.0f) {
        planStep = "sell buildings for upkeep";
        RaiseMoney(ledger.Money() - 6.0f * change);
    }
}

int Player::ChooseEventChoice() const {
    const EventManager& events = EventManager::Instance();
    const PlayerHelper& ledger = PlayerHelper::Instance();
    const auto& changes = ProductionManager::Instance().changes;
    const int32_t affordable = GoodsManager::Instance().GetAffordablePrice();
    // Production a second in money, which a buff raises or cuts.
    float output = 0.0f;
    for (int r = 0; r < 6; ++r) output += std::max(0.0f, changes[static_cast<size_t>(r)]) * kUnitValue[r];
    auto value = [&](const std::vector<float>& list) {
        float v = 0.0f;
        // What is left once a debt about to fall due is paid.
        float money = ledger.Money() - DebtDueSoon();
        for (const EventManager::Effect& e : EventManager::Effects(list)) {
            if (e.code >= 0 && e.code < 6) {
                v += static_cast<float>(
                         EventManager::ResourceAmount(e.value, changes[static_cast<size_t>(e.code)])) *
                     kUnitValue[e.code];
            } else if (e.code == EventManager::kCodeMoney) {
                const float m = static_cast<float>(EventManager::MoneyAmount(e.value, affordable));
                v += m;
                money += m;
            } else if (e.code == EventManager::kCodeBuff) {
                v += e.value * e.strength * output;
            } else if (e.code == EventManager::kCodeFreeResearch) {
                v += 200.0f * e.value;
            } else if (e.code == EventManager::kCodeMaterials) {
                for (int r = 0; r < 5; ++r)
                    v += static_cast<float>(
                             EventManager::ResourceAmount(e.value, changes[static_cast<size_t>(r)])) *
                         kUnitValue[r];
            }
        }
        // A choice that would bankrupt the company (now or at the coming deadline) is taken only when
        // both would, the smaller loss.
        return money < 0.0f ? -1e9f + money : v;
    };
    const size_t n = static_cast<size_t>(events.currentEventNum);
    float best = -std::numeric_limits<float>::infinity();
    int choice = 0;
    for (int c = 0; c < 2; ++c) {
        const auto& lists = c == 0 ? events.choice_effect : events.choice_effect2;
        if (n >= lists.size()) continue;
        if (events.choiceButton[static_cast<size_t>(c)] &&
            !events.choiceButton[static_cast<size_t>(c)]->ActiveSelf())
            continue;
        const float v = value(lists[n]);
        if (v > best) {
            best = v;
            choice = c;
        }
    }
    return choice;
}

}  // namespace gunworks::autoplay
