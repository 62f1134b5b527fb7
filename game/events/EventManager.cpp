/*
 * Opens random events on timers and carries out the choice the player takes. Update counts the
 * pulse timers down in game time, EventInvoke draws an event from the group of an expired pulse,
 * and OpenEventPanel stops the clock and shows it. EventButtonClick applies the effects, closes
 * the panel and returns to the speed kept in temp_gameSpeed. currentEventNum is -1 while no event
 * is open. The choice texts and the effects applied read the same lists through Effects and the
 * same amount functions, so a new kind of effect belongs in both EffectPiece and ApplyEffect.
 */
#include "game/events/EventManager.h"

#include <charconv>
#include <cmath>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "engine/random/Random.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "game/buildings/ProductionManager.h"
#include "game/data/TextHelper.h"
#include "game/data/XmlHelper.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/market/GoodsManager.h"
#include "game/research/ResearchHelper.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

namespace {

constexpr const char* kPanel = "/InGameCanvas/EventPanel";
// The sound of money coming in.
constexpr int kMoneyCue = 7;

// Returns a reference, so the empty answer for a number out of range is a static string that
// outlives the call.
const std::string& Entry(const std::vector<std::string>& list, int n) {
    static const std::string none;
    return n >= 0 && static_cast<size_t>(n) < list.size() ? list[static_cast<size_t>(n)] : none;
}

// A float as the shortest text that reads back as the same number: 60, 1.5, -0.25.
std::string PlainNumber(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Only the first mark is replaced, wherever the text has it, and a text without the mark stays as
// it is.
void ReplaceFirst(std::string& text, char mark, const std::string& value) {
    if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, 1, value);
}

void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

}  // namespace

// A list holds pairs of code and value at 0 and 2. From {1, 4, 2, -3} come code 1 with value 4 and
// code 2 with value -3. Fewer than two numbers give no effect. The strength of the first pair is
// then just the next code, which does no harm there because only the buff code uses strength.
std::vector<EventManager::Effect> EventManager::Effects(const std::vector<float>& list) {
    std::vector<Effect> out;
    const auto at = [&](size_t i) { return i < list.size() ? list[i] : 0.0f; };
    const auto read = [&](size_t pos) {
        // A buff's strength sits one past its value; a list that ends before it reads 0.
        out.push_back({engine::Truncate(at(pos)), at(pos + 1), at(pos + 2)});
    };
    if (list.size() >= 2) read(0);
    if (list.size() >= 4) read(2);
    return out;
}

int32_t EventManager::ResourceAmount(float value, float change) {
    const int32_t amount = engine::Truncate(value * change * resource_modify);
    // The sign comes from the value, because a small product may truncate to 0 and lose its own. A
    // value of 0 counts as positive.
    const int32_t sign = value >= 0.0f ? 1 : -1;
    const int32_t magnitude = amount < 0 ? -amount : amount;
    // Small amounts are raised to the minimum and keep their direction: if the minimum were 10, a
    // value of -2 that came to -4 would give -10.
    if (static_cast<float>(magnitude) < MinEvent_Value) return sign * static_cast<int32_t>(MinEvent_Value);
    if (static_cast<float>(magnitude) > MaxEvent_Value) return sign * static_cast<int32_t>(MaxEvent_Value);
    return amount;
}

// Follows the affordable price, so the same table value is worth more as that price rises. Unlike
// ResourceAmount it has no lower or upper limit.
int32_t EventManager::MoneyAmount(float value, int32_t affordablePrice) {
    return engine::Truncate(value * static_cast<float>(affordablePrice) * money_modify);
}

void EventManager::Awake() {
    currentEventNum = -1;
    eventBuffs = {};
    pulseTimer.clear();
    temp_gameSpeed = 0.0f;
}

void EventManager::Bind(engine::Binder& b) {
    const std::string panel = kPanel;
    eventPanel = &b.Need<engine::Node>(panel);
    bodyText = &b.Need<engine::Label>(panel + "/BodyText");
    choiceText = {&b.Need<engine::Label>(panel + "/Choice0/Label"),
                  &b.Need<engine::Label>(panel + "/Choice1/Label")};
    choiceButton = {&b.Need<engine::Node>(panel + "/Choice0"), &b.Need<engine::Node>(panel + "/Choice1")};
    b.Wire(panel + "/Choice0", [this] { EventButtonClick(0); });
    b.Wire(panel + "/Choice1", [this] { EventButtonClick(1); });

    // Every event has both lists, even where the table leaves a choice without effects.
    choice_effect.assign(NumberOfEvents, {});
    // Both tables are emptied and sized before the load, because the loader appends to the lists:
    // binding again would otherwise double every effect.
    choice_effect2.assign(NumberOfEvents, {});
    for (auto& list : choice_effect) list.reserve(5);
    for (auto& list : choice_effect2) list.reserve(5);
    XmlHelper::Instance().LoadXml_EventEffect(choice_effect, choice_effect2);

    b.Console()
        .ReadOnly("NumberOfPulse", [] { return NumberOfPulse; })
        .ReadOnly("MinInterval", [] { return MinInterval; })
        .ReadOnly("resource_modify", [] { return resource_modify; })
        .ReadOnly("money_modify", [] { return money_modify; })
        .ReadOnly("MinEvent_Value", [] { return MinEvent_Value; })
        .ReadOnly("MaxEvent_Value", [] { return MaxEvent_Value; })
        .Field("bodyText", bodyText)
        .Field("choiceText", choiceText)
        .Field("eventPanel", eventPanel)
        .Field("choiceButton", choiceButton)
        .Field("currentEventNum", currentEventNum)
        .Field("pulseGroup", pulseGroup)
        .Field("pulseCycle", pulseCycle)
        .Field("choice_effect", choice_effect)
        .Field("choice_effect2", choice_effect2)
        .Field("eventBuffs", eventBuffs)
        .Field("pulseTimer", pulseTimer)
        .Field("temp_gameSpeed", temp_gameSpeed)
        .Operation("Event_Init", [this](bool reset) { Event_Init(reset); })
        .Operation("PulseTimerInit", [this] { PulseTimerInit(); })
        .Operation("EventInvoke", [this](int32_t p) { EventInvoke(p); })
        .Operation("OpenEventPanel", [this](int32_t e) { OpenEventPanel(e); })
        .Operation("Additional_Info", [this](int32_t c) { return Additional_Info(c); })
        .Operation("EventButtonClick", [this](int32_t c) { EventButtonClick(c); })
        .Operation("GetPulseGroup", [this] { return GetPulseGroup(); })
        .Operation("EventPanel_LanguageRefresh", [this] { EventPanel_LanguageRefresh(); })
        .Operation("ResourceAmount", [](float v, float change) { return ResourceAmount(v, change); })
        .Operation("MoneyAmount", [](float v, int32_t price) { return MoneyAmount(v, price); });
}

void EventManager::Update(float frameSeconds) {
    const Main& main = Main::Instance();
    // Leaving here freezes the pulses and the buffs alike, so neither runs out while the clock
    // stands still.
    if (main.loading || main.pause || main.gameSpeed == 0.0f) return;
    if (pulseTimer.size() != static_cast<size_t>(NumberOfPulse)) return;
    // Timers run in game time: a frame of 0.02 seconds at speed 2 takes 0.04 off.
    const float dt = frameSeconds * main.gameSpeed;
    int selectPulse = -1;
    for (int i = 0; i < NumberOfPulse; ++i) {
        const size_t k = static_cast<size_t>(i);
        // The highest expired pulse wins; a lower one waits for the next frame or is held back.
        if (pulseTimer[k] > 0.0f)
            pulseTimer[k] -= dt;
        else
            selectPulse = i;
        // Buffs share the pulse index, one for each group, and run down whether or not that pulse
        // has expired.
        if (eventBuffs[k].time > 0.0f) eventBuffs[k].time -= dt;
    }
    // An expired timer is left as it is while an event is open, so its pulse stays due.
    if (selectPulse >= 0 && currentEventNum == -1) EventInvoke(selectPulse);
}

void EventManager::Event_Init(bool reset) {
    if (reset) {
        currentEventNum = -1;
        PulseTimerInit();
        eventBuffs = {};
    } else if (pulseTimer.size() != static_cast<size_t>(NumberOfPulse)) {
        // Buffs that were missing were already restored as zero buffs.
        PulseTimerInit();
    }
    // Comes after the reset above, so a new game closes the panel. If an event is still open in
    // the state, its panel is shown again and the clock stopped.
    if (currentEventNum == -1)
        SetActive(eventPanel, false);
    else
        OpenEventPanel(currentEventNum);
}

void EventManager::PulseTimerInit() {
    // Each timer starts at its full cycle, so no event comes at the very start.
    pulseTimer.assign(pulseCycle.begin(), pulseCycle.end());
}

void EventManager::EventInvoke(int selectPulse) {
    if (selectPulse < 0 || selectPulse >= NumberOfPulse) return;
    if (pulseTimer.size() != static_cast<size_t>(NumberOfPulse)) PulseTimerInit();
    const size_t p = static_cast<size_t>(selectPulse);
    engine::Random& random = Game::Current().random();
    int eventNum = -1;
    // The upper bound is excluded, as the + 1 in the draw below shows, so this gives -3, -2 or -1.
    // On -1 the pulse passes without an event.
    if (random.Range(-3, 0) != -1) {
        const ResearchHelper& research = ResearchHelper::Instance();
        // Draws again when the free research event comes up with nothing left to research. The
        // group holding that event needs at least one other, or the loop would not end.
        do {
            eventNum = random.Range(pulseGroup[p][0], pulseGroup[p][1] + 1);
        } while (eventNum == kFreeResearchEvent && research.GunResearch_AllCompleted());
    }
    // Set before the return below, so a pulse without an event also waits a full cycle for its
    // next try.
    pulseTimer[p] = pulseCycle[p];
    if (eventNum < 0) return;
    // Keeps events apart: another pulse that is due, or nearly so, is put back to MinInterval.
    // This happens only when an event really opens.
    for (size_t i = 0; i < pulseTimer.size(); ++i)
        if (i != p && pulseTimer[i] < MinInterval) pulseTimer[i] = MinInterval;
    OpenEventPanel(eventNum);
}

void EventManager::OpenEventPanel(int eventNum) {
    if (eventNum < 0 || eventNum >= NumberOfEvents) return;
    // Read before the clock is stopped, since EventButtonClick goes back to this speed.
    temp_gameSpeed = Main::Instance().gameSpeed;
    ButtonHelper::Instance().GameSpeedChange(0.0f);
    currentEventNum = eventNum;
    ShowEventTexts();
}

void EventManager::ShowEventTexts() {
    const TextHelper& text = TextHelper::Instance();
    const int e = currentEventNum;
    if (bodyText) bodyText->SetText(Entry(text.String_Event, e));
    const std::string& c1 = Entry(text.String_EventChoice, e);
    const std::string& c2 = Entry(text.String_EventChoice2, e);
    // The number in front appears only when there is a second choice to tell it from. A choice
    // without text keeps its old label, but its button is hidden below.
    if (!c1.empty() && choiceText[0])
        choiceText[0]->SetText((c2.empty() ? "" : "1) ") + c1 + Additional_Info(0));
    if (!c2.empty() && choiceText[1]) choiceText[1]->SetText("2) " + c2 + Additional_Info(1));
    SetActive(choiceButton[0], !c1.empty());
    SetActive(choiceButton[1], !c2.empty());
    SetActive(eventPanel, true);
}

const std::vector<float>* EventManager::ChoiceList(int choiceNum) const {
    if (currentEventNum < 0 || currentEventNum >= NumberOfEvents) return nullptr;
    // Any number other than 1 reads the first choice's list.
    const auto& lists = choiceNum == 1 ? choice_effect2 : choice_effect;
    const size_t e = static_cast<size_t>(currentEventNum);
    return e < lists.size() ? &lists[e] : nullptr;
}

std::string EventManager::EffectPiece(int code, float value, float strength) const {
    const TextHelper& text = TextHelper::Instance();
    if (code >= 0 && code <= 5) {
        const int32_t amount =
            ResourceAmount(value, ProductionManager::Instance().changes[static_cast<size_t>(code)]);
        // to_string writes the minus itself, so only the plus is added. The code also serves as
        // the sprite index.
        return (amount > 0 ? "+" : "") + std::to_string(amount) + "<sprite index=" + std::to_string(code) +
               "> ";
    }
    if (code == kCodeMoney) {
        const int32_t amount = MoneyAmount(value, GoodsManager::Instance().GetAffordablePrice());
        return (amount >= 1 ? "+" : "") + std::to_string(amount) + "<sprite index=6> ";
    }
    if (code == kCodeBuff) {
        std::string piece = Entry(text.String_Content, 35);
        // The value is the buff's duration and the strength a fraction: 60 and 0.2 put 60 at the @
        // and +20% at the #.
        ReplaceFirst(piece, '@', PlainNumber(value));
        const float percent = strength * 100.0f;
        ReplaceFirst(piece, '#', (percent > 0.0f ? "+" : "") + engine::FormatFixed(percent, 0) + "%");
        return piece;
    }
    if (code == kCodeFreeResearch) return Entry(text.String_Content, 34) + " +" + PlainNumber(value);
    if (code == kCodeMaterials) {
        std::string piece;
        // Calls itself with codes 0 to 4, so each material is worked out with its own change
        // factor and written like a single one.
        for (int k = 0; k <= 4; ++k) piece += EffectPiece(k, value, strength);
        return piece;
    }
    return {};
}

std::string EventManager::Additional_Info(int choiceNum) const {
    std::string info = "\n     <size=95%>";
    const std::vector<float>* list = ChoiceList(choiceNum);
    if (!list) return info;
    const std::vector<Effect> effects = Effects(*list);
    for (size_t i = 0; i < effects.size(); ++i) {
        if (i > 0) info += "\n     ";
        info += EffectPiece(effects[i].code, effects[i].value, effects[i].strength);
    }
    return info;
}

// Picks at random one kind of gun research that can still rise, or gives -1 when there is none or
// the levels are not all present. ApplyEffect then skips the research.
int EventManager::FreeResearchKind() const {
    const ResearchHelper& research = ResearchHelper::Instance();
    const auto& levels = research.gunResearchLevel;
    // The draw repeats until it finds a kind below the top; with none there it would never end.
    bool any = levels.size() == static_cast<size_t>(ResearchHelper::NumberOfGunResearch);
    if (any) {
        any = false;
        for (int32_t l : levels) any = any || l <= ResearchHelper::maxGunLevel - 1;
    }
    if (!any) return -1;
    engine::Random& random = Game::Current().random();
    int kind = 0;
    do {
        kind = random.Range(0, ResearchHelper::NumberOfGunResearch);
    } while (levels[static_cast<size_t>(kind)] > ResearchHelper::maxGunLevel - 1);
    return kind;
}

void EventManager::ApplyEffect(int code, float value, float strength) {
    PlayerHelper& ledger = PlayerHelper::Instance();
    if (code >= 0 && code <= 5) {
        const int32_t amount =
            ResourceAmount(value, ProductionManager::Instance().changes[static_cast<size_t>(code)]);
        ledger.SetItem(code, ledger.Item(code) + static_cast<float>(amount));
        ledger.ResourceUIDisplay();
    } else if (code == kCodeMoney) {
        const int32_t amount = MoneyAmount(value, GoodsManager::Instance().GetAffordablePrice());
        ledger.SetMoney(ledger.Money() + static_cast<float>(amount));
        // Only a gain is heard; a loss or an amount of 0 is silent.
        if (amount > 0) SoundHelper::Instance().PlayOnce(kMoneyCue, 1.0f);
        ledger.ResourceUIDisplay();
        JournalHelper::Instance().MoneyInfoSet();
    } else if (code == kCodeBuff) {
        // The group is found from currentEventNum, so effects must be applied while the event is
        // still set.
        const int g = GetPulseGroup();
        if (g < 0) return;
        // A new buff replaces the one its group had; strengths and times do not add up. The
        // table's value becomes the time and its third number the strength.
        eventBuffs[static_cast<size_t>(g)] = Buff{strength, value};
    } else if (code == kCodeFreeResearch) {
        const int kind = FreeResearchKind();
        if (kind >= 0) ResearchHelper::Instance().JustResearchGunParts(kind, engine::Truncate(value));
    } else if (code == kCodeMaterials) {
        for (int k = 0; k <= 4; ++k) {
            const int32_t amount =
                ResourceAmount(value, ProductionManager::Instance().changes[static_cast<size_t>(k)]);
            ledger.SetItem(k, ledger.Item(k) + static_cast<float>(amount));
        }
        // One refresh after all five materials, not one for each.
        ledger.ResourceUIDisplay();
    }
}

void EventManager::EventButtonClick(int choiceNum) {
    // A tap that arrives after the panel closed has no event to answer.
    const std::vector<float>* list = ChoiceList(choiceNum);
    if (!list) return;
    // Applied before currentEventNum is cleared, because a buff looks up its group from it. A
    // choice with an empty list changes nothing and just closes the panel.
    for (const Effect& effect : Effects(*list)) ApplyEffect(effect.code, effect.value, effect.strength);
    currentEventNum = -1;
    SetActive(eventPanel, false);
    ButtonHelper::Instance().GameSpeedChange(temp_gameSpeed);
}

// Ranges are inclusive at both ends, and the first that holds the event is taken. An event outside
// all of them gives -1.
int EventManager::GetPulseGroup() const {
    for (int g = 0; g < NumberOfPulse; ++g)
        if (currentEventNum >= pulseGroup[static_cast<size_t>(g)][0] &&
            currentEventNum <= pulseGroup[static_cast<size_t>(g)][1])
            return g;
    return -1;
}

void EventManager::EventPanel_LanguageRefresh() {
    // Writes the texts only. Going through OpenEventPanel would read the speed again while the
    // clock is stopped, and temp_gameSpeed would be overwritten with 0.
    if (currentEventNum != -1) ShowEventTexts();
}

}  // namespace gunworks
