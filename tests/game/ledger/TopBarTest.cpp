#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/Offscreen.h"
#include "engine/sdl/Renderer.h"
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

// The readouts can be read on a phone: icons of 24 px and more at 720 wide, figures no smaller than
// the changes beside them, all inside the bar.
TEST_F(TopBarTest, ReadoutIconsAndFiguresAreLargeEnough) {
    StartNewGame();
    PlayerHelper& ledger = PlayerHelper::Instance();
    ledger.SetStone(12345.0f);
    ledger.SetMoney(987654.0f);
    ledger.ResourceUIDisplay({1.5f, -2.25f, 0.0f, 10.75f, -0.5f, 3.0f, 120.5f});
    const engine::Rect bar = Node("/InGameCanvas/TopBar").ScreenRect();
    for (const engine::Label* label : {ledger.resource_text, ledger.money_text}) {
        SCOPED_TRACE(label->node().Path());
        int icons = 0;
        for (const engine::GlyphRun& run : label->Layout().runs) {
            if (run.sprite >= 0) {
                ++icons;
                EXPECT_GE(run.fontSize, 24.0f);  // the icon is drawn in a square of this side
            } else {
                EXPECT_GE(run.fontSize, 20.0f);
            }
        }
        EXPECT_GT(icons, 0);
        const engine::Rect r = label->node().ScreenRect();
        EXPECT_TRUE(r.y >= bar.y && r.y + r.h <= bar.y + bar.h);
    }
}

// The bar is a solid panel: whatever part of the map lies under it, not a pixel of the bar changes.
TEST_F(TopBarTest, TheMapDoesNotShowThroughTheBar) {
    StartNewGame();
    const engine::Rect bar = Node("/InGameCanvas/TopBar").ScreenRect();
    const engine::Vec2 canvas = g.scene.CanvasSize();
    auto render = [&](engine::Vec2 cameraAt) {
        g.camera.position = cameraAt;
        auto screen = std::make_unique<engine::sdl::Offscreen>(static_cast<int>(canvas.x),
                                                               static_cast<int>(canvas.y), g.fonts);
        engine::sdl::Renderer renderer(screen->Sdl(), g.fonts);
        renderer.Draw(g.scene, &g.world, &g.camera);
        return screen;
    };
    const auto a = render({0.0f, 0.0f});
    const auto b = render({3.5f, -7.25f});
    int differing = 0;
    for (int y = static_cast<int>(bar.y); y < static_cast<int>(bar.y + bar.h); ++y)
        for (int x = 0; x < static_cast<int>(canvas.x); ++x)
            if (!(a->PixelAt(x, y) == b->PixelAt(x, y))) ++differing;
    EXPECT_EQ(differing, 0);
    // The map itself did move under the rest of the screen.
    int moved = 0;
    for (int x = 0; x < static_cast<int>(canvas.x); ++x) moved += !(a->PixelAt(x, 700) == b->PixelAt(x, 700));
    EXPECT_GT(moved, 100);
}

}  // namespace
}  // namespace gunworks::testing
