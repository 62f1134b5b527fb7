#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/text/FontMetrics.h"
#include "engine/text/RichText.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TextInput.h"
#include "game/data/TextHelper.h"
#include "game/dialogue/Talker.h"
#include "game/events/EventManager.h"
#include "game/help/HelpBubbleHelper.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/policies/PolicyManager.h"
#include "game/rivals/RivalHelper.h"
#include "game/saves/AutosaveHelper.h"
#include "game/stats/StatsHelper.h"
#include "game/ui/AlarmHelper.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/NoticeHistory.h"
#include "game/ui/SettingHelper.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks::testing {
namespace {

// Every shown label whose text, laid out with the real font, runs past its own rect: that text is
// cut off or spills over its neighbours.
std::vector<std::string> SpilledTexts(const engine::Node& root) {
    std::vector<std::string> out;
    std::function<void(const engine::Node&, const std::string&)> walk = [&](const engine::Node& n,
                                                                            const std::string& path) {
        if (!n.ActiveSelf()) return;
        if (const auto* l = n.Get<engine::Label>(); l && !l->Text().empty()) {
            const engine::Rect r = n.ScreenRect();
            // A trailing line break (the notice strip ends every line with one) shows nothing.
            std::string_view text = l->Text();
            while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
            // A label that shrinks its text to fit is judged at the size it shrank to.
            const engine::Vec2 size =
                l->FitScale() < 1.0f
                    ? l->Layout().size
                    : engine::LayoutText(text, l->Style(), {r.w, r.h}, engine::DefaultFontMetrics()).size;
            // Half a pixel of slack for rounding, and a line's descent below a tight box.
            if (size.x > r.w + 1.0f || size.y > r.h + 2.0f)
                out.push_back(path + " [" + std::to_string(static_cast<int>(size.x)) + "x" +
                              std::to_string(static_cast<int>(size.y)) + " in " +
                              std::to_string(static_cast<int>(r.w)) + "x" +
                              std::to_string(static_cast<int>(r.h)) + "] \"" + l->Text().substr(0, 60) +
                              "\"");
        }
        for (const auto& c : n.Children()) walk(*c, path + "/" + c->name);
    };
    walk(root, "");
    return out;
}

struct Screen {
    const char* name;
    std::function<void(HeadlessGame&)> show;
};

void InGame(HeadlessGame& g) {
    g.StartNewGame();
    g.RunFrames(2);
    // An order with the rivals' goods on the market.
    MarketManager::Instance().timer_Order = MarketManager::OrderCycle_First - 0.05f;
    g.RunSeconds(31.0f);
}

const Screen kScreens[] = {
    {"main menu", [](HeadlessGame&) {}},
    {"settings", [](HeadlessGame&) { ButtonHelper::Instance().OptionShow(1); }},
    {"records",
     [](HeadlessGame&) {
         JournalHelper& j = JournalHelper::Instance();
         j.RecordNew("Acme Arms", 0, 5, 123456, true, engine::LocalDateTime{2024, 12, 31, 23, 59, 0}, 1,
                     3725.0f);
         j.RecordNew("가나다라마바사아자차카타파하 총기", 1, 2, 7, false,
                     engine::LocalDateTime{2025, 1, 2, 3, 4, 0}, 2, 360000.0f);
         ButtonHelper::Instance().RecordPanelShow(true);
     }},
    {"new game", [](HeadlessGame&) { ButtonHelper::Instance().NewGamePanelShow(true); }},
    {"new game, second game with a start refused",
     [](HeadlessGame& g) {
         // The tutorial choice of a second game, and the prompt of a start with no name.
         JournalHelper::Instance().game_start_num = 1;
         ButtonHelper::Instance().NewGamePanelShow(true);
         NewGameSetting::Instance().corporationName_Input->Set("");
         NewGameSetting::Instance().GameStartPopUp();
         g.RunFrames(1);
         EXPECT_TRUE(NewGameSetting::Instance().EnterYourName->ActiveInHierarchy());
     }},
    {"new game, replacing a game",
     [](HeadlessGame& g) {
         g.StartNewGame();
         g.RunFrames(2);
         ButtonHelper::Instance().MainMenuExit(false);
         ButtonHelper::Instance().NewGamePanelShow(true);
         NewGameSetting::Instance().corporationName_Input->Set("한빛 총기");
         NewGameSetting::Instance().GameStartPopUp();
         g.RunFrames(1);
         EXPECT_TRUE(NewGameSetting::Instance().newgamePopUp->ActiveInHierarchy());
     }},
    {"autosaves",
     [](HeadlessGame& g) {
         // Three autosaves of a company with a long name and a lot of money, the newest in play (each
         // save keeps the file it replaces, so the fourth save makes the third autosave).
         g.StartNewGame();
         PlayerHelper::Instance().nameString = "가나다라마바사아자차카타파하 총기";
         for (float t : {100.0f, 3700.0f, 363600.0f, 400000.0f}) {
             JournalHelper::Instance().playtime = t;
             PlayerHelper::Instance().SetMoney(987654321.0f);
             Main::Instance().SaveData();
         }
         ButtonHelper::Instance().MainMenuExit(false);
         AutosaveHelper::Instance().restoredSlot = 0;
         AutosaveHelper::Instance().PanelShow();
         EXPECT_EQ(AutosaveHelper::Instance().lines.size(), 3u);
     }},
    {"map", [](HeadlessGame& g) { InGame(g); }},
    {"production research",
     [](HeadlessGame& g) {
         InGame(g);
         ButtonHelper::Instance().ShowPanel(1);
         ButtonHelper::Instance().ResearchPanelShow(0);
     }},
    {"firearm research",
     [](HeadlessGame& g) {
         InGame(g);
         ButtonHelper::Instance().ShowPanel(1);
         ButtonHelper::Instance().ResearchPanelShow(1);
     }},
    {"market",
     [](HeadlessGame& g) {
         InGame(g);
         ButtonHelper::Instance().ShowPanel(2);
     }},
    {"market, own goods' detail",
     [](HeadlessGame& g) {
         InGame(g);
         GoodsManager& goods = GoodsManager::Instance();
         goods.CreateGoods(MakingHelper::Instance().totalGunInfo, 999, 20, PlayerHelper::Instance().PlayerNum,
                           false, -1);
         ButtonHelper::Instance().ShowPanel(2);
         g.RunFrames(1);
         goods.GoodsButton_Click(&goods.Entities().back()->node());
         EXPECT_TRUE(goods.priceSetOBJ->ActiveInHierarchy());
     }},
    {"market, calling a client",
     [](HeadlessGame& g) {
         g.StartNewGame();
         g.RunFrames(2);
         MarketManager& market = MarketManager::Instance();
         market.market_time_stack = MarketManager::CallMarketOrders;
         market.timer_Order = MarketManager::CallMarketWait + 1.0f;
         ButtonHelper::Instance().ShowPanel(2);
         g.RunFrames(2);
         EXPECT_TRUE(market.requestingMarketButton->node().ActiveInHierarchy());
     }},
    {"market, rivals",
     [](HeadlessGame& g) {
         InGame(g);
         ButtonHelper::Instance().ShowPanel(2);
         RivalHelper::Instance().RivalListShow(true);
     }},
    {"gun making",
     [](HeadlessGame& g) {
         InGame(g);
         ButtonHelper::Instance().ShowPanel(3);
     }},
    // The automatic design's report over the manufacture controls, and the receivers with a grade
    // chosen, whose stat changes stand under the grade on a narrow page.
    {"gun making report",
     [](HeadlessGame& g) {
         InGame(g);
         ButtonHelper::Instance().ShowPanel(3);
         MakingHelper::Instance().receiverDetail[1]->value_changer->Set(2.0f);
         Order& order = MarketManager::Instance().currentOrder;
         if (!order.requirement.empty()) order.requirement[0] = 100000.0f;
         MakingHelper::Instance().AutoWeaponMake();
     }},
    {"journal",
     [](HeadlessGame& g) {
         InGame(g);
         ButtonHelper::Instance().ShowPanel(4);
     }},
    {"journal objective",
     [](HeadlessGame& g) {
         InGame(g);
         ButtonHelper::Instance().ShowPanel(4);
         ButtonHelper::Instance().JournalPanelShow(1);
     }},
    {"journal statistics",
     [](HeadlessGame& g) {
         InGame(g);
         // Sales on the record, and every series with the company and its rivals.
         StatsHelper::Instance().CountSale(PlayerHelper::Instance().PlayerNum, 40);
         for (const auto& r : RivalHelper::Instance().rivals)
             StatsHelper::Instance().CountSale(r->AI_Num, 25);
         g.RunSeconds(2.0f);
         ButtonHelper::Instance().ShowPanel(4);
         ButtonHelper::Instance().JournalPanelShow(2);
         for (int32_t s = 0; s < StatsHelper::kSeriesCount; ++s) {
             StatsHelper::Instance().SelectSeries(s);
             g.RunFrames(1);
             for (const std::string& spilled : SpilledTexts(g.scene.Root()))
                 ADD_FAILURE() << "series " << s << ": " << spilled;
         }
         StatsHelper::Instance().SelectSeries(StatsHelper::kMoney);
     }},
    {"journal statistics, no figures yet",
     [](HeadlessGame& g) {
         g.StartNewGame();
         g.RunFrames(2);
         ButtonHelper::Instance().ShowPanel(4);
         ButtonHelper::Instance().JournalPanelShow(2);
     }},
    {"policies",
     [](HeadlessGame& g) {
         InGame(g);
         ButtonHelper::Instance().ShowPanel(5);
     }},
    // Every policy's text in a slot, four at a time (a narrow page's slots are the smallest).
    {"policies, every policy in a slot",
     [](HeadlessGame& g) {
         InGame(g);
         ButtonHelper::Instance().ShowPanel(5);
         PolicyManager& board = PolicyManager::Instance();
         const int32_t cards = static_cast<int32_t>(board.policyObjects.size());
         for (int32_t first = 1; first <= cards; first += PolicyManager::NumberOfSlots) {
             for (int32_t i = 0; i < PolicyManager::NumberOfSlots; ++i)
                 board.policyNumbers[static_cast<size_t>(i)] = std::min(first + i, cards);
             board.PolicySlotSet(true);
             g.RunFrames(1);
             for (const std::string& s : SpilledTexts(g.scene.Root()))
                 ADD_FAILURE() << "policies from " << first << ": " << s;
         }
     }},
    {"in-game menu",
     [](HeadlessGame& g) {
         InGame(g);
         ButtonHelper::Instance().ShowPanel(6);
     }},
    {"in-game settings",
     [](HeadlessGame& g) {
         InGame(g);
         ButtonHelper::Instance().ShowPanel(6);
         ButtonHelper::Instance().OptionShow(0);
     }},
    {"event",
     [](HeadlessGame& g) {
         InGame(g);
         for (int e = 0; e < 20; ++e) {
             EventManager::Instance().OpenEventPanel(e);
             g.RunFrames(1);
             for (const std::string& s : SpilledTexts(g.scene.Root()))
                 ADD_FAILURE() << "event " << e << ": " << s;
             EventManager::Instance().EventButtonClick(0);
         }
     }},
    {"opening scene",
     [](HeadlessGame& g) {
         g.withTutorial = true;
         g.StartNewGame();
         g.RunSeconds(3.0f);
     }},
    {"opening letter",
     [](HeadlessGame& g) {
         g.withTutorial = true;
         g.StartNewGame();
         g.RunSeconds(3.0f);
         JournalHelper::Instance().FirstEventCutScene_MailOpen();
     }},
    {"ending letter",
     [](HeadlessGame& g) {
         // Past the fade, the backdrop and the whole letter typed out, the next button shown.
         JournalHelper::Instance().EndingCutScene_Show();
         g.RunSeconds(16.0f);
         EXPECT_TRUE(JournalHelper::Instance().showObjects_ending[3]->ActiveInHierarchy());
     }},
    {"closing image",
     [](HeadlessGame& g) {
         JournalHelper::Instance().EndingCutScene_Show();
         g.RunSeconds(16.0f);
         JournalHelper::Instance().EndingNextClick();
         g.RunSeconds(0.5f);
         EXPECT_TRUE(JournalHelper::Instance().showObjects_ending[4]->ActiveInHierarchy());
     }},
    {"dialogue",
     [](HeadlessGame& g) {
         InGame(g);
         Talker::Instance().DialogueStart(18.0f, false);
         g.RunSeconds(5.0f);
     }},
    {"notices",
     [](HeadlessGame& g) {
         InGame(g);
         AlarmHelper::Instance().NoticeCreate(
             "A notice of some length that says what happened in the company");
     }},
    {"notice history, empty",
     [](HeadlessGame& g) {
         g.StartNewGame();
         g.RunFrames(2);
         NoticeHistory::Instance().Clear();
         NoticeHistory::Instance().Show(true);
     }},
    {"notice history",
     [](HeadlessGame& g) {
         InGame(g);
         // The longest notices of the game's text (the two of a save that failed), a sum on a second
         // line, and the can-win notice, among the order's.
         AlarmHelper& alarm = AlarmHelper::Instance();
         alarm.NoticeCreate(NoticeLine::FromEntry(52), AlarmHelper::kPopUpNone, AlarmHelper::kFromMenu);
         alarm.NoticeCreate(NoticeLine::FromEntry(53), AlarmHelper::kPopUpNone, AlarmHelper::kFromMenu);
         alarm.NoticeCreate(NoticeLine::FromEntry(24, "1200", "\n<sprite index=6> +4800000"),
                            AlarmHelper::kPopUpNone, AlarmHelper::kFromMarket);
         alarm.NoticeCreate(NoticeLine::FromEntry(50), AlarmHelper::kPopUpJournal, AlarmHelper::kFromJournal);
         NoticeHistory::Instance().Show(true);
     }},
    {"help bubbles",
     [](HeadlessGame& g) {
         InGame(g);
         // The panel (and research page) each kind's cards stand on, and the kind's first and last index.
         struct Kind {
             int panel, page;
             HelpCard kind;
             int first, last;
         };
         const Kind kinds[] = {{0, -1, HelpCard::Building, 0, 7},   {1, 0, HelpCard::Research, 0, 35},
                               {1, 1, HelpCard::GunResearch, 0, 9}, {3, -1, HelpCard::Part, 0, 39},
                               {5, -1, HelpCard::Policy, 1, 16},    {5, -1, HelpCard::PolicySlot, 0, 0}};
         HelpBubbleHelper& help = HelpBubbleHelper::Instance();
         for (const Kind& k : kinds) {
             // A slot explains the policy it holds (whose card then leaves the list).
             if (k.kind == HelpCard::PolicySlot) {
                 PolicyManager::Instance().policyNumbers[0] = 1;
                 PolicyManager::Instance().PolicySlotSet(true);
             }
             ButtonHelper::Instance().ShowPanel(k.panel);
             if (k.page >= 0) ButtonHelper::Instance().ResearchPanelShow(k.page);
             g.RunSeconds(1.0f);
             for (int i = k.first; i <= k.last; ++i) {
                 // The design panel shows one part type's rows at a time.
                 if (k.kind == HelpCard::Part)
                     MakingHelper::Instance().DropDownChange(MakingHelper::PartTypeOf(i));
                 const std::string card =
                     "help " + std::to_string(static_cast<int>(k.kind)) + " " + std::to_string(i);
                 if (!help.ShowHelp(static_cast<int>(k.kind), i)) {
                     ADD_FAILURE() << card << " opens no bubble";
                     continue;
                 }
                 g.RunFrames(1);
                 for (const std::string& spilled : SpilledTexts(g.scene.Root()))
                     ADD_FAILURE() << card << ": " << spilled;
                 // The canvas the panel is laid out on.
                 const engine::Vec2 canvas = g.scene.CanvasSize();
                 const engine::Rect r = help.bubble->ScreenRect();
                 EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.w <= canvas.x && r.y + r.h <= canvas.y)
                     << card << " bubble at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
                 help.Hide();
             }
         }
     }},
    {"defeat",
     [](HeadlessGame& g) {
         InGame(g);
         JournalHelper::Instance().GameOver();
         g.RunFrames(2);
     }},
    {"victory",
     [](HeadlessGame& g) {
         InGame(g);
         JournalHelper::Instance().WinGame();
         g.RunFrames(2);
     }},
};

// Every shown button that overlaps another shown button of the same parent: one covers the other's
// caption, or a tap meant for one lands on the other.
std::vector<std::string> OverlappingButtons(const engine::Node& root) {
    std::vector<std::string> out;
    std::function<void(const engine::Node&, const std::string&)> walk = [&](const engine::Node& n,
                                                                            const std::string& path) {
        if (!n.ActiveSelf()) return;
        std::vector<const engine::Node*> buttons;
        for (const auto& c : n.Children())
            // A button that draws nothing is a touch area laid over others on purpose.
            if (c->ActiveSelf() && c->Get<engine::Button>() && c->Get<engine::Image>())
                buttons.push_back(c.get());
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const engine::Rect a = buttons[i]->ScreenRect(), b = buttons[j]->ScreenRect();
                const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
                const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
                if (w > 1.0f && h > 1.0f)
                    out.push_back(path + ": " + buttons[i]->name + " over " + buttons[j]->name);
            }
        for (const auto& c : n.Children()) walk(*c, path + "/" + c->name);
    };
    walk(root, "");
    return out;
}

// Every shown widget (outside scroll views, which clip their content) that reaches past an edge of the
// canvas: a part of it cannot be seen or tapped.
std::vector<std::string> OffCanvas(const engine::Node& root, engine::Vec2 canvas) {
    std::vector<std::string> out;
    std::function<void(const engine::Node&, const std::string&)> walk = [&](const engine::Node& n,
                                                                            const std::string& path) {
        if (!n.ActiveSelf() || n.Get<engine::ScrollView>() || n.tag == "bleed") return;
        if (n.Get<engine::Button>() || n.Get<engine::Label>() || n.Get<engine::Slider>() ||
            n.Get<engine::TextInput>() || n.Get<engine::Dropdown>()) {
            const engine::Rect r = n.ScreenRect();
            if (r.w > 0.0f && r.h > 0.0f &&
                (r.x < -1.0f || r.x + r.w > canvas.x + 1.0f || r.y < -1.0f || r.y + r.h > canvas.y + 1.0f))
                out.push_back(path + " [" + std::to_string(static_cast<int>(r.x)) + "," +
                              std::to_string(static_cast<int>(r.y)) + ".." +
                              std::to_string(static_cast<int>(r.x + r.w)) + "," +
                              std::to_string(static_cast<int>(r.y + r.h)) + " of " +
                              std::to_string(static_cast<int>(canvas.x)) + "x" +
                              std::to_string(static_cast<int>(canvas.y)) + "]");
        }
        for (const auto& c : n.Children()) walk(*c, path + "/" + c->name);
    };
    walk(root, "");
    return out;
}

void CheckScreens(int uiScale, std::initializer_list<engine::Vec2> canvases) {
    for (int language : {0, 1})
        for (engine::Vec2 canvas : canvases)
            for (const Screen& s : kScreens) {
                HeadlessGame g;
                g.settings.SetInt("language", language);
                g.settings.SetInt("uiScale", uiScale);
                g.scene.SetCanvasSize(canvas);
                g.Boot();
                g.RunSeconds(1.1f);
                s.show(g);
                // Past any slide of the bottom panel.
                g.RunSeconds(1.0f);
                const std::string where = std::string(language == 0 ? "Korean " : "English ") +
                                          std::to_string(static_cast<int>(canvas.x)) + " at " +
                                          std::to_string(uiScale) + "% " + s.name + ": ";
                for (const std::string& spilled : SpilledTexts(g.scene.Root()))
                    ADD_FAILURE() << where << spilled;
                for (const std::string& o : OverlappingButtons(g.scene.Root())) ADD_FAILURE() << where << o;
                for (const std::string& o : OffCanvas(g.scene.Root(), g.scene.CanvasSize()))
                    ADD_FAILURE() << where << o;
            }
}

// Every screen, in both languages, on the reference phone and on a wide screen.
TEST(ScreenTextFit, NoShownTextRunsPastItsRect) {
    CheckScreens(100, {engine::Vec2{720.0f, 1280.0f}, engine::Vec2{2276.0f, 1280.0f}});
}

// The smallest and the largest interface scale: the canvas grows to 800 x 1422 or shrinks to 480 x 853
// on the phone, and every screen still holds its texts and keeps its buttons apart.
TEST(ScreenTextFit, EveryScreenFitsAtTheSmallestAndLargestInterfaceScale) {
    for (int scale : {90, 150})
        CheckScreens(scale, {engine::Vec2{720.0f, 1280.0f}, engine::Vec2{2276.0f, 1280.0f}});
}

}  // namespace
}  // namespace gunworks::testing
