#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/widgets/ScrollView.h"
#include "game/journal/JournalHelper.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks::testing {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > 1.0f &&
           std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > 1.0f;
}

// The new-game rows at each page width: the two blocks of a row stand side by side where they fit and
// one under the other where they do not, no row runs into the next, every block stays inside the page's
// width, and the scrolled content reaches the last shown row, so nothing is cut off for good.
TEST(NewGameLayoutTest, RowsStackOnANarrowPageAndNeverOverlap) {
    struct Case {
        engine::Vec2 canvas;
        bool sideBySide;
        bool secondGame;
    };
    const Case cases[] = {{{720, 1280}, true, false},  {{720, 1280}, true, true}, {{480, 853}, false, true},
                          {{600, 1067}, false, false}, {{1517, 853}, true, true}, {{800, 1422}, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.canvas.x)) + "x" +
                     std::to_string(static_cast<int>(c.canvas.y)) +
                     (c.secondGame ? " second game" : " first game"));
        HeadlessGame g;
        g.scene.SetCanvasSize(c.canvas);
        g.Boot();
        g.RunSeconds(1.1f);
        JournalHelper::Instance().game_start_num = c.secondGame ? 1 : 0;
        ButtonHelper::Instance().NewGamePanelShow(true);
        g.RunFrames(1);
        NewGameSetting& page = NewGameSetting::Instance();
        const engine::Node* content = page.bodyView->Content();
        const engine::Rect panel = page.panel->ScreenRect();

        const engine::Node* company = content->Find("CompanyRow");
        const engine::Rect name = company->Find("NameBlock")->ScreenRect();
        const engine::Rect logo = company->Find("LogoBlock")->ScreenRect();
        EXPECT_EQ(c.sideBySide, logo.y == name.y) << "logo at " << logo.x << "," << logo.y;
        EXPECT_FALSE(Overlap(name, logo));

        std::vector<engine::Rect> rows;
        for (const auto& row : content->Children()) {
            if (!row->ActiveSelf()) continue;
            rows.push_back(row->ScreenRect());
            for (const auto& block : row->Children()) {
                const engine::Rect b = block->ScreenRect();
                EXPECT_TRUE(b.x >= panel.x - 1.0f && b.x + b.w <= panel.x + panel.w + 1.0f) << block->Path();
                EXPECT_LE(b.y + b.h, rows.back().y + rows.back().h + 1.0f)
                    << block->Path() << " past its row";
            }
        }
        for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i].y, rows[i - 1].y + rows[i - 1].h - 1.0f);
        const engine::Rect all = content->ScreenRect();
        EXPECT_GE(all.y + all.h, rows.back().y + rows.back().h);
        EXPECT_EQ(content->Find("TutorialHide")->ActiveSelf(), c.secondGame);
    }
}

}  // namespace
}  // namespace gunworks::testing
