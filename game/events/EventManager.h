#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/console/Binding.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace gunworks {

// A timed boost (or cut) to the producing buildings: `effect` is added to their output multiplier
// while `time` (game seconds left) is above 0.
struct Buff {
    float effect = 0.0f;
    float time = 0.0f;

    bool operator==(const Buff&) const = default;
};

// The timed events: three pulses that each may offer an event of their own group, the event panel
// with its two choices, and one buff slot per group.
class EventManager : public Manager<EventManager> {
  public:
    static constexpr int NumberOfPulse = 3;
    static constexpr int NumberOfEvents = 20;
    // When an event is shown, every other pulse below this is held back to it (game seconds).
    static constexpr float MinInterval = 120.0f;
    // A resource unit of an effect is worth this many seconds of the resource's current net change.
    static constexpr float resource_modify = 30.0f;
    // A money unit of an effect is this many times the affordable price.
    static constexpr float money_modify = 4.0f;
    static constexpr float MinEvent_Value = 5.0f;
    static constexpr float MaxEvent_Value = 999.0f;
    // The codes of an effect list.
    static constexpr int kCodeMoney = 6;
    static constexpr int kCodeBuff = 7;
    static constexpr int kCodeFreeResearch = 8;
    static constexpr int kCodeMaterials = 9;
    // The event that gives free firearm research; it is not drawn once every kind is complete.
    static constexpr int kFreeResearchEvent = 9;

    void Awake() override;
    void Bind(engine::Binder& b) override;
    // Runs the pulses and the buffs by game time; an expired pulse draws its event.
    void Update(float frameSeconds) override;

    // With `reset` (a new game): no event, full pulse timers, zero buffs. Otherwise (after loading)
    // only what is missing starts over. Either way an event left open is shown again.
    void Event_Init(bool reset);
    void PulseTimerInit();
    // Fires pulse `selectPulse`: two times in three it draws an event of the pulse's group.
    void EventInvoke(int selectPulse);
    void OpenEventPanel(int eventNum);
    // The effect summary appended to a choice's label (0 first, 1 second).
    std::string Additional_Info(int choiceNum) const;
    // Applies the choice (0 first, 1 second) of the event on screen and gives the clock back.
    void EventButtonClick(int choiceNum);
    // The group whose range holds `currentEventNum`, or -1.
    int GetPulseGroup() const;
    void EventPanel_LanguageRefresh();

    // One effect of a list: the code at its position, the value after it, a buff's strength after that.
    struct Effect {
        int code = 0;
        float value = 0.0f;
        float strength = 0.0f;
    };
    // The one or two effects of a choice's list: the first at 0, a second at 2 when the list holds
    // four numbers or more. Numbers past these are not read.
    static std::vector<Effect> Effects(const std::vector<float>& list);
    // A resource effect's amount: `value` x `change` (the resource's net change per second) x 30,
    // truncated, then held to 5..999 in size with the sign of `value`.
    static int32_t ResourceAmount(float value, float change);
    // A money effect's amount: `value` x the affordable price x 4, truncated; no limits.
    static int32_t MoneyAmount(float value, int32_t affordablePrice);

    engine::Label* bodyText = nullptr;
    std::array<engine::Label*, 2> choiceText{};
    engine::Node* eventPanel = nullptr;
    int32_t currentEventNum = -1;
    // First and last event of each pulse's group, inclusive. Fixed; a field so the console shows it.
    std::array<std::array<int32_t, 2>, NumberOfPulse> pulseGroup{{{0, 7}, {8, 13}, {14, 19}}};
    // Full period of each pulse in game seconds. Fixed, like pulseGroup.
    std::array<float, NumberOfPulse> pulseCycle{240.0f, 360.0f, 480.0f};
    // The effect lists of the first and second choice of every event, as the Event table gives them.
    std::vector<std::vector<float>> choice_effect;
    std::vector<std::vector<float>> choice_effect2;
    std::array<Buff, NumberOfPulse> eventBuffs{};
    // Seconds left until each pulse fires; empty until the timers start (a game file without them).
    std::vector<float> pulseTimer;
    float temp_gameSpeed = 0.0f;
    // The two choice buttons, hidden when their choice has no text.
    std::array<engine::Node*, 2> choiceButton{};

  private:
    // Steps 2 to 6 of showing an event: its texts, the choices that have text, the panel.
    void ShowEventTexts();
    const std::vector<float>* ChoiceList(int choiceNum) const;
    std::string EffectPiece(int code, float value, float strength) const;
    void ApplyEffect(int code, float value, float strength);
    // A firearm research kind below its top level, drawn uniformly; -1 when there is none.
    int FreeResearchKind() const;
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::Buff> {
    static void Describe(RecordSchema<gunworks::Buff>& s) {
        s.Field("effect", &gunworks::Buff::effect).Field("time", &gunworks::Buff::time);
    }
};
