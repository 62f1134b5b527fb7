/*
 * Boots a fresh headless game for each pairing of canvas case and target slot, twelve in all, then
 * opens the policy panel and measures it through the screen rects of its nodes. Those rects first
 * go through Inside and Overlap, then give the start and end of a scripted touch drag. Positions
 * come from the live board, so the panel must be opened and given its frames before anything is
 * measured. The outcome is read from policyNumbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Geometry.h"
#include "game/policies/PolicyManager.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks::testing {
namespace {

const std::string kBoard = "/InGameCanvas/Body/BottomPanel/PolicyPanel/Content";

// Strict comparisons let parts share an edge: spans 0 to 10 and 10 to 20 do not overlap, since 10
// < 10 is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f && inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

// On every canvas the board lays its parts apart inside itself, and the first card dragged by a
// finger onto a slot lands in that slot and no other: the drop is judged against the slots as they
// stand, so a narrow page's second slot is not taken by the first one's phone-sized rect.
TEST(PolicyBoardLayout, PartsStandApartAndADragLandsOnTheSlotUnderIt) {
    // At width 720 the scale alone decides the layout: 90 and 100 expect stacked, 120 and 150
    // narrow. At 2276 both scales expect the side layout.
    struct Case {
        engine::Vec2 window;
        int uiScale;
        PolicyManager::BoardLayout layout;
    } cases[] = {
        {{720, 1280}, 100, PolicyManager::LayoutStacked}, {{720, 1280}, 90, PolicyManager::LayoutStacked},
        {{720, 1280}, 150, PolicyManager::LayoutNarrow},  {{720, 1280}, 120, PolicyManager::LayoutNarrow},
        {{2276, 1280}, 150, PolicyManager::LayoutSide},   {{2276, 1280}, 90, PolicyManager::LayoutSide},
    };
    for (const Case& c : cases) {
        for (int slot : {1, 3}) {
            const std::string where = std::to_string(static_cast<int>(c.window.x)) + " at " +
                                      std::to_string(c.uiScale) + "%, slot " + std::to_string(slot);
            // A new game per slot keeps the card dropped in the slot 1 run out of the slot 3 run.
            HeadlessGame g;
            g.settings.SetInt("uiScale", c.uiScale);
            g.scene.SetCanvasSize(c.window);
            g.Boot();
            g.RunSeconds(1.1f);
            g.StartNewGame();
            g.RunFrames(2);
            ButtonHelper::Instance().ShowPanel(5);
            g.RunSeconds(1.0f);
            PolicyManager& board = PolicyManager::Instance();
            EXPECT_EQ(board.boardLayout, c.layout) << where;

            const engine::Rect all = g.Need(kBoard).ScreenRect();
            const engine::Rect slots = g.Need(kBoard + "/Slots").ScreenRect();
            const engine::Rect filter = g.Need(kBoard + "/Filter").ScreenRect();
            const engine::Rect cost = g.Need(kBoard + "/CostToChange").ScreenRect();
            const engine::Rect list = g.Need(kBoard + "/List").ScreenRect();
            for (const engine::Rect& r : {slots, filter, cost, list}) EXPECT_TRUE(Inside(r, all)) << where;
            EXPECT_FALSE(Overlap(list, slots)) << where;
            EXPECT_FALSE(Overlap(list, filter)) << where;
            EXPECT_FALSE(Overlap(list, cost)) << where;
            EXPECT_FALSE(Overlap(filter, slots)) << where;
            // Room for at least one whole card must remain, however little the other parts leave.
            EXPECT_GE(list.h, PolicyManager::CardHeight) << where;
            for (size_t i = 0; i < board.policySlots.size(); ++i)
                EXPECT_TRUE(Inside(board.policySlots[i].node->ScreenRect(), slots)) << where << " slot " << i;

            // The finger stands under the middle of the slot, by the lift of the dragged icon.
            const engine::Vec2 from = board.policyObjects[0].node->ScreenRect().Center();
            const engine::Rect target = board.policySlots[static_cast<size_t>(slot)].node->ScreenRect();
            const engine::Vec2 to{target.x + target.w * 0.5f,
                                  target.y + target.h * 0.5f + PolicyManager::DropSize};
            // The press gets a frame of its own at the card's centre before any movement is
            // reported.
            g.SetTouches({{0, from, engine::ScriptTouch::Phase::Began}});
            g.RunFrames(1);
            for (int step = 1; step <= 10; ++step) {
                // The float divisor gives 0.1, 0.2 and so on to 1; integer division would stay at
                // 0 until the last step. The final move therefore already reaches the release
                // point.
                const float t = step / 10.0f;
                g.SetTouches({{0,
                               {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t},
                               engine::ScriptTouch::Phase::Moved}});
                g.RunFrames(1);
            }
            g.SetTouches({{0, to, engine::ScriptTouch::Phase::Ended}});
            g.RunFrames(1);
            // The first card carries number 1 and an empty slot holds 0, so a drop on slot 3 must
            // read 0, 0, 0, 1.
            for (int i = 0; i < PolicyManager::NumberOfSlots; ++i)
                EXPECT_EQ(board.policyNumbers[static_cast<size_t>(i)], i == slot ? 1 : 0)
                    << where << " slot " << i;
        }
    }
}

}  // namespace
}  // namespace gunworks::testing
