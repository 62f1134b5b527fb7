#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Label.h"
#include "game/lifecycle/Main.h"
#include "game/ui/AlarmHelper.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

// 3.5 seconds at the fixed 1/60 s frame.
constexpr int kFadeFrames = 210;

class AlarmHelperTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
        RunFrames(2);
        ButtonHelper::Instance().ShowPanel(0);
    }
    AlarmHelper& alarm() { return AlarmHelper::Instance(); }
    const std::string& Text() { return alarm().notice_text->Text(); }
    bool Shown() { return alarm().notice_panel->ActiveInHierarchy(); }
    bool JournalOpen() { return ButtonHelper::Instance().panels[4]->ActiveSelf(); }
    engine::Vec2 PanelSize() { return alarm().notice_panel->rect.size; }
    // Every queue holds one entry per line.
    void ExpectLines(size_t n) {
        EXPECT_EQ(alarm().removeLength.size(), n);
        EXPECT_EQ(alarm().skipTimers.size(), n);
        EXPECT_EQ(alarm().popUpNum.size(), n);
        EXPECT_EQ(Shown(), n > 0);
    }
};

TEST_F(AlarmHelperTest, LinesStackNewestLastAndTheStripGrowsToThem) {
    ExpectLines(0);
    EXPECT_EQ(Text(), "");
    const float laidOut = alarm().panelX;
    ASSERT_GT(laidOut, 100.0f);

    // A short line leaves the strip at half its laid-out width.
    alarm().NoticeCreate("Hi", AlarmHelper::kPopUpNone);
    ExpectLines(1);
    EXPECT_FLOAT_EQ(PanelSize().x, laidOut * 0.5f + 12.0f);
    const float oneLine = PanelSize().y;

    const std::string wide = "The client bought 40 of our guns.\n<sprite index=6> +1200";
    alarm().NoticeCreate(wide, AlarmHelper::kPopUpNone);
    alarm().NoticeCreate("고객이 총을 사 가고 있어요!", AlarmHelper::kPopUpNone);
    ExpectLines(3);
    EXPECT_EQ(Text(), "Hi\n" + wide + "\n고객이 총을 사 가고 있어요!\n");
    // Characters, not bytes: the Korean line is 16 code points and its line break.
    EXPECT_EQ(alarm().removeLength, (std::vector<int>{3, 57, 17}));
    // As wide as the widest line, as high as the four lines.
    EXPECT_FLOAT_EQ(PanelSize().x, alarm().notice_text->PreferredWidth() + 5.0f + 12.0f);
    EXPECT_GT(PanelSize().x, laidOut * 0.5f + 12.0f);
    EXPECT_FLOAT_EQ(PanelSize().y - 20.0f, 4.0f * (oneLine - 20.0f));
    EXPECT_FLOAT_EQ(alarm().notice_text->node().rect.size.y, PanelSize().y - 15.0f);
}

TEST_F(AlarmHelperTest, EachLineFadesThreeAndAHalfRealSecondsAfterItWasPosted) {
    // The clock stands still and the game is paused: the strip counts real time all the same.
    ButtonHelper::Instance().GameSpeedChange(0);
    Main::Instance().pause = true;
    alarm().NoticeCreate("first", -1);
    alarm().NoticeCreate("second", -1);
    RunFrames(60);
    alarm().NoticeCreate("고객 주문이 끝났어요.", -1);
    RunFrames(kFadeFrames - 60 - 2);
    ExpectLines(3);
    // The two lines posted in one frame fade in one frame, in posting order.
    RunFrames(2);
    ExpectLines(1);
    EXPECT_EQ(Text(), "고객 주문이 끝났어요.\n");
    RunFrames(58);
    ExpectLines(1);
    RunFrames(2);
    ExpectLines(0);
    EXPECT_EQ(Text(), "");
}

TEST_F(AlarmHelperTest, DismissingTheOldestCancelsOnlyItsOwnTimer) {
    alarm().NoticeCreate("one", -1);
    RunFrames(30);
    alarm().NoticeCreate("two", -1);
    RunFrames(30);
    alarm().NoticeCreate("three", -1);
    alarm().Skip_Notice(false);
    ExpectLines(2);
    EXPECT_EQ(Text(), "two\nthree\n");
    // "two" still goes 3.5 seconds after its own posting, "three" half a second later.
    RunFrames(kFadeFrames - 30 - 1);
    ExpectLines(2);
    RunFrames(2);
    ExpectLines(1);
    EXPECT_EQ(Text(), "three\n");
    RunFrames(30);
    ExpectLines(0);
    // The strip shows again for the next notice, sized from nothing.
    alarm().NoticeCreate("four", -1);
    ExpectLines(1);
    EXPECT_EQ(Text(), "four\n");
}

TEST_F(AlarmHelperTest, OnlyADismissedCodeZeroLineOpensTheJournal) {
    struct Case {
        const char* what;
        std::vector<int> codes;
        bool all;
        bool journal;
    };
    const Case cases[] = {
        {"the oldest, code 0", {0, -1}, false, true},
        {"the oldest, code -1 before a code 0", {-1, 0}, false, false},
        {"the oldest, another code", {7, 0}, false, false},
        {"all, a code 0 among them", {-1, 0, -1}, true, true},
        {"all, none with code 0", {-1, 3, -1}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonHelper::Instance().ShowPanel(0);
        for (int code : c.codes) alarm().NoticeCreate("notice", code);
        alarm().Skip_Notice(c.all);
        EXPECT_EQ(JournalOpen(), c.journal);
        ExpectLines(c.all ? 0 : c.codes.size() - 1);
        alarm().Skip_Notice(true);
        RunFrames(1);
    }

    // A code-0 line that fades by its timer opens nothing.
    ButtonHelper::Instance().ShowPanel(0);
    alarm().NoticeCreate("You can repay the final debt now!", AlarmHelper::kPopUpJournal);
    RunFrames(kFadeFrames + 1);
    ExpectLines(0);
    EXPECT_FALSE(JournalOpen());
}

TEST_F(AlarmHelperTest, TheStripsControlsDismissOneOrAllAndDoNothingWhenEmpty) {
    alarm().Skip_Notice(false);
    alarm().Skip_Notice(true);
    ExpectLines(0);

    for (const char* line : {"one", "two", "three"}) alarm().NoticeCreate(line, -1);
    Tap("/InGameCanvas/NoticePanel/TapArea");
    ExpectLines(2);
    EXPECT_EQ(Text(), "two\nthree\n");
    Tap("/InGameCanvas/NoticePanel/SkipAllButton");
    ExpectLines(0);
    EXPECT_EQ(Text(), "");
    // The stopped timers stay stopped: a new line lives its full time.
    alarm().NoticeCreate("four", -1);
    RunFrames(kFadeFrames - 4);
    ExpectLines(1);
}

TEST_F(AlarmHelperTest, ALongLineWrapsOnTheScreenAndTheTouchAreasStayFingerSized) {
    std::string line;
    for (int i = 0; i < 12; ++i) line += "The client bought 40 of our guns. ";
    alarm().NoticeCreate(line, -1);
    const engine::Rect canvas = g.scene.Root().ScreenRect();
    const engine::Rect strip = alarm().notice_panel->ScreenRect();
    EXPECT_GE(strip.x, canvas.x);
    EXPECT_LE(strip.x + strip.w, canvas.x + canvas.w);
    EXPECT_GT(strip.h, 100.0f);
    Tap("/InGameCanvas/NoticePanel/SkipAllButton");
    alarm().NoticeCreate("Hi", -1);
    for (const char* path :
         {"/InGameCanvas/NoticePanel/TapArea", "/InGameCanvas/NoticePanel/SkipAllButton"}) {
        const engine::Rect r = Node(path).ScreenRect();
        EXPECT_GE(std::min(r.w, r.h), 88.0f) << path;
    }
}

}  // namespace
}  // namespace gunworks::testing
