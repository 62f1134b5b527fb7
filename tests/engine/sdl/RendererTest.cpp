#include <gtest/gtest.h>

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
    Offscreen screen{360, 640, Fonts()};
    Renderer renderer{screen.Sdl(), Fonts()};
    SceneFixture() {
        scene.SetCanvasSize({360, 640});
        renderer.clearColor = {0, 0, 0, 1};
        SetDefaultFontMetrics(std::make_shared<TtfFontMetrics>(Fonts()));
    }
    ~SceneFixture() override { SetDefaultFontMetrics(nullptr); }
    void Frame() { renderer.Draw(scene); }
    // Counts pixels in `r` (or outside it) matching a test.
    template <class F>
    int Count(Rect r, bool inside, F test) const {
        int n = 0;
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
    Node& content = Place(scroll, "Content", {-100, -50, 500, 2000});
    content.Add<Image>("", kRed);
    TextStyle style;
    style.fontSize = 60;
    Place(content, "Row", {0, 40, 500, 80}).Add<Label>("A long row of text", style);
    // A later sibling outside the view is not clipped.
    Place(scene.Root(), "Footer", {0, 600, 360, 40}).Add<Image>("", kBlue);
    Frame();
    EXPECT_EQ(Count(view, false, [](Color c) { return c.r > 0.05f || c.g > 0.05f; }), 0);
    EXPECT_EQ(Count(view, true, [](Color c) { return !(c.r > 0.5f); }), 0);  // red, with white text over it
    EXPECT_TRUE(Near(screen.PixelAt(180, 620), kBlue));
}

TEST_F(SceneFixture, AnOpenDropdownListDrawsAboveLaterSiblings) {
    Node& field = Place(scene.Root(), "Difficulty", {20, 20, 200, 40});
    field.Add<Image>("", Color{0.3f, 0.3f, 0.3f, 1});
    Place(field, "Label", {0, 0, 200, 40}).Add<Label>();
    auto& dropdown = field.Add<Dropdown>();
    dropdown.options = {"Easy", "Normal", "Hard"};
    dropdown.itemColor = kBlue;
    dropdown.selectedColor = kBlue;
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
    input.OnAttached();
    input.OnSelect();
    Frame();
    Rect caret = input.CaretRect();
    ASSERT_GT(caret.h, 0.0f);
    Vec2 mid = caret.Center();
    EXPECT_TRUE(Near(screen.PixelAt(static_cast<int>(mid.x), static_cast<int>(mid.y)), kGreen))
        << Describe(screen.PixelAt(static_cast<int>(mid.x), static_cast<int>(mid.y)));
    input.OnDeselect();
    Frame();
    EXPECT_TRUE(Near(screen.PixelAt(static_cast<int>(mid.x), static_cast<int>(mid.y)), {0, 0, 0, 1}));
}

}  // namespace
}  // namespace engine::sdl
