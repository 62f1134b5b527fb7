#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/sdl/Offscreen.h"
#include "engine/sdl/Renderer.h"
#include "engine/widgets/Toggle.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/ButtonHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

// Relative luminance and contrast ratio, as accessibility guidelines measure them.
float Luminance(engine::Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

using PresetLookTest = GameFixture;

// Each preset's label keeps its own colour; selected, it still reads against what lies behind it
// (the red "Expert" too), and the selection shows as a light frame that an unselected preset lacks.
TEST_F(PresetLookTest, TheSelectedPresetReadsAndShowsItIsSelected) {
    FinishLoading();
    ButtonHelper::Instance().NewGamePanelShow(true);
    NewGameSetting& page = NewGameSetting::Instance();
    const engine::Vec2 canvas = g.scene.CanvasSize();
    const engine::Color labelColours[] = {
        engine::Color::FromRgba8(0x0F, 0xFF, 0x00), engine::Color::FromRgba8(0xFE, 0xFF, 0x00),
        engine::Color::FromRgba8(0xFF, 0x91, 0x00), engine::Color::FromRgba8(0xF6, 0x42, 0x16)};
    for (int on = 0; on < 4; ++on) {
        SCOPED_TRACE("preset " + std::to_string(on));
        page.difficultyToggles[static_cast<size_t>(on)]->Set(true);
        RunFrames(1);
        engine::sdl::Offscreen screen(static_cast<int>(canvas.x), static_cast<int>(canvas.y), g.fonts);
        engine::sdl::Renderer renderer(screen.Sdl(), g.fonts);
        renderer.Draw(g.scene);
        for (int i = 0; i < 4; ++i) {
            const engine::Rect r = page.difficultyToggles[static_cast<size_t>(i)]->node().ScreenRect();
            const int midY = static_cast<int>(r.y + r.h * 0.5f);
            // Behind the label, left of its glyphs; and the frame's place at the edge.
            const engine::Color behind = screen.PixelAt(static_cast<int>(r.x + 18), midY);
            float edge = 0.0f;  // the brightest pixel of the well's edge
            for (int dx = 1; dx <= 8; ++dx)
                edge = std::max(edge, Luminance(screen.PixelAt(static_cast<int>(r.x) + dx, midY)));
            if (i == on) {
                EXPECT_GE(Contrast(labelColours[i], behind), 3.0f) << "label of preset " << i;
                EXPECT_GT(edge, 0.35f) << "frame of preset " << i;
            } else {
                EXPECT_LT(edge, 0.1f) << "frame of preset " << i;
            }
        }
    }
}

}  // namespace
}  // namespace gunworks::testing
