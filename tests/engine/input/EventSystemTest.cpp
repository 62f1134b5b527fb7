#include <gtest/gtest.h>

#include "engine/input/EventSystem.h"
#include "engine/widgets/Widgets.h"

using namespace engine;

namespace {

Node& Box(Node& parent, const std::string& name, Rect r) {
    Node& n = parent.AddChild(name);
    n.rect.anchorMin = n.rect.anchorMax = n.rect.pivot = {0, 0};
    n.rect.anchoredPosition = {r.x, r.y};
    n.rect.size = {r.w, r.h};
    return n;
}

struct Ui {
    Scene scene;
    EventSystem events{scene};
    InputState input;
    // One frame: feed, then deliver.
    template <class F>
    void Frame(F feed) {
        input.BeginFrame();
        feed(input);
        events.Process(input);
    }
    void Tap(Vec2 p) {
        Frame([&](InputState& in) { in.TouchDown(0, p); });
        Frame([&](InputState& in) { in.TouchUp(0, p); });
    }
};

}  // namespace

TEST(EventSystem, HitTestFollowsSiblingOrderActivityAndClipping) {
    Ui ui;
    Node& root = ui.scene.Root();
    Node& a = Box(root, "A", {0, 0, 200, 200});
    a.Add<Image>();
    Node& b = Box(root, "B", {100, 100, 200, 200});
    b.Add<Image>();
    Node& label = Box(b, "Caption", {0, 0, 200, 200});
    label.Add<Label>("not a target");
    Node& list = Box(root, "List", {400, 0, 200, 200});
    list.Add<ScrollView>();
    Node& content = Box(list, "Content", {0, 0, 200, 1000});
    Node& row = Box(content, "Row", {0, 300, 200, 100});  // below the viewport
    row.Add<Image>();
    Node& popup = Box(a, "Popup", {0, 0, 50, 50});  // an overlay under A still lands on top of B
    popup.Add<Overlay>();
    popup.Add<Image>();
    popup.SetActive(false);

    struct Case {
        Vec2 p;
        Node* expect;
    } cases[] = {
        {{50, 50}, &a},        {{150, 150}, &b},  // the later sibling is on top
        {{250, 250}, &b},      {{350, 350}, nullptr},
        {{450, 150}, &list},  // the row's part outside the viewport is clipped
        {{450, 350}, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui.events.HitTest(c.p), c.expect) << c.p.x << "," << c.p.y;
        EXPECT_EQ(ui.events.IsPointerOverUI(c.p), c.expect != nullptr);
    }
    content.rect.anchoredPosition.y = -250;  // scrolled: the row is now in view
    EXPECT_EQ(ui.events.HitTest({450, 100}), &row);
    b.SetSiblingIndex(0);
    EXPECT_EQ(ui.events.HitTest({150, 150}), &a);
    a.SetActive(false);
    EXPECT_EQ(ui.events.HitTest({150, 150}), &b);
    a.SetActive(true);
    b.SetAsLastSibling();
    popup.SetActive(true);
    popup.rect.anchoredPosition = {120, 120};
    EXPECT_EQ(ui.events.HitTest({130, 130}), &popup);
    ui.scene.Destroy(b);
    EXPECT_EQ(ui.events.HitTest({250, 250}), nullptr);
}

TEST(EventSystem, ClickNeedsReleaseOnTheSameWidgetWithoutDrag) {
    Ui ui;
    Node& list = Box(ui.scene.Root(), "List", {0, 0, 400, 400});
    auto& sv = list.Add<ScrollView>();
    Node& content = Box(list, "Content", {0, 0, 400, 2000});
    Node& row = Box(content, "Row", {0, 0, 400, 100});
    auto& button = row.Add<Button>();
    Node& other = Box(ui.scene.Root(), "Other", {500, 0, 100, 100});
    auto& otherButton = other.Add<Button>();
    int clicks = 0, otherClicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    otherButton.onClick.AddListener([&] { ++otherClicks; });

    ui.Tap({50, 50});
    EXPECT_EQ(clicks, 1);

    // A wobble under the threshold is still a click.
    ui.Frame([](InputState& in) { in.TouchDown(0, {50, 50}); });
    EXPECT_TRUE(button.Pressed());
    ui.Frame([](InputState& in) { in.TouchMove(0, {55, 56}); });
    ui.Frame([](InputState& in) { in.TouchUp(0, {55, 56}); });
    EXPECT_EQ(clicks, 2);

    // Past the threshold the list takes the finger: the button is released and not clicked.
    ui.Frame([](InputState& in) { in.TouchDown(0, {50, 80}); });
    ui.Frame([](InputState& in) { in.TouchMove(0, {50, 60}); });
    EXPECT_FALSE(button.Pressed());
    EXPECT_TRUE(sv.Dragging());
    ui.Frame([](InputState& in) { in.TouchMove(0, {50, 20}); });
    EXPECT_FLOAT_EQ(content.ScreenRect().y, -40.0f);  // moves with the finger after the drag began
    ui.Frame([](InputState& in) { in.TouchUp(0, {50, 20}); });
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(sv.Dragging());

    // Released over another button: neither clicks.
    ui.Frame([](InputState& in) { in.TouchDown(0, {550, 50}); });
    ui.Frame([](InputState& in) { in.TouchUp(0, {550, 300}); });
    EXPECT_EQ(otherClicks, 0);

    // A tap that goes down and up within one frame still clicks; a cancelled one does not.
    ui.Frame([](InputState& in) {
        in.TouchDown(0, {550, 50});
        in.TouchUp(0, {550, 50});
    });
    EXPECT_EQ(otherClicks, 1);
    ui.Frame([](InputState& in) { in.TouchDown(0, {550, 50}); });
    ui.Frame([](InputState& in) { in.TouchCancel(0); });
    EXPECT_EQ(otherClicks, 1);

    // A disabled button blocks the tap and ignores it.
    otherButton.interactable = false;
    ui.Tap({550, 50});
    EXPECT_EQ(otherClicks, 1);
}

TEST(EventSystem, DragGoesToTheDraggableWidgetWithItsFlag) {
    Ui ui;
    Node& card = Box(ui.scene.Root(), "Card", {0, 0, 100, 100});
    auto& area = card.Add<PointerArea>();
    std::vector<std::string> log;
    area.onPointerDown.AddListener(
        [&](const PointerEvent& e) { log.push_back(e.dragging ? "down*" : "down"); });
    area.onDragBegin.AddListener([&](const PointerEvent&) { log.push_back("begin"); });
    area.onDrag.AddListener(
        [&](const PointerEvent& e) { log.push_back("drag " + std::to_string(int(e.position.x))); });
    area.onPointerUp.AddListener([&](const PointerEvent& e) { log.push_back(e.dragging ? "up*" : "up"); });
    area.onClick.AddListener([&](const PointerEvent&) { log.push_back("click"); });
    area.onDragEnd.AddListener([&](const PointerEvent&) { log.push_back("end"); });

    ui.Frame([](InputState& in) { in.MouseMove({50, 50}); });
    ui.Frame([](InputState& in) { in.MouseButton(true); });
    ui.Frame([](InputState& in) { in.MouseMove({70, 50}); });
    ui.Frame([](InputState& in) { in.MouseMove({300, 400}); });  // the drag goes on outside the card
    ui.Frame([](InputState& in) { in.MouseButton(false); });
    std::vector<std::string> want = {"down", "begin", "drag 300", "up*", "end"};
    EXPECT_EQ(log, want);

    // A slider under a finger follows it from the press on.
    Node& s = Box(ui.scene.Root(), "Volume", {0, 500, 200, 40});
    auto& slider = s.Add<Slider>();
    slider.SetRange(0, 10);
    slider.SetWholeNumbers(true);
    ui.Frame([](InputState& in) { in.TouchDown(3, {40, 520}); });
    EXPECT_EQ(slider.Value(), 2.0f);
    ui.Frame([](InputState& in) { in.TouchMove(3, {160, 530}); });
    ui.Frame([](InputState& in) { in.TouchMove(3, {400, 530}); });
    EXPECT_EQ(slider.Value(), 10.0f);
    ui.Frame([](InputState& in) { in.TouchUp(3, {400, 530}); });

    // Pinch fingers reach the game, not the widgets.
    log.clear();
    ui.Frame([](InputState& in) { in.Pinch({50, 50}, 40); });
    ui.Frame([](InputState& in) { in.Pinch({50, 50}, 80); });
    EXPECT_EQ(ui.input.TouchCount(), 2);
    ui.Frame([](InputState& in) { in.EndPinch(); });
    ui.Frame([](InputState&) {});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ui.input.TouchCount(), 0);
}

// The whole drawn knob takes the touch, also where it hangs past the track's ends or edges, and a
// knob grabbed off its centre follows the finger without jumping. Track 100..500, knob 60 x 60.
TEST(EventSystem, SliderKnobTakesTheTouchWhereverItIsDrawn) {
    struct Case {
        float start;
        Vec2 press, to;
        bool hits;
        float afterPress, afterDrag;
    } cases[] = {
        {10, {520, 520}, {400, 520}, true, 10, 7},    // right half of the knob at the maximum
        {0, {80, 530}, {200, 530}, true, 0, 3},       // left half at the minimum
        {5, {310, 495}, {350, 495}, true, 5, 6},      // the knob's top, above the track
        {10, {540, 520}, {400, 520}, false, 10, 10},  // past the knob
        {10, {200, 520}, {240, 520}, true, 2, 4},     // the track away from the knob: jumps there
    };
    for (const Case& c : cases) {
        Ui ui;
        Node& s = Box(ui.scene.Root(), "Volume", {100, 500, 400, 40});
        s.AddChild("Fill");
        Node& knob = s.AddChild("Handle");
        knob.rect.pivot = {0.5f, 0.5f};
        knob.rect.size = {60, 60};
        auto& slider = s.Add<Slider>();
        slider.SetWholeNumbers(true);
        slider.SetRange(0, 10);
        slider.Set(c.start, false);
        EXPECT_EQ(ui.events.HitTest(c.press) == &s, c.hits) << c.start << " at " << c.press.x;
        ui.Frame([&](InputState& in) { in.TouchDown(0, c.press); });
        EXPECT_EQ(slider.Value(), c.afterPress) << c.start << " at " << c.press.x;
        ui.Frame([&](InputState& in) { in.TouchMove(0, c.to); });
        EXPECT_EQ(slider.Value(), c.afterDrag) << c.start << " at " << c.press.x;
        ui.Frame([&](InputState& in) { in.TouchUp(0, c.to); });
    }
}

TEST(EventSystem, FocusedInputTakesTypingAndEndsEditWhenFocusMoves) {
    Ui ui;
    Node& field = Box(ui.scene.Root(), "Name", {0, 0, 300, 60});
    auto& in = field.Add<TextInput>();
    Node& blank = Box(ui.scene.Root(), "Blank", {0, 200, 300, 60});
    blank.Add<Image>();
    std::vector<std::string> ended;
    in.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    ui.Frame([](InputState& i) { i.TypeText("lost"); });  // nothing focused
    EXPECT_EQ(in.Text(), "");
    ui.Tap({10, 10});
    EXPECT_EQ(ui.events.Selected(), &in);
    ui.Frame([](InputState& i) {
        i.TypeText("Acmee");
        i.PressBackspace();
    });
    EXPECT_EQ(in.Text(), "Acme");
    ui.Tap({10, 210});  // pressing elsewhere ends the edit
    EXPECT_EQ(ui.events.Selected(), nullptr);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Acme");

    ui.Tap({10, 10});
    ui.Frame([](InputState& i) {
        i.TypeText(" Arms");
        i.PressReturn();
    });
    EXPECT_EQ(ui.events.Selected(), nullptr);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1], "Acme Arms");

    // A focused field that is destroyed is dropped quietly.
    ui.Tap({10, 10});
    ui.scene.Destroy(field);
    ui.scene.EndFrame();
    EXPECT_EQ(ui.events.Selected(), nullptr);
    ui.Frame([](InputState& i) { i.TypeText("x"); });
}

TEST(EventSystem, DropdownOpensAboveEverythingAndPicks) {
    Ui ui;
    Node& d = Box(ui.scene.Root(), "Size", {0, 0, 300, 60});
    d.AddChild("Label").Add<Label>();
    auto& dd = d.Add<Dropdown>();
    dd.options = {"Small", "Medium", "Large"};
    Node& later = Box(ui.scene.Root(), "Later", {0, 60, 300, 300});  // drawn after the dropdown
    auto& laterButton = later.Add<Button>();
    int laterClicks = 0, changes = 0;
    laterButton.onClick.AddListener([&] { ++laterClicks; });
    dd.onValueChanged.AddListener([&](int) { ++changes; });

    ui.Tap({10, 10});
    ASSERT_TRUE(dd.IsExpanded());
    ui.Tap({10, 60 + 60 + 30});  // the second item, over the later button
    EXPECT_EQ(dd.Value(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(laterClicks, 0);
    EXPECT_FALSE(dd.IsExpanded());
    EXPECT_EQ(d.Find("Label")->Get<Label>()->Text(), "Medium");

    ui.Tap({10, 10});
    ui.Tap({600, 1000});  // outside the list: closes, changes nothing
    EXPECT_FALSE(dd.IsExpanded());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(laterClicks, 0);
}

// A press held still for longPressSeconds goes to the card's long-press widget: the card's button is
// let go without a click and the list under it does not scroll. A short tap still clicks, a move past
// the slop still scrolls, and a slider on the card keeps its own hold.
TEST(EventSystem, LongPressNeedsAStillFingerAndTakesNoClickOrDrag) {
    Scene scene;
    EventSystem events{scene};
    InputState input;
    double now = 0.0;
    // One frame a tenth of a second long.
    auto frame = [&](auto feed) {
        input.BeginFrame();
        feed(input);
        now += 0.1;
        events.Process(input, now);
    };
    Node& list = Box(scene.Root(), "List", {0, 0, 400, 400});
    auto& sv = list.Add<ScrollView>();
    Node& content = Box(list, "Content", {0, 0, 400, 2000});
    Node& card = Box(content, "Card", {0, 0, 400, 100});
    auto& button = card.Add<Button>();
    auto& help = card.Add<LongPressArea>();
    Node& s = Box(card, "Grade", {200, 40, 150, 30});
    auto& slider = s.Add<Slider>();
    slider.SetRange(0, 3);
    std::vector<std::string> log;
    button.onClick.AddListener([&] { log.push_back("click"); });
    help.onLongPress.AddListener([&](const PointerEvent&) { log.push_back("long"); });
    help.onLongPressEnd.AddListener([&](const PointerEvent&) { log.push_back("end"); });

    struct Case {
        const char* what;
        Vec2 down;
        std::vector<Vec2> moves;  // one a frame
        int stillFrames;          // frames held after the moves
        std::vector<std::string> want;
        bool scrolled;
    };
    const Case cases[] = {
        {"short tap", {50, 50}, {}, 2, {"click"}, false},
        {"held still", {50, 50}, {}, 8, {"long", "end"}, false},
        {"wobble under the slop", {50, 50}, {{54, 53}}, 8, {"long", "end"}, false},
        {"moves past the slop first", {50, 80}, {{50, 60}, {50, 20}}, 8, {}, true},
        {"on the card's slider", {260, 55}, {}, 8, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        content.rect.anchoredPosition = {0, 0};
        frame([&](InputState& in) { in.TouchDown(0, c.down); });
        Vec2 at = c.down;
        for (Vec2 m : c.moves) frame([&](InputState& in) { in.TouchMove(0, at = m); });
        for (int i = 0; i < c.stillFrames; ++i) frame([](InputState&) {});
        // Once the long press came the finger holds the help: moving it scrolls nothing.
        if (!log.empty() && log.front() == "long")
            frame([&](InputState& in) { in.TouchMove(0, at = {at.x, at.y + 120}); });
        frame([&](InputState& in) { in.TouchUp(0, at); });
        EXPECT_EQ(log, c.want);
        EXPECT_EQ(content.ScreenRect().y != 0.0f, c.scrolled);
        EXPECT_FALSE(button.Pressed());
        EXPECT_FALSE(sv.Dragging());
    }

    // Held once, it fires once; a cancelled touch still ends it.
    log.clear();
    frame([](InputState& in) { in.TouchDown(0, {50, 50}); });
    for (int i = 0; i < 20; ++i) frame([](InputState&) {});
    frame([](InputState& in) { in.TouchCancel(0); });
    EXPECT_EQ(log, (std::vector<std::string>{"long", "end"}));
}
