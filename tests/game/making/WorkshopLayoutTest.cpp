#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/scene/Node.h"
#include "engine/widgets/ScrollView.h"
#include "game/making/MakingHelper.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks::testing {
namespace {

const std::string kPage = "/InGameCanvas/Body/BottomPanel/GunMakingPanel/Content/Page";
const std::string kDesign = kPage + "/Content/Design/";
const std::string kControls = kPage + "/Content/Manufacture/Controls/";

struct Canvas {
    // The window and the interface size.
    float w, h;
    int scale;
    // Whether the part list and the rest fit the panel without the page scrolling.
    bool fits;
};

// The phone at 150, 100 and 90 percent and the wide window at 150 and 100 percent.
const Canvas kCanvases[] = {{720, 1280, 150, false},
                            {720, 1280, 100, true},
                            {720, 1280, 90, true},
                            {2276, 1280, 150, true},
                            {2276, 1280, 100, true}};

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > 0.5f &&
           std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > 0.5f;
}

class WorkshopLayout : public ::testing::TestWithParam<Canvas> {
  protected:
    void SetUp() override {
        g.settings.SetInt("uiScale", GetParam().scale);
        g.scene.SetCanvasSize({GetParam().w, GetParam().h});
        g.Boot();
        g.RunSeconds(1.1f);
        g.StartNewGame();
        g.RunFrames(2);
        ButtonHelper::Instance().ShowPanel(3);
        // The receivers: the most rows a type has.
        MakingHelper::Instance().DropDownChange_ButtonClick(0);
        // A grade chosen on a second row: its stat changes show.
        MakingHelper::Instance().receiverDetail[1]->value_changer->Set(1.0f);
        g.RunSeconds(1.0f);
    }
    engine::Rect RectOf(const std::string& path) { return g.Need(path).ScreenRect(); }
    HeadlessGame g;
};

// Every control of the design and of the run keeps inside the page's width, clear of the others and
// big enough for a finger; the part rows take the page's width.
TEST_P(WorkshopLayout, ControlsStayOnThePageApartAndTouchable) {
    const engine::Rect page = RectOf(kPage);
    std::vector<std::string> controls = {kDesign + "PartsDropdown",   kDesign + "AutoButton",
                                         kControls + "QuantityInput", kControls + "PriceInput",
                                         kControls + "PriceReset",    kControls + "MakeButton"};
    for (const char* quick : {"QuickPlus10", "QuickPlus100", "QuickMinus100", "Quick0"})
        controls.push_back(kControls + "Quick/" + quick);
    for (size_t i = 0; i < controls.size(); ++i) {
        const engine::Rect r = RectOf(controls[i]);
        EXPECT_TRUE(Inside(r, page)) << controls[i] << " at " << r.x << ".." << r.x + r.w;
        EXPECT_GE(r.w, 64.0f) << controls[i];
        EXPECT_GE(r.h, 64.0f) << controls[i];
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(r, RectOf(controls[j]))) << controls[i] << " over " << controls[j];
    }
    const MakingHelper& making = MakingHelper::Instance();
    float above = -1.0f;
    for (const auto& row : making.receiverDetail) {
        const engine::Rect r = row->row->ScreenRect();
        EXPECT_GE(r.y, above) << "a row over the one above it";
        above = r.y + r.h;
        EXPECT_TRUE(Inside(r, page));
        EXPECT_GT(r.w, making.partsScroll->node().ScreenRect().w - 20.0f) << "a row narrower than its list";
        // The name, grade, stat changes and warning of the row lie inside it and apart.
        const engine::Rect name = row->detailName->node().ScreenRect();
        const engine::Rect grade = row->value_changer->node().ScreenRect();
        const engine::Rect result = row->result->node().ScreenRect();
        const engine::Rect warning = row->textWarning->node().ScreenRect();
        for (const engine::Rect& part : {name, grade, result, warning}) {
            EXPECT_TRUE(Inside(part, r));
            EXPECT_LE(part.y + part.h, r.y + r.h + 0.5f);
        }
        EXPECT_FALSE(Overlap(result, grade));
        EXPECT_FALSE(Overlap(result, warning));
        EXPECT_FALSE(Overlap(name, result));
    }
}

// Where the panel has room the part list scrolls its rows and the page stands; where it has not the
// list shows every row, the page scrolls, and a drag on a row brings the manufacture button into view.
TEST_P(WorkshopLayout, ThePageOrThePartListScrolls) {
    MakingHelper& making = MakingHelper::Instance();
    engine::ScrollView& page = *making.page;
    engine::ScrollView& list = *making.partsScroll;
    const engine::Rect view = page.node().ScreenRect();
    const float rows = making.gunpartsInfoParent->ScreenRect().h;
    EXPECT_EQ(making.pageScrolls, !GetParam().fits);
    if (GetParam().fits) {
        EXPECT_LE(page.Content()->ScreenRect().h, view.h + 0.5f);
        EXPECT_GE(list.node().ScreenRect().h,
                  making.twoColumns ? MakingHelper::kRowHeight : MakingHelper::kMinListHeight);
        EXPECT_TRUE(list.TakesDrag());
        EXPECT_FALSE(page.TakesDrag());
        const engine::Rect make = RectOf(kControls + "MakeButton");
        EXPECT_LE(make.y + make.h, view.y + view.h + 0.5f);
        return;
    }
    EXPECT_GE(list.node().ScreenRect().h, rows);
    EXPECT_FALSE(list.TakesDrag());
    // A grade chosen lower down empties the row above it, which shrinks on a narrow page: the chosen
    // row stays where the finger is.
    const auto& receivers = making.receiverDetail;
    const engine::Rect content = page.Content()->ScreenRect();
    const float third = receivers[2]->row->ScreenRect().y - content.y;
    page.SetVerticalPosition((third - 100.0f) / (content.h - view.h));
    const float shown = receivers[2]->row->ScreenRect().y;
    receivers[2]->value_changer->Set(1.0f);
    g.RunFrames(1);
    EXPECT_TRUE(receivers[1]->result->Text().empty());
    EXPECT_NEAR(receivers[2]->row->ScreenRect().y, shown, 0.5f);
    // A finger on a part row drags the page, not the list around the row.
    EXPECT_EQ(engine::FindDragTarget(&making.receiverDetail[0]->result->node()), &page);
    const engine::Vec2 from = {view.x + view.w * 0.5f, view.y + view.h * 0.9f};
    g.SetTouches({{0, from, engine::ScriptTouch::Phase::Began}});
    g.RunFrames(1);
    for (int step = 1; step <= 40; ++step) {
        g.SetTouches(
            {{0, {from.x, from.y - 40.0f * static_cast<float>(step)}, engine::ScriptTouch::Phase::Moved}});
        g.RunFrames(1);
    }
    g.SetTouches({{0, {from.x, from.y - 1600.0f}, engine::ScriptTouch::Phase::Ended}});
    g.RunSeconds(1.0f);
    EXPECT_GT(page.VerticalPosition(), 0.99f);
    const engine::Rect make = RectOf(kControls + "MakeButton");
    EXPECT_GE(make.y, view.y - 0.5f);
    EXPECT_LE(make.y + make.h, view.y + view.h + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Canvases, WorkshopLayout, ::testing::ValuesIn(kCanvases),
                         [](const ::testing::TestParamInfo<Canvas>& info) {
                             return std::to_string(static_cast<int>(info.param.w)) + "x" +
                                    std::to_string(static_cast<int>(info.param.h)) + "at" +
                                    std::to_string(info.param.scale);
                         });

}  // namespace
}  // namespace gunworks::testing
