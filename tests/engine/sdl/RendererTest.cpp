#include <gtest/gtest.h>

#include <functional>

#include "engine/sdl/Renderer.h"
#include "engine/widgets/Widgets.h"
#include "tests/engine/scene/PlaceNode.h"
#include "tests/engine/sdl/SdlFixture.h"

namespace engine::sdl {
namespace {

using engine::testing::Place;
using testing::Describe;
using testing::Fonts;
using testing::Near;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// A 360 x 640 canvas drawn 1:1 by the software renderer, labels laid out with the real face.
struct SceneFixture : ::testing::Test {
    Scene scene;
    // The renderer is built from this target's SDL renderer, so the target must be declared first;
    // members are also destroyed in reverse, which lets the renderer go before it.
    Offscreen screen{360, 640, Fonts()};
    Renderer renderer{screen.Sdl(), Fonts()};
    SceneFixture() {
        scene.SetCanvasSize({360, 640});
        renderer.clearColor = {0, 0, 0, 1};
        // Layout must measure with the same faces the renderer draws with, or text would not end
        // where its label thinks it does.
        SetDefaultFontMetrics(std::make_shared<TtfFontMetrics>(Fonts()));
    }
    // The default metrics are shared beyond this fixture, so they are reset to keep one test's
    // choice from reaching the next.
    ~SceneFixture() override { SetDefaultFontMetrics(nullptr); }
    void Frame() { renderer.Draw(scene); }
    // Counts pixels in `r` (or outside it) matching a test.
    template <class F>
    int Count(Rect r, bool inside, F test) const {
        int n = 0;
        // Pixels are tested at their centres, so a rect with whole-number edges owns exactly its
        // own pixels: x 20 with width 300 takes columns 20 to 319.
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 360; ++x)
                if (r.Contains({x + 0.5f, y + 0.5f}) == inside && test(screen.PixelAt(x, y))) ++n;
        return n;
    }
};

TEST_F(SceneFixture, ARedLabelDrawsRedGlyphsInsideItsRect) {
    Rect box{20, 20, 300, 60};
    TextStyle style;
    style.fontSize = 40;
    style.color = kRed;
    Place(scene.Root(), "Title", box).Add<Label>("Gunworks", style);
    Frame();
    auto lit = [](Color c) { return c.r + c.g + c.b > 0.3f; };
    EXPECT_GT(Count(box, true, lit), 200);
    // Red text smoothed over black only gets darker, so any green or blue would come from a wrong
    // tint.
    EXPECT_EQ(Count(box, true, [](Color c) { return c.g > 0.05f || c.b > 0.05f; }), 0);
    EXPECT_EQ(Count(box, false, lit), 0);
}

TEST_F(SceneFixture, RichRunsKeepTheirColoursAndInlineIconsDraw) {
    Rect box{10, 10, 340, 60};
    TextStyle style;
    style.fontSize = 40;
    style.color = kRed;
    style.wrap = false;
    Place(scene.Root(), "Line", box).Add<Label>("HH<#00FF00>HH</color><sprite index=0>", style);
    Frame();
    auto green = [](Color c) { return c.g > 0.5f && c.r < 0.1f; };
    auto red = [](Color c) { return c.r > 0.5f && c.g < 0.1f; };
    EXPECT_GT(Count(box, true, red), 50);
    EXPECT_GT(Count(box, true, green), 50);
    // The icon sits right of the text: something that is neither pure red nor pure green is drawn there.
    TtfFontMetrics m(Fonts());
    // Only the four H glyphs take up width; the colour tags are markup. The text therefore ends
    // four advances past the left edge, and the icon is looked for from there on.
    float textEnd = box.x + 4 * m.Advance(U'H', 40);
    Rect icon{textEnd + 1, box.y, 60, box.h};
    EXPECT_GT(Count(icon, true, [&](Color c) { return c.r + c.g + c.b > 0.2f && !red(c) && !green(c); }), 30);
}

// A button that takes no press is drawn dimmed, its caption too.
TEST_F(SceneFixture, ADisabledButtonDimsItsCaption) {
    TextStyle style;
    style.fontSize = 40;
    style.color = kRed;
    Node& button = Place(scene.Root(), "Button", {20, 20, 300, 60});
    button.Add<Button>();
    Place(button, "Label", {0, 0, 300, 60}).Add<Label>("HHHH", style);
    // The caption is the only thing drawn, and its smoothed edges are always darker than its
    // strokes. The highest red value is therefore the caption's full colour: 1 when enabled, about
    // half when not.
    auto brightest = [&] {
        float most = 0.0f;
        for (int y = 20; y < 80; ++y)
            for (int x = 20; x < 320; ++x) most = std::max(most, screen.PixelAt(x, y).r);
        return most;
    };
    Frame();
    EXPECT_GT(brightest(), 0.95f);
    button.Get<Button>()->interactable = false;
    Frame();
    EXPECT_NEAR(brightest(), 0.5f, 0.05f);
}

// Text that does not fit even at the smallest scale is cut at the label's rect.
TEST_F(SceneFixture, AShrinkingLabelClipsAtItsRect) {
    Rect box{20, 20, 120, 40};
    TextStyle style;
    style.fontSize = 40;
    style.color = kRed;
    style.wrap = false;
    Label& label = Place(scene.Root(), "Name", box).Add<Label>("WWWWWWWWWWWWWWWWWWWW", style);
    // Shrinking stops at half size. Twenty W glyphs at size 20 would have to fit in 120 units, 6
    // each, which they cannot, so the label stays at 0.5 and the clip has to cut the rest.
    label.SetFit(Label::Fit::Shrink, 0.5f);
    Frame();
    auto lit = [](Color c) { return c.r > 0.2f; };
    EXPECT_GT(Count(box, true, lit), 100);
    EXPECT_EQ(Count(box, false, lit), 0);
    EXPECT_EQ(label.FitScale(), 0.5f);
}

TEST_F(SceneFixture, AHiddenNodeAndItsChildrenDrawNothing) {
    Node& panel = Place(scene.Root(), "Panel", {0, 0, 360, 640});
    panel.Add<Image>("", kGreen);
    Place(panel, "Inner", {50, 50, 100, 100}).Add<Image>("", kBlue);
    // Only the panel is switched off; the child must vanish with it although its own state is
    // untouched, and come back when the panel does.
    panel.SetActive(false);
    Frame();
    EXPECT_EQ(Count({0, 0, 360, 640}, true, [](Color c) { return c.r + c.g + c.b > 0.02f; }), 0);
    panel.SetActive(true);
    Frame();
    EXPECT_TRUE(Near(screen.PixelAt(100, 100), kBlue));
    EXPECT_TRUE(Near(screen.PixelAt(10, 10), kGreen));
}

TEST_F(SceneFixture, AScrollViewClipsItsContent) {
    Rect view{40, 100, 200, 300};
    Node& scroll = Place(scene.Root(), "List", view);
    scroll.Add<ScrollView>();
    // Positions are relative to the parent, so the content spans -60..440 by 50..2050 on the
    // canvas and overhangs the view on all four sides.
    Node& content = Place(scroll, "Content", {-100, -50, 500, 2000});
    content.Add<Image>("", kRed);
    TextStyle style;
    style.fontSize = 60;
    Place(content, "Row", {0, 40, 500, 80}).Add<Label>("A long row of text", style);
    // A later sibling outside the view is not clipped.
    Place(scene.Root(), "Footer", {0, 600, 360, 40}).Add<Image>("", kBlue);
    Frame();
    // Blue is left out of the test because the footer lies outside the view and is meant to be
    // seen.
    EXPECT_EQ(Count(view, false, [](Color c) { return c.r > 0.05f || c.g > 0.05f; }), 0);
    EXPECT_EQ(Count(view, true, [](Color c) { return !(c.r > 0.5f); }), 0);  // red, with white text over it
    EXPECT_TRUE(Near(screen.PixelAt(180, 620), kBlue));
}

// A list longer than its view shows a light bar at the view's right edge, drawn over the rows.
TEST_F(SceneFixture, AScrollViewWithABarShowsItOverItsContent) {
    Rect view{40, 100, 200, 300};
    Node& scroll = Place(scene.Root(), "List", view);
    scroll.Add<ScrollView>().bar = true;
    Place(scroll, "Content", {0, 0, 200, 900}).Add<Image>("", kBlue);
    Frame();
    // The bar: 6 wide, 3 in from the right edge, a third of the track long at the top.
    EXPECT_GT(screen.PixelAt(234, 120).r, 0.2f);
    EXPECT_LT(screen.PixelAt(234, 300).r, 0.05f) << "below the bar the rows show";
    EXPECT_LT(screen.PixelAt(220, 120).r, 0.05f) << "left of the bar the rows show";
}

// A picture over the whole screen hides what was listed before it: that is not even rasterized,
// and the screen shows the picture and what is drawn over it.
TEST_F(SceneFixture, WhatAFullScreenPictureHidesIsNotDrawn) {
    Place(scene.Root(), "Menu", {0, 0, 360, 640}).Add<Image>("bg_main_menu");
    Place(scene.Root(), "Loading", {0, 0, 360, 640}).Add<Image>("", kGreen);
    Place(scene.Root(), "Mark", {100, 100, 50, 50}).Add<Image>("", kRed);
    Frame();
    EXPECT_EQ(renderer.painter().Images().ComposedCount(), 0u);
    EXPECT_TRUE(Near(screen.PixelAt(10, 10), kGreen));
    EXPECT_TRUE(Near(screen.PixelAt(120, 120), kRed));
    // Once the cover goes, the picture under it draws.
    scene.Root().Find("Loading")->SetActive(false);
    Frame();
    EXPECT_EQ(renderer.painter().Images().ComposedCount(), 1u);
}

TEST_F(SceneFixture, AnOpenDropdownListDrawsAboveLaterSiblings) {
    Node& field = Place(scene.Root(), "Difficulty", {20, 20, 200, 40});
    field.Add<Image>("", Color{0.3f, 0.3f, 0.3f, 1});
    Place(field, "Label", {0, 0, 200, 40}).Add<Label>();
    auto& dropdown = field.Add<Dropdown>();
    dropdown.options = {"Easy", "Normal", "Hard"};
    // Both colours are the same, so the checks do not depend on which option is selected.
    dropdown.itemColor = kBlue;
    dropdown.selectedColor = kBlue;
    // Added after the field, this covers it in normal drawing order. Blue can show only if the
    // open list is drawn after the rest of the scene.
    Place(scene.Root(), "Cover", {0, 0, 360, 640}).Add<Image>("", kGreen);
    dropdown.Show();
    Frame();
    // The list opens below the field: three items of 40 over the green cover.
    EXPECT_TRUE(Near(screen.PixelAt(30, 75), kBlue)) << Describe(screen.PixelAt(30, 75));
    EXPECT_TRUE(Near(screen.PixelAt(30, 175), kBlue)) << Describe(screen.PixelAt(30, 175));
    EXPECT_TRUE(Near(screen.PixelAt(300, 300), kGreen));
    dropdown.Hide();
    Frame();
    EXPECT_TRUE(Near(screen.PixelAt(30, 75), kGreen));
}

TEST_F(SceneFixture, AFocusedTextInputShowsItsCaret) {
    Node& field = Place(scene.Root(), "Name", {20, 20, 300, 50});
    TextStyle style;
    style.fontSize = 30;
    style.rich = false;
    style.color = kGreen;
    Place(field, "Text", {0, 0, 300, 50}).Add<Label>("", style);
    auto& input = field.Add<TextInput>();
    // The input is attached and focused by direct calls, as no event handling runs in this test.
    input.OnAttached();
    input.OnSelect();
    Frame();
    Rect caret = input.CaretRect();
    // An empty field must still have a caret with some height, or the pixel checks below would
    // look at nothing.
    ASSERT_GT(caret.h, 0.0f);
    Vec2 mid = caret.Center();
    EXPECT_TRUE(Near(screen.PixelAt(static_cast<int>(mid.x), static_cast<int>(mid.y)), kGreen))
        << Describe(screen.PixelAt(static_cast<int>(mid.x), static_cast<int>(mid.y)));
    // The middle point was taken while the caret was showing, so the same pixel now has to be
    // background.
    input.OnDeselect();
    Frame();
    EXPECT_TRUE(Near(screen.PixelAt(static_cast<int>(mid.x), static_cast<int>(mid.y)), {0, 0, 0, 1}));
}

// Text longer than the field scrolls inside the text area: nothing of it shows past the area's edges,
// and the caret stays drawn at its end.
TEST_F(SceneFixture, ALongFieldTextStaysInsideItsTextArea) {
    Node& field = Place(scene.Root(), "Name", {20, 20, 300, 50});
    TextStyle style;
    style.fontSize = 30;
    style.rich = false;
    style.wrap = false;
    style.color = kGreen;
    Place(field, "Text", {16, 0, 268, 50}).Add<Label>("", style);
    auto& input = field.Add<TextInput>();
    input.OnAttached();
    input.OnSelect();
    input.Insert("WWWWWWWWWWWWWWWWWWWW");
    // Guards the rest of the test: without scrolling the text would fit and the edge checks would
    // prove nothing.
    ASSERT_GT(input.ScrollX(), 0.0f);
    Frame();
    // The text node sits 16 units into a field at x 20, so its area starts at 36 and ends at 304,
    // short of the field's own end at 320.
    const Rect area{36, 20, 268, 50};
    auto green = [](Color c) { return c.g > 0.5f && c.r < 0.5f; };
    EXPECT_EQ(Count(area, false, green), 0);
    EXPECT_GT(Count(area, true, green), 0);
    Vec2 mid = input.CaretRect().Center();
    EXPECT_TRUE(area.Contains(mid));
    EXPECT_TRUE(Near(screen.PixelAt(static_cast<int>(mid.x), static_cast<int>(mid.y)), kGreen));
}

// The signature a window compares before drawing: it moves with everything drawn, and stays for
// what draws nothing, so an unchanged screen is not drawn again.
TEST_F(SceneFixture, TheSignatureMovesWithWhatIsDrawnOnly) {
    Node& panel = Place(scene.Root(), "Panel", {10, 10, 200, 100});
    auto& image = panel.Add<Image>("", kRed);
    Node& title = Place(panel, "Title", {0, 0, 200, 40});
    auto& label = title.Add<Label>("Acme");
    Node& hidden = Place(scene.Root(), "Hidden", {0, 200, 100, 40});
    auto& hiddenLabel = hidden.Add<Label>("x");
    hidden.SetActive(false);
    Node& ok = Place(scene.Root(), "Ok", {0, 300, 100, 40});
    ok.Add<Image>("", kBlue);
    auto& button = ok.Add<Button>();
    Node& caption = Place(scene.Root(), "Go", {0, 360, 100, 40});
    auto& captionButton = caption.Add<Button>();
    Node& captionText = Place(caption, "Label", {0, 360, 100, 40});
    captionText.Add<Label>("Go");
    World world;
    world.Tiles().Define("grass");
    TileLayer& ground = world.AddLayer("ground", 8, 8);
    Sprite& pin = world.CreateSprite("pin");
    pin.position = {2, 2};
    // Hundreds of units from the first pin, so a view that shows that one does not reach this one.
    Sprite& far = world.CreateSprite("pin");
    far.position = {500, 500};
    Camera camera;
    camera.screenSize = {360, 640};
    camera.halfHeight = 8;

    // The cases run in order on the same scene, and each is compared with the state the one before
    // it left. Setting the same text again counts as no change only because an earlier case set
    // it, and the tile has to be placed before its layer is hidden. Put a new case where its
    // starting state is what it needs.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool changes;
    } cases[] = {
        {"nothing", [] {}, false},
        {"image tint", [&] { image.color = kGreen; }, true},
        {"image sprite", [&] { image.sprite = "panel"; }, true},
        {"label text", [&] { label.SetText("Acme Arms"); }, true},
        {"label colour", [&] { label.SetColor(kBlue); }, true},
        {"the same text again", [&] { label.SetText("Acme Arms"); }, false},
        {"a moved node", [&] { panel.rect.anchoredPosition.x += 1; }, true},
        {"a hidden node's text", [&] { hiddenLabel.SetText("y"); }, false},
        {"a node shown", [&] { hidden.SetActive(true); }, true},
        {"a node's name", [&] { title.name = "Heading"; }, false},
        {"a disabled button", [&] { button.interactable = false; }, true},
        {"a disabled button's caption dims", [&] { captionButton.interactable = false; }, true},
        {"a label that shrinks to fit", [&] { label.SetFit(Label::Fit::Shrink); }, true},
        {"a tile",
         [&] {
             ground.SetTile({1, 1}, "grass");
         },
         true},
        {"a layer hidden", [&] { ground.visible = false; }, true},
        {"a sprite moved", [&] { pin.position.x += 0.5f; }, true},
        {"a sprite out of view moved", [&] { far.position.x += 1; }, false},
        {"the camera panned", [&] { camera.position.x += 0.25f; }, true},
        {"the camera zoomed", [&] { camera.halfHeight = 6; }, true},
        {"the clear colour", [&] { renderer.clearColor = kRed; }, true},
    };
    uint64_t before = renderer.Signature(scene, &world, &camera);
    for (const Case& c : cases) {
        c.act();
        const uint64_t after = renderer.Signature(scene, &world, &camera);
        EXPECT_EQ(after != before, c.changes) << c.what;
        // Drawing may not disturb the signature, or a still screen would look changed after each
        // frame and be drawn without end.
        renderer.Draw(scene, &world, &camera);  // drawing itself changes nothing
        EXPECT_EQ(renderer.Signature(scene, &world, &camera), after) << c.what;
        before = after;
    }
    // Leaving out the world and camera is itself a visible change.
    EXPECT_NE(renderer.Signature(scene), before);  // the map no longer drawn
}

}  // namespace
}  // namespace engine::sdl
