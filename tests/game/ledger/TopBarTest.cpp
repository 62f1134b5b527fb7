#include <gtest/gtest.h>

#include <string>

#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "game/ledger/PlayerHelper.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/SettingHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

class TopBarTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
    }
    void UseCanvas(engine::Vec2 canvas) {
        g.scene.SetCanvasSize(canvas);
        g.camera.screenSize = canvas;
    }
    static bool Overlap(engine::Rect a, engine::Rect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
};

// The longest names, in Latin letters and in Hangul, under either language: the name stays in its
// box, clear of the speed buttons, at a size still read; a short name keeps the full size.
TEST_F(TopBarTest, TheCompanyNameFitsItsBoxBesideTheSpeedButtons) {
    const char* names[] = {"WWWWWWWWWWWWWWWWWWWW", "무기공방무기공방무기공방무기공방무기공방",
                           "<size=400%>WWWWWWWW", "Acme Arms International"};
    StartNewGame();
    PlayerHelper& ledger = PlayerHelper::Instance();
    const engine::Label& label = *ledger.corporationName;
    for (engine::Vec2 canvas : {engine::Vec2{720, 1280}, engine::Vec2{2276, 1280}}) {
        UseCanvas(canvas);
        for (int language : {1, 0}) {
            SettingHelper::Instance().SetLanguage(language);
            for (const char* name : names) {
                SCOPED_TRACE(std::string(name) + (language == 0 ? " (Korean)" : "") + " on " +
                             std::to_string(canvas.x));
                ledger.nameString = name;
                ledger.SetCorporationInfo();
                const engine::Rect box = label.node().ScreenRect();
                const engine::TextLayout& layout = label.Layout();
                EXPECT_LE(layout.size.x, box.w + 0.5f);
                EXPECT_LE(layout.size.y, box.h + 0.5f);
                EXPECT_GT(label.FitScale(), label.MinFitScale());
                for (const engine::GlyphRun& run : layout.runs) EXPECT_GE(run.fontSize, 15.0f);
                for (const engine::Image* speed : ButtonHelper::Instance().speedButton)
                    EXPECT_FALSE(Overlap(box, speed->node().ScreenRect()));
            }
            ledger.nameString = "Acme";
            ledger.SetCorporationInfo();
            EXPECT_EQ(label.FitScale(), 1.0f);
        }
    }
}

}  // namespace
}  // namespace gunworks::testing
