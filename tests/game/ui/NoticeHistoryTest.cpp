#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/widgets/Label.h"
#include "game/data/TextHelper.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Main.h"
#include "game/lifecycle/SaveFiles.h"
#include "game/lifecycle/SaveSections.h"
#include "game/market/MarketManager.h"
#include "game/ui/AlarmHelper.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/NoticeHistory.h"
#include "game/ui/NoticeHistorySave.h"
#include "game/ui/SettingHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

constexpr int kEnglish = 1;
constexpr int kKorean = 0;
const std::string kRows = "/InGameCanvas/NoticeHistoryPanel/Window/List/Content/";

class NoticeHistoryTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
        RunFrames(2);
        ButtonHelper::Instance().ShowPanel(0);
        NoticeHistory::Instance().Clear();
    }
    NoticeHistory& history() { return NoticeHistory::Instance(); }
    const std::string& RowText(int i) {
        return Node(kRows + "Row" + std::to_string(i) + "/Text").Get<engine::Label>()->Text();
    }
    const std::string& Content(size_t i) { return TextHelper::Instance().String_Content.at(i); }
    bool PanelOpen(int i) { return ButtonHelper::Instance().panels[static_cast<size_t>(i)]->ActiveSelf(); }
};

// What the game itself posts is kept in posting order with the panel it came from and its play
// time, long after the strip has let it fade; the list shows it newest first.
TEST_F(NoticeHistoryTest, PostersAreKeptInOrderWithTheirPanelAndTime) {
    JournalHelper::Instance().playtime = 61.0f;
    MarketManager::Instance().OrderOpen();
    JournalHelper::Instance().playtime = 3725.0f;
    JournalHelper::Instance().Objective_New();
    AlarmHelper::Instance().NoticeCreate("from nowhere");
    RunSeconds(4.0f);
    ASSERT_FALSE(AlarmHelper::Instance().notice_panel->ActiveSelf());

    const auto& e = history().Entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].line.Compose(), Content(20));
    EXPECT_EQ(e[0].source, AlarmHelper::kFromMarket);
    EXPECT_EQ(e[0].playTime, 61.0f);
    EXPECT_EQ(e[1].line.Compose(), Content(38));
    EXPECT_EQ(e[1].source, AlarmHelper::kFromJournal);
    EXPECT_EQ(e[2].source, NoticeHistory::kSourceNone);

    history().Show(true);
    EXPECT_EQ(history().rowSources, (std::vector<int32_t>{-1, 4, 2}));
    EXPECT_EQ(RowText(0), "from nowhere");
    EXPECT_EQ(RowText(2), Content(20));
    EXPECT_EQ(Node(kRows + "Row2/Time").Get<engine::Label>()->Text(), "00:01:01");
    EXPECT_EQ(Node(kRows + "Row1/Time").Get<engine::Label>()->Text(), "01:02:05");
}

// A tap on a row does what a tap on a live notice does: it opens the notice's panel, the menu
// included; a row from no panel leaves the list open.
TEST_F(NoticeHistoryTest, ATappedRowOpensItsPanel) {
    AlarmHelper& alarm = AlarmHelper::Instance();
    alarm.NoticeCreate("nowhere", AlarmHelper::kPopUpNone);
    alarm.NoticeCreate("journal", AlarmHelper::kPopUpNone, AlarmHelper::kFromJournal);
    alarm.NoticeCreate("menu", AlarmHelper::kPopUpNone, AlarmHelper::kFromMenu);
    alarm.NoticeCreate("market", AlarmHelper::kPopUpNone, AlarmHelper::kFromMarket);
    alarm.NoticeCreate("bad source", AlarmHelper::kPopUpNone, 42);
    RunSeconds(4.0f);  // the strip has faded: nothing of it lies over the list

    history().Show(true);
    ASSERT_EQ(history().rowSources, (std::vector<int32_t>{-1, 2, 6, 4, -1}));
    Tap(kRows + "Row0");
    EXPECT_TRUE(history().Shown());
    Tap(kRows + "Row1");
    EXPECT_FALSE(history().Shown());
    EXPECT_TRUE(PanelOpen(2));

    history().Show(true);
    Tap(kRows + "Row3");
    EXPECT_TRUE(PanelOpen(4));
    EXPECT_FALSE(PanelOpen(2));

    history().Show(true);
    Tap(kRows + "Row2");
    EXPECT_FALSE(history().Shown());
    EXPECT_TRUE(ButtonHelper::Instance().menu->ActiveSelf());
}

// A language switch writes every row again in the new language, sums included; a text that came
// from outside the game's text stays as it was posted.
TEST_F(NoticeHistoryTest, ALanguageSwitchRewritesTheRows) {
    SettingHelper::Instance().SetLanguage(kEnglish);
    AlarmHelper::Instance().NoticeCreate(NoticeLine::FromEntry(24, "40", "\n<sprite index=6> +1200"),
                                         AlarmHelper::kPopUpNone, AlarmHelper::kFromMarket);
    AlarmHelper::Instance().NoticeCreate("Acme Arms 한국");
    history().Show(true);
    const std::string english = RowText(1);
    ASSERT_NE(english.find("40"), std::string::npos);

    SettingHelper::Instance().SetLanguage(kKorean);
    std::string korean = Content(24);
    korean.replace(korean.find('@'), 1, "40");
    EXPECT_EQ(RowText(1), korean + "\n<sprite index=6> +1200");
    EXPECT_NE(RowText(1), english);
    EXPECT_EQ(RowText(0), "Acme Arms 한국");
    SettingHelper::Instance().SetLanguage(kEnglish);
    EXPECT_EQ(RowText(1), english);
}

// The history holds the newest notices up to its capacity; the oldest go first.
TEST_F(NoticeHistoryTest, TheOldestNoticesGoPastTheCapacity) {
    const size_t extra = 5;
    for (size_t i = 0; i < NoticeHistory::kCapacity + extra; ++i)
        history().Record(NoticeLine::FromText("n" + std::to_string(i)), NoticeHistory::kSourceNone);
    ASSERT_EQ(history().Entries().size(), NoticeHistory::kCapacity);
    EXPECT_EQ(history().Entries().front().line.text, "n" + std::to_string(extra));
    history().Show(true);
    EXPECT_EQ(history().rows.size(), NoticeHistory::kCapacity);
    EXPECT_EQ(RowText(0), "n" + std::to_string(NoticeHistory::kCapacity + extra - 1));
}

// Through the game file and back into a fresh game: the history comes back whole. A damaged share
// is not trusted beyond what it can show: past the capacity the oldest drop, a source that is no
// panel opens nothing, a play time that is not a number reads 0, an entry past the text shows its
// saved text.
TEST(NoticeHistorySaving, ComesBackWithTheGameAndADamagedShareIsTamed) {
    TempFolder folder;
    PlayerData saved;
    {
        HeadlessGame first;
        first.Boot();
        first.RunSeconds(1.1f);
        first.StartNewGame();
        first.RunFrames(2);
        JournalHelper::Instance().playtime = 12.5f;
        AlarmHelper::Instance().NoticeCreate(NoticeLine::FromEntry(37, "1.50K"), AlarmHelper::kPopUpNone,
                                             AlarmHelper::kFromJournal);
        AlarmHelper::Instance().NoticeCreate("한국 Arms");
        SaveSections::Capture(saved);
        ASSERT_GE(saved.notices.noticeHistory.size(), 2u);
        ASSERT_TRUE(GameFile(folder.Path())->Save(saved));
    }
    HeadlessGame second;
    second.Boot();
    PlayerData loaded;
    ASSERT_EQ(GameFile(folder.Path())->Load(loaded), engine::SaveContainer::Source::Main);
    SaveSections::Restore(loaded);
    NoticeHistorySave back;
    Capture(back);
    EXPECT_EQ(back, saved.notices);
    const auto& last = NoticeHistory::Instance().Entries().back();
    EXPECT_EQ(last.line.text, "한국 Arms");

    NoticeHistorySave damaged;
    for (size_t i = 0; i < NoticeHistory::kCapacity + 3; ++i)
        damaged.noticeHistory.push_back({-1, "", "", "old " + std::to_string(i), 2, 1.0f});
    damaged.noticeHistory.push_back({-7, "", "", "bad source", 99, std::numeric_limits<float>::quiet_NaN()});
    damaged.noticeHistory.push_back({100000, "x", "", "saved text", 4, -3.0f});
    Restore(damaged);
    const auto& e = NoticeHistory::Instance().Entries();
    ASSERT_EQ(e.size(), NoticeHistory::kCapacity);
    EXPECT_EQ(e.front().line.text, "old 5");
    EXPECT_EQ(e[e.size() - 2].source, NoticeHistory::kSourceNone);
    EXPECT_EQ(e[e.size() - 2].playTime, 0.0f);
    EXPECT_EQ(e[e.size() - 2].line.Compose(), "bad source");
    EXPECT_EQ(e.back().line.Compose(), "saved text");
    EXPECT_EQ(e.back().playTime, 0.0f);
    EXPECT_EQ(e.back().source, AlarmHelper::kFromJournal);
}

}  // namespace
}  // namespace gunworks::testing
