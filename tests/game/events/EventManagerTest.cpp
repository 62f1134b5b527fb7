#include <gtest/gtest.h>

#include <set>

#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "game/buildings/ProductionManager.h"
#include "game/data/TextHelper.h"
#include "game/events/EventManager.h"
#include "game/events/EventSave.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/market/GoodsManager.h"
#include "game/research/ResearchHelper.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/SettingHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

using Effect = EventManager::Effect;

// The amount of a resource effect: v x net change x 30, truncated, then at least 5 and at most 999 in
// size, the sign always v's.
TEST(EventAmounts, ResourceAmountClampsWithTheValuesSign) {
    struct Case {
        float value, change;
        int32_t amount;
    } cases[] = {
        {1.0f, 0.1f, 5},       // 3 before the clamp
        {-1.0f, 0.1f, -5},     //
        {1.0f, -100.0f, 999},  // -3000: the clamp takes v's sign
        {1.0f, -0.1f, 5},      //
        {-1.0f, -100.0f, -999}, {2.0f, 1.5f, 90}, {-3.0f, 2.0f, -180}, {1.0f, 1.19f, 35},  // 35.7 truncated
        {-1.0f, 1.19f, -35},                                                               // toward zero
        {0.0f, 5.0f, 5},     // 0 is not negative
        {1.0f, 33.3f, 999},  // 999 is the top
        {3.0f, 11.1f, 999},  // 999.0 after float rounding stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventManager::ResourceAmount(c.value, c.change), c.amount) << c.value << " x " << c.change;
}

TEST(EventAmounts, MoneyAmountIsNotClamped) {
    struct Case {
        float value;
        int32_t price, amount;
    } cases[] = {{1.5f, 30, 180}, {-0.25f, 30, -30}, {-1.0f, 0, 0},
                 {0.3f, 7, 8},    {-0.3f, 7, -8},    {100.0f, 1000, 400000}};
    for (const Case& c : cases) EXPECT_EQ(EventManager::MoneyAmount(c.value, c.price), c.amount) << c.value;
}

// A list holds one effect at 0, a second at 2 from four numbers on; a buff takes its strength one past
// its value, and numbers past the read positions are left alone.
TEST(EventAmounts, EffectListLayout) {
    struct Case {
        std::vector<float> list;
        std::vector<Effect> effects;
    } cases[] = {
        {{}, {}},
        {{6.0f}, {}},
        {{6.0f, 1.5f}, {{6, 1.5f, 0.0f}}},
        {{7.0f, 60.0f, -0.25f}, {{7, 60.0f, -0.25f}}},
        {{4.0f, 2.0f, 6.0f, -0.25f}, {{4, 2.0f, 6.0f}, {6, -0.25f, 0.0f}}},
        {{6.0f, -0.5f, 7.0f, 120.0f, 0.1f}, {{6, -0.5f, 7.0f}, {7, 120.0f, 0.1f}}},
        {{2.9f, 1.0f}, {{2, 1.0f, 0.0f}}},  // the code is truncated
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {{0, 1.0f, 2.0f}, {2, 3.0f, 4.0f}}},
    };
    for (const Case& c : cases) {
        const auto got = EventManager::Effects(c.list);
        ASSERT_EQ(got.size(), c.effects.size()) << c.list.size() << " numbers";
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].code, c.effects[i].code);
            EXPECT_EQ(got[i].value, c.effects[i].value);
            EXPECT_EQ(got[i].strength, c.effects[i].strength);
        }
    }
}

class EventManagerTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
    }
    EventManager& E() { return EventManager::Instance(); }
    PlayerHelper& Ledger() { return PlayerHelper::Instance(); }
    float Speed() { return Main::Instance().gameSpeed; }
    // Fires pulse p until it shows an event (two times in three), answering nothing.
    int InvokeUntilEvent(int p) {
        for (int tries = 0; tries < 200 && E().currentEventNum == -1; ++tries) E().EventInvoke(p);
        return E().currentEventNum;
    }
    void Answer(int choice) { Tap(*E().choiceButton[static_cast<size_t>(choice)]); }
};

TEST_F(EventManagerTest, NewGameStartsWithFullTimersNoBuffsAndNoEvent) {
    EXPECT_EQ(E().pulseTimer, (std::vector<float>{240.0f, 360.0f, 480.0f}));
    EXPECT_EQ(E().currentEventNum, -1);
    for (const Buff& b : E().eventBuffs) EXPECT_EQ(b, Buff{});
    EXPECT_FALSE(E().eventPanel->ActiveInHierarchy());
    // The shipped table fills every list: one or two effects per choice.
    ASSERT_EQ(E().choice_effect.size(), 20u);
    for (const auto& list : E().choice_effect) EXPECT_FALSE(EventManager::Effects(list).empty());
}

// A pulse with no event restarts at its full period and leaves the others alone; one with an event
// holds every other pulse below 120 back to 120, stops the clock and shows an event of its group.
TEST_F(EventManagerTest, PulseDrawsFromItsGroupTwoTimesInThree) {
    int none = 0, shown = 0;
    std::set<int> drawn[3];
    for (int i = 0; i < 600; ++i) {
        const int p = i % 3;
        E().pulseTimer = {30.0f, 200.0f, 0.0f};
        E().pulseTimer[static_cast<size_t>(p)] = -0.5f;
        const std::vector<float> before = E().pulseTimer;
        ButtonHelper::Instance().GameSpeedChange(2.0f);
        E().EventInvoke(p);
        EXPECT_EQ(E().pulseTimer[static_cast<size_t>(p)], E().pulseCycle[static_cast<size_t>(p)]);
        if (E().currentEventNum == -1) {
            ++none;
            for (int k = 0; k < 3; ++k) {
                if (k != p) {
                    EXPECT_EQ(E().pulseTimer[static_cast<size_t>(k)], before[static_cast<size_t>(k)]);
                }
            }
            EXPECT_EQ(Speed(), 2.0f);
            continue;
        }
        ++shown;
        const int e = E().currentEventNum;
        EXPECT_GE(e, E().pulseGroup[static_cast<size_t>(p)][0]);
        EXPECT_LE(e, E().pulseGroup[static_cast<size_t>(p)][1]);
        drawn[p].insert(e);
        for (int k = 0; k < 3; ++k) {
            if (k != p) {
                EXPECT_EQ(E().pulseTimer[static_cast<size_t>(k)],
                          std::max(before[static_cast<size_t>(k)], 120.0f));
            }
        }
        EXPECT_EQ(Speed(), 0.0f);
        EXPECT_TRUE(E().eventPanel->ActiveInHierarchy());
        Answer(1);
        EXPECT_EQ(Speed(), 2.0f);
        EXPECT_EQ(E().currentEventNum, -1);
        Ledger().SetMoney(1.0e6f);  // no answer may end the game here
    }
    EXPECT_GT(none, 140);   // about 200
    EXPECT_GT(shown, 340);  // about 400
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(drawn[p].size(), static_cast<size_t>(E().pulseGroup[p][1] - E().pulseGroup[p][0] + 1));
}

// Two pulses expiring in one frame: the higher one fires. With an event the lower one is held back to
// 120 seconds; without, it fires on the next frame.
TEST_F(EventManagerTest, TwoPulsesExpiringTogetherTheHigherWins) {
    bool sawEvent = false, sawNone = false;
    for (int round = 0; round < 40 && !(sawEvent && sawNone); ++round) {
        E().currentEventNum = -1;
        E().eventPanel->SetActive(false);
        ButtonHelper::Instance().GameSpeedChange(1.0f);
        E().pulseTimer = {0.0f, 50.0f, 0.0f};
        RunFrames(1);
        if (E().currentEventNum >= 0) {
            sawEvent = true;
            EXPECT_GE(E().currentEventNum, 14);
            EXPECT_EQ(E().pulseTimer, (std::vector<float>{120.0f, 120.0f, 480.0f}));
            Answer(0);
            Ledger().SetMoney(1.0e6f);
        } else {
            sawNone = true;
            EXPECT_EQ(E().pulseTimer[0], 0.0f);
            EXPECT_EQ(E().pulseTimer[2], 480.0f);
            RunFrames(1);  // pulse 0's turn
            EXPECT_TRUE(E().pulseTimer[0] == 240.0f || E().pulseTimer[0] == 120.0f) << E().pulseTimer[0];
            if (E().currentEventNum >= 0) {
                EXPECT_LE(E().currentEventNum, 7);
                Answer(0);
                Ledger().SetMoney(1.0e6f);
            }
        }
    }
    EXPECT_TRUE(sawEvent);
    EXPECT_TRUE(sawNone);
}

// The pulses and buffs run on game time only: not at speed 0, not paused, twice as fast at speed 2.
TEST_F(EventManagerTest, TimersRunOnGameTime) {
    E().eventBuffs[1] = {0.2f, 10.0f};
    ButtonHelper::Instance().GameSpeedChange(0.0f);
    RunSeconds(2.0f);
    EXPECT_EQ(E().pulseTimer[0], 240.0f);
    EXPECT_EQ(E().eventBuffs[1].time, 10.0f);
    ButtonHelper::Instance().GameSpeedChange(2.0f);
    RunSeconds(2.0f);
    EXPECT_NEAR(E().pulseTimer[0], 236.0f, 0.05f);
    EXPECT_NEAR(E().eventBuffs[1].time, 6.0f, 0.05f);
    Main::Instance().pause = true;
    RunSeconds(1.0f);
    EXPECT_NEAR(E().pulseTimer[0], 236.0f, 0.05f);
    Main::Instance().pause = false;
    RunSeconds(4.0f);
    EXPECT_LE(E().eventBuffs[1].time, 0.0f);  // it stops below 0
    EXPECT_GT(E().eventBuffs[1].time, -0.1f);
    EXPECT_NEAR(E().pulseTimer[0], 228.0f, 0.05f);
}

// Applying a choice: each effect kind lands where it belongs, with its clamps, its sound and the
// buff in the event's own group's slot only.
TEST_F(EventManagerTest, ChoicesApplyTheirEffects) {
    auto& changes = ProductionManager::Instance().changes;
    const int32_t price = GoodsManager::Instance().GetAffordablePrice();
    struct Case {
        int event;
        std::vector<float> list;
        PlayerHelper::Changes change;
        std::array<float, 7> expectDelta;  // stocks 0..5 and money
        bool moneyCue;
    } cases[] = {
        {0, {2, 1}, {0, 0, 0.1f, 0, 0, 0, 0}, {0, 0, 5, 0, 0, 0, 0}, false},
        {0, {2, -1}, {0, 0, 0.1f, 0, 0, 0, 0}, {0, 0, -5, 0, 0, 0, 0}, false},
        {0, {4, 1}, {0, 0, 0, 0, -100, 0, 0}, {0, 0, 0, 0, 999, 0, 0}, false},
        {0, {5, 2, 6, 1.5f}, {0, 0, 0, 0, 0, 1.5f, 0}, {0, 0, 0, 0, 0, 90, 1.5f * 4 * price}, true},
        {0, {6, -0.25f}, {}, {0, 0, 0, 0, 0, 0, -1.0f * price}, false},
        {0, {9, 2}, {1, 2, 0.1f, -1, 3, 7, 0}, {60, 120, 6, -60, 180, 0, 0}, false},
        {0, {10, 2, 11, 3}, {1, 1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        for (int r = 0; r < 6; ++r) Ledger().SetItem(r, 500.0f);
        Ledger().SetMoney(5000.0f);
        changes = c.change;
        E().choice_effect[static_cast<size_t>(c.event)] = c.list;
        E().OpenEventPanel(c.event);
        g.TakeCues();
        Answer(0);
        std::array<float, 7> delta{};
        for (int r = 0; r < 6; ++r) delta[static_cast<size_t>(r)] = Ledger().Item(r) - 500.0f;
        delta[6] = Ledger().Money() - 5000.0f;
        EXPECT_EQ(delta, c.expectDelta) << "list starting " << c.list[0] << "," << c.list[1];
        bool cue = false;
        for (const auto& played : g.TakeCues()) cue = cue || played.cue == 7;
        EXPECT_EQ(cue, c.moneyCue) << c.list[0];
    }
    // A stock never goes below 0.
    Ledger().SetItem(0, 3.0f);
    changes = {};
    E().choice_effect[0] = {0, -1};
    E().OpenEventPanel(0);
    Answer(0);
    EXPECT_EQ(Ledger().Stone(), 0.0f);
}

TEST_F(EventManagerTest, BuffGoesToItsGroupsSlotOnly) {
    E().eventBuffs = {Buff{0.1f, 50.0f}, Buff{-0.3f, 20.0f}, Buff{0.3f, 200.0f}};
    E().choice_effect2[10] = {7, 150, 0.2f};
    E().OpenEventPanel(10);
    Answer(1);
    EXPECT_EQ(E().eventBuffs[0], (Buff{0.1f, 50.0f}));
    EXPECT_EQ(E().eventBuffs[1], (Buff{0.2f, 150.0f}));
    EXPECT_EQ(E().eventBuffs[2], (Buff{0.3f, 200.0f}));
    // A buff in second place takes the strength after its value.
    E().choice_effect[16] = {6, 0.0f, 7, 90, -0.15f};
    E().OpenEventPanel(16);
    Answer(0);
    EXPECT_EQ(E().eventBuffs[2], (Buff{-0.15f, 90.0f}));
}

// Free research raises a kind below its top level; with none left it does nothing (the draw would
// never end), and event 9 is not drawn once every kind is complete.
TEST_F(EventManagerTest, FreeResearchOnlyWhereAKindIsBelowItsTop) {
    auto& levels = ResearchHelper::Instance().gunResearchLevel;
    levels.assign(10, 10);
    levels[6] = 8;
    E().choice_effect[9] = {8, 1};
    E().OpenEventPanel(9);
    Answer(0);
    EXPECT_EQ(levels[6], 9);
    E().OpenEventPanel(9);
    Answer(0);
    EXPECT_EQ(levels[6], 10);
    E().OpenEventPanel(9);
    Answer(0);
    EXPECT_EQ(levels, std::vector<int32_t>(10, 10));
    EXPECT_EQ(E().currentEventNum, -1);

    for (int i = 0; i < 300; ++i) {
        const int e = InvokeUntilEvent(1);
        EXPECT_NE(e, 9);
        E().currentEventNum = -1;
    }
}

// The labels: "1) " only when a second choice exists, each followed by its effect summary; a choice
// with no text is hidden.
TEST_F(EventManagerTest, PanelTextsAndSummaries) {
    TextHelper& text = TextHelper::Instance();
    const int32_t price = GoodsManager::Instance().GetAffordablePrice();
    E().choice_effect[10] = {6, -0.5f, 7, 150, 0.2f};
    E().choice_effect2[10] = {5, 2};
    ProductionManager::Instance().changes = {0, 0, 0, 0, 0, 0.15f, 0};
    E().OpenEventPanel(10);
    EXPECT_EQ(E().bodyText->Text(), text.String_Event[10]);
    const std::string buff = "Output +20% for 150s";
    ASSERT_EQ(text.String_Content[35], "Output # for @s");
    EXPECT_EQ(E().choiceText[0]->Text(), "1) " + text.String_EventChoice[10] + "\n     <size=95%>" +
                                             std::to_string(-2 * price) + "<sprite index=6> \n     " + buff);
    EXPECT_EQ(E().choiceText[1]->Text(),
              "2) " + text.String_EventChoice2[10] + "\n     <size=95%>+9<sprite index=5> ");

    E().choice_effect[9] = {8, 1};
    E().choice_effect2[9] = {9, -1, 7, 60, -0.1f};
    E().OpenEventPanel(9);
    EXPECT_EQ(E().Additional_Info(0), "\n     <size=95%>Free firearm research +1");
    EXPECT_EQ(E().Additional_Info(1),
              "\n     <size=95%>-5<sprite index=0> -5<sprite index=1> -5<sprite index=2> -5<sprite index=3> "
              "-5<sprite index=4> \n     Output -10% for 60s");
    E().currentEventNum = -1;

    text.String_EventChoice2[3].clear();
    E().OpenEventPanel(3);
    EXPECT_EQ(E().choiceText[0]->Text().rfind(text.String_EventChoice[3], 0), 0u)
        << E().choiceText[0]->Text();
    EXPECT_TRUE(E().choiceButton[0]->ActiveInHierarchy());
    EXPECT_FALSE(E().choiceButton[1]->ActiveInHierarchy());
}

// A language change while an event shows renders it again; the answer still restores the speed found
// before the event.
TEST_F(EventManagerTest, LanguageChangeRedrawsTheOpenEvent) {
    ButtonHelper::Instance().GameSpeedChange(2.0f);
    E().OpenEventPanel(5);
    const std::string english = E().bodyText->Text();
    SettingHelper::Instance().SetLanguage(0);
    EXPECT_NE(E().bodyText->Text(), english);
    EXPECT_EQ(E().bodyText->Text(), TextHelper::Instance().String_Event[5]);
    EXPECT_EQ(E().choiceText[0]->Text().rfind("1) " + TextHelper::Instance().String_EventChoice[5], 0), 0u);
    EXPECT_EQ(Speed(), 0.0f);
    Answer(1);
    EXPECT_EQ(Speed(), 2.0f);
}

// What the game file holds comes back; what it cannot trust starts over instead.
TEST_F(EventManagerTest, SaveShareRoundTripAndDistrust) {
    E().pulseTimer = {12.5f, 0.25f, 300.0f};
    E().eventBuffs = {Buff{0.1f, 5.0f}, Buff{}, Buff{-0.3f, 1.0f}};
    E().OpenEventPanel(12);
    EventSave saved;
    Capture(saved);
    E().Event_Init(true);
    Restore(saved);
    EventSave again;
    Capture(again);
    EXPECT_EQ(again, saved);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        EventSave in;
        int32_t event;
        bool timersKept, buffsKept;
    } cases[] = {
        {{20, std::vector<Buff>(3), std::vector<float>{1, 2, 3}}, -1, true, true},
        {{-7, std::vector<Buff>(2), std::vector<float>{1, 2}}, -1, false, false},
        {{4, std::nullopt, std::nullopt}, 4, false, false},
        {{0, std::vector<Buff>{{nan, 1}, {}, {}}, std::vector<float>{1, nan, 3}}, 0, false, false},
    };
    for (const Case& c : cases) {
        Restore(c.in);
        EXPECT_EQ(E().currentEventNum, c.event);
        EXPECT_EQ(E().pulseTimer.size(), c.timersKept ? 3u : 0u);
        if (!c.buffsKept) {
            for (const Buff& b : E().eventBuffs) EXPECT_EQ(b, Buff{});
        }
        // The end of loading fills what is missing and shows an event left open.
        E().Event_Init(false);
        EXPECT_EQ(E().pulseTimer.size(), 3u);
        EXPECT_EQ(E().eventPanel->ActiveInHierarchy(), c.event >= 0);
        if (!c.timersKept) {
            EXPECT_EQ(E().pulseTimer, (std::vector<float>{240, 360, 480}));
        }
    }
}

}  // namespace
}  // namespace gunworks::testing
