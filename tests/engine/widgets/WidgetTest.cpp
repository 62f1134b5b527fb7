#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/text/FontMetrics.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/Widgets.h"

using namespace engine;

TEST(Slider, ChangeHandlerRunsOnlyWhenTheValueChanges) {
    struct Case {
        bool whole;
        float start, set;
        float expect;
        int calls;
    } cases[] = {
        {false, 0.5f, 0.5f, 0.5f, 0},                                // same value
        {false, 0.5f, 0.7f, 0.7f, 1}, {false, 0.5f, 9.0f, 1.0f, 1},  // clamped to max
        {false, 1.0f, 9.0f, 1.0f, 0},                                // clamped to where it already is
        {true, 2.0f, 2.4f, 2.0f, 0},  {true, 2.0f, 2.5f, 2.0f, 0},   // halves go to even
        {true, 2.0f, 3.5f, 4.0f, 1},  {true, 2.0f, -3.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        Node n("S");
        auto& s = n.Add<Slider>();
        s.SetWholeNumbers(c.whole);
        s.SetRange(0.0f, c.whole ? 10.0f : 1.0f);
        s.Set(c.start, false);
        int calls = 0;
        float seen = -1;
        s.onValueChanged.AddListener([&](float v) {
            ++calls;
            seen = v;
        });
        s.Set(c.set);
        EXPECT_EQ(s.Value(), c.expect) << c.start << " -> " << c.set;
        EXPECT_EQ(calls, c.calls) << c.start << " -> " << c.set;
        if (calls) {
            EXPECT_EQ(seen, c.expect);
        }
    }
}

TEST(Slider, MovesFillAndHandleAndFollowsThePointer) {
    Scene scene;
    Node& n = scene.Root().AddChild("S");
    n.rect.anchorMin = n.rect.anchorMax = n.rect.pivot = {0, 0};
    n.rect.anchoredPosition = {100, 100};
    n.rect.size = {200, 20};
    n.AddChild("Fill");
    n.AddChild("Handle");
    auto& s = n.Add<Slider>();
    s.SetWholeNumbers(true);
    s.SetRange(0, 4);
    s.Set(2, false);
    EXPECT_EQ(n.Find("Fill")->rect.anchorMax.x, 0.5f);
    EXPECT_EQ(n.Find("Handle")->rect.anchorMin.x, 0.5f);
    PointerEvent e;
    e.position = {100 + 200 * 0.8f, 110};  // 3.2 rounds to 3
    s.OnPointerDown(e);
    EXPECT_EQ(s.Value(), 3.0f);
    // Empty and full, the fill covers nothing and the whole track.
    for (float v : {0.0f, 4.0f}) {
        s.Set(v, false);
        Rect fill = n.Find("Fill")->ScreenRect();
        EXPECT_EQ(fill.x, 100.0f) << v;
        EXPECT_EQ(fill.w, v == 0.0f ? 0.0f : 200.0f) << v;
    }
    s.Set(3, false);
    s.interactable = false;
    e.position = {100, 110};
    s.OnDrag(e);
    EXPECT_EQ(s.Value(), 3.0f);
}

TEST(Toggle, HandlerRunsOnChangeAndGroupKeepsOneOn) {
    Scene scene;
    Node& groupNode = scene.Root().AddChild("Presets");
    auto& group = groupNode.Add<ToggleGroup>();
    Toggle* t[3];
    int calls[3] = {};
    for (int i = 0; i < 3; ++i) {
        Node& n = groupNode.AddChild("T" + std::to_string(i));
        n.AddChild("Checkmark");
        t[i] = &n.Add<Toggle>();
        t[i]->inGroup = true;
        t[i]->onValueChanged.AddListener([&calls, i](bool) { ++calls[i]; });
        t[i]->OnAttached();  // as loading a layout does
    }
    t[0]->Set(true);
    EXPECT_EQ(calls[0], 1);
    EXPECT_TRUE(groupNode.Find("T0/Checkmark")->ActiveSelf());
    EXPECT_FALSE(groupNode.Find("T1/Checkmark")->ActiveSelf());
    t[0]->Set(true);  // no change, no call
    EXPECT_EQ(calls[0], 1);

    t[2]->Set(true);  // switches the other off, both handlers run
    EXPECT_FALSE(t[0]->IsOn());
    EXPECT_TRUE(t[2]->IsOn());
    EXPECT_EQ(calls[0], 2);
    EXPECT_EQ(calls[2], 1);
    EXPECT_EQ(calls[1], 0);

    t[2]->OnClick({});  // the one on cannot be switched off
    EXPECT_TRUE(t[2]->IsOn());
    EXPECT_EQ(calls[2], 1);

    group.allowSwitchOff = true;
    t[2]->OnClick({});
    EXPECT_FALSE(t[2]->IsOn());
    EXPECT_EQ(calls[2], 2);
}

namespace {
// The company-name rule: no space first or last of 20 places, no two spaces in a row.
char32_t NameRule(const std::string& text, size_t index, char32_t c) {
    if (c != U' ') return c;
    if (index == 0 || index == 19) return 0;
    std::u32string cps = utf8::Decode(text);
    if (index >= 1 && index - 1 < cps.size() && cps[index - 1] == U' ') return 0;
    return c;
}
}  // namespace

TEST(TextInput, LimitAndValidatorApplyBeforeInsertion) {
    struct Case {
        std::string typed;
        std::string expect;
    } cases[] = {
        {" Acme", "Acme"},                                    // leading space refused
        {"Acme  Arms", "Acme Arms"},                          // second space refused
        {"Abcdefghijklmnopqrs tuv", "Abcdefghijklmnopqrst"},  // space at index 19 refused, then cut at 20
        {"한국 총기 제작소 주식회사 만세 만만세",
         "한국 총기 제작소 주식회사 만세 만만"},  // 20 code points, not bytes
    };
    for (const Case& c : cases) {
        Node n("Name");
        n.AddChild("Text").Add<Label>();
        auto& in = n.Add<TextInput>();
        in.characterLimit = 20;
        std::vector<size_t> indices;
        in.validator = [&](const std::string& text, size_t index, char32_t ch) {
            EXPECT_EQ(utf8::Length(text), index);  // typing at the end: the index is the length so far
            indices.push_back(index);
            return NameRule(text, index, ch);
        };
        int changes = 0;
        in.onValueChanged.AddListener([&](const std::string&) { ++changes; });
        in.Insert(c.typed);
        EXPECT_EQ(in.Text(), c.expect);
        EXPECT_EQ(changes, 1);  // once per insertion, not per character
        EXPECT_EQ(n.Find("Text")->Get<Label>()->Text(), c.expect);
        for (size_t i : indices) EXPECT_LT(i, 20u);  // never asked once the limit is reached
    }
}

TEST(TextInput, IntegerContentBackspaceAndEndEdit) {
    Node n("Seed");
    auto& in = n.Add<TextInput>();
    in.contentType = TextInput::ContentType::Integer;
    std::vector<std::string> ended;
    in.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    in.OnSelect();
    in.Insert("-12a3-4.5");
    EXPECT_EQ(in.Text(), "-12345");
    in.Backspace();
    EXPECT_EQ(in.Text(), "-1234");
    in.SetCaret(0);
    in.Insert("7");  // nothing before the sign
    EXPECT_EQ(in.Text(), "-1234");
    in.Submit();
    EXPECT_FALSE(in.Focused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "-1234");
    in.Submit();  // not editing: nothing more
    in.OnDeselect();
    EXPECT_EQ(ended.size(), 1u);
}

// A field that offers a value: the first key after focusing replaces it, later keys append; with
// the option off, typing appends to what is there.
TEST(TextInput, SelectAllOnFocusReplacesTheOfferedText) {
    Node n("Seed");
    auto& in = n.Add<TextInput>();
    in.selectAllOnFocus = true;
    in.Set("12345");
    in.OnSelect();
    in.Insert("6");
    in.Insert("7");
    EXPECT_EQ(in.Text(), "67");
    in.Submit();
    in.OnSelect();
    in.Backspace();  // clears the whole selection
    EXPECT_EQ(in.Text(), "");
    in.Set("89");
    in.OnSelect();
    in.SetCaret(1);  // moving the caret drops the selection
    in.Insert("0");
    EXPECT_EQ(in.Text(), "809");
    in.Submit();
    in.selectAllOnFocus = false;
    in.OnSelect();
    in.Insert("1");
    EXPECT_EQ(in.Text(), "8091");
}

TEST(TextInput, SetTextCutsToTheLimitAndNotifiesOnChange) {
    Node n("Name");
    auto& in = n.Add<TextInput>();
    in.characterLimit = 3;
    int changes = 0;
    in.onValueChanged.AddListener([&](const std::string&) { ++changes; });
    in.Set("가나다라");
    EXPECT_EQ(in.Text(), "가나다");
    in.Set("가나다");
    EXPECT_EQ(changes, 1);
}

// Text wider than the field scrolls only as far as the caret needs, and the caret is always drawn
// inside the text area (10 px a character here, a 200 px area).
TEST(TextInput, LongTextScrollsToKeepTheCaretInView) {
    SetDefaultFontMetrics(std::make_shared<FixedFontMetrics>(0.5f, 1.2f, 0.9f));
    Scene scene;
    Node& n = scene.Root().AddChild("Name");
    n.rect.anchorMin = n.rect.anchorMax = n.rect.pivot = {0, 0};
    n.rect.anchoredPosition = {100, 40};
    n.rect.size = {232, 60};
    Node& t = n.AddChild("Text");
    t.rect.anchorMin = t.rect.anchorMax = t.rect.pivot = {0, 0};
    t.rect.anchoredPosition = {16, 5};
    t.rect.size = {200, 50};
    TextStyle st;
    st.fontSize = 20;
    st.wrap = false;
    auto& label = t.Add<Label>("", st);
    auto& in = n.Add<TextInput>();
    in.OnSelect();
    const float left = 116.0f, right = 316.0f;
    struct Step {
        std::function<void()> act;
        float scroll;  // expected ScrollX
        float caretX;  // expected caret position, in canvas pixels
    } steps[] = {
        {[&] { in.Insert("abcdefghij"); }, 0, left + 100},       // fits
        {[&] { in.Insert("klmnopqrstuvwxy"); }, 52, right - 2},  // 250 px: the end in view
        {[&] { in.SetCaret(10); }, 52, left + 48},               // still in view: no scroll
        {[&] { in.SetCaret(2); }, 20, left},                     // left of the view: scrolls back
        {[&] { in.Insert("z"); }, 20, left + 10},                // typing inside the view
        {[&] { in.SetCaret(in.Length()); }, 62, right - 2},      // to the end again
        {[&] { in.Backspace(); }, 52, right - 2},                // deleting pulls the text back
        {[&] { in.Set("abc"); }, 0, left + 30},                  // fits again
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].act();
        Rect caret = in.CaretRect();
        EXPECT_FLOAT_EQ(in.ScrollX(), steps[i].scroll) << "step " << i;
        EXPECT_FLOAT_EQ(caret.x, steps[i].caretX) << "step " << i;
        EXPECT_GE(caret.x, left) << "step " << i;
        EXPECT_LE(caret.x + caret.w, right) << "step " << i;
        EXPECT_FLOAT_EQ(in.TextOffset(), -in.ScrollX()) << "step " << i;  // left-aligned label
    }
    // A centred label: fitting text stays where the label puts it; long text starts at the scroll.
    TextStyle centred = st;
    centred.align = HAlign::Center;
    label.SetStyle(centred);
    in.Set("abcd");
    EXPECT_FLOAT_EQ(in.TextOffset(), 0.0f);
    EXPECT_FLOAT_EQ(in.CaretRect().x, left + 80 + 40);
    in.Set(std::string(30, 'w'));
    EXPECT_FLOAT_EQ(in.ScrollX(), 102.0f);
    EXPECT_FLOAT_EQ(in.TextOffset(), -102.0f - (200.0f - 300.0f) * 0.5f);
    EXPECT_FLOAT_EQ(in.CaretRect().x, right - 2);
    SetDefaultFontMetrics(nullptr);
}

TEST(Typewriter, RevealsVisibleCharactersAndCompletesOnce) {
    Node n("Story");
    n.rect.size = {600, 200};
    auto& label = n.Add<Label>();
    auto& tw = n.Add<Typewriter>();
    tw.charactersPerSecond = 10;
    std::u32string printed;
    int completed = 0;
    tw.onCharacterPrinted.AddListener([&](char32_t c) { printed += c; });
    tw.onPrintCompleted.AddListener([&] { ++completed; });

    tw.Play("<#FF4A4A>Hi</color> <sprite index=7>가!");
    EXPECT_EQ(label.MaxVisible(), 0);
    tw.Update(0.25f);  // two characters
    EXPECT_EQ(printed, U"Hi");
    EXPECT_EQ(label.MaxVisible(), 2);
    EXPECT_TRUE(tw.IsRevealing());
    tw.Update(10.0f);
    EXPECT_EQ(printed, U"Hi \uFFFC가!");
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsRevealing());
    EXPECT_EQ(label.MaxVisible(), -1);
    tw.Update(1.0f);
    tw.Skip();
    EXPECT_EQ(completed, 1);

    // Skipping shows the rest at once and completes once, with no events for the skipped characters.
    printed.clear();
    tw.Play("Next line");
    tw.Update(0.1f);
    tw.Skip();
    tw.Skip();
    EXPECT_EQ(printed, U"N");
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(label.Text(), "Next line");

    tw.Play("");  // nothing to reveal completes at once
    EXPECT_EQ(completed, 3);
}

TEST(Label, CachesLayoutAndMeasuresPreferredSize) {
    SetDefaultFontMetrics(std::make_shared<FixedFontMetrics>(0.5f, 1.2f, 0.9f));
    Scene scene;
    Node& n = scene.Root().AddChild("L");
    n.rect.size = {100, 100};
    TextStyle st;
    st.fontSize = 20;
    auto& l = n.Add<Label>("abcd efgh", st);
    EXPECT_FLOAT_EQ(l.PreferredWidth(), 90.0f);  // 9 characters of 10 px
    EXPECT_FLOAT_EQ(l.PreferredHeight(), 24.0f);
    n.rect.size = {50, 100};  // now it wraps onto two lines
    EXPECT_FLOAT_EQ(l.PreferredHeight(), 48.0f);
    EXPECT_EQ(l.Layout().lineCount, 2);
    const TextLayout* first = &l.Layout();
    EXPECT_EQ(first, &l.Layout());
    l.SetText("<#FF0000>ab</color>");
    EXPECT_EQ(l.Layout().lineCount, 1);
    EXPECT_EQ(l.VisibleCount(), 2);
    l.SetRich(false);
    EXPECT_EQ(l.VisibleCount(), 19);
    SetDefaultFontMetrics(nullptr);
}

// A label set to shrink keeps its font while the text fits, shrinks it until the text fits the rect
// (width and height), and stops at its smallest scale; beyond that the drawing clips at the rect.
TEST(Label, ShrinkToFitDownToTheSmallestScale) {
    SetDefaultFontMetrics(std::make_shared<FixedFontMetrics>(0.5f, 1.2f, 0.9f));
    Scene scene;
    Node& n = scene.Root().AddChild("L");
    n.rect.size = {100, 30};
    TextStyle st;
    st.fontSize = 20;
    st.wrap = false;
    auto& l = n.Add<Label>("", st);
    l.SetFit(Label::Fit::Shrink, 0.5f);
    struct Case {
        const char* text;
        float scale;  // of the font size
    } cases[] = {
        {"abcd", 1.0f},                       // 40 px: fits
        {"abcdefghij", 1.0f},                 // 100 px: just fits
        {"abcdefghijklmnopqrst", 0.5f},       // 200 px: half the size fits
        {"abcdefghijklmnopqrstuvwxy", 0.5f},  // 250 px: no smaller than half, and clipped
        {"<size=200%>ab</size>", 0.625f},     // 48 px tall at 200 %: the height decides
        {"abcd\n\n", 1.0f},                   // line breaks at the end take no room
        {"abcdefghijklmnopqrst\n", 0.5f},
    };
    for (const Case& c : cases) {
        l.SetText(c.text);
        const TextLayout& layout = l.Layout();
        ASSERT_FALSE(layout.runs.empty()) << c.text;
        EXPECT_NEAR(l.FitScale(), c.scale, 0.02f) << c.text;
        EXPECT_NEAR(layout.runs[0].fontSize / (c.text[0] == '<' ? 2.0f : 1.0f), 20.0f * c.scale, 0.5f)
            << c.text;
        if (c.scale > 0.5f) {
            EXPECT_LE(layout.size.x, 100.0f + 0.01f) << c.text;
            EXPECT_LE(layout.size.y, 30.0f + 0.01f) << c.text;
        }
    }
    // Without the fit mode the text runs past the rect at its own size.
    l.SetFit(Label::Fit::Overflow);
    l.SetText("abcdefghijklmnopqrst");
    EXPECT_EQ(l.FitScale(), 1.0f);
    EXPECT_FLOAT_EQ(l.Layout().size.x, 200.0f);
    SetDefaultFontMetrics(nullptr);
}

// A wrapped text also takes fewer lines at a smaller font: the label settles on the largest scale that
// fits, not on the first guess from the height alone (which leaves the box a quarter empty here).
TEST(Label, ShrinkingWrappedTextKeepsTheLargestScaleThatFits) {
    SetDefaultFontMetrics(std::make_shared<FixedFontMetrics>(0.5f, 1.2f, 0.9f));
    Scene scene;
    Node& n = scene.Root().AddChild("L");
    n.rect.size = {100, 60};
    TextStyle st;
    st.fontSize = 20;
    // Four lines of two words at full size (96 px tall); three words a line fit up to 100 / 140.
    auto& l = n.Add<Label>("aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa", st);
    l.SetFit(Label::Fit::Shrink, 0.5f);
    const TextLayout& layout = l.Layout();
    EXPECT_EQ(layout.lineCount, 3);
    EXPECT_GT(l.FitScale(), 0.69f);
    EXPECT_LE(l.FitScale(), 100.0f / 140.0f);
    EXPECT_LE(layout.size.x, 100.0f + 0.01f);
    EXPECT_LE(layout.size.y, 60.0f + 0.01f);
    SetDefaultFontMetrics(nullptr);
}

TEST(Dropdown, ValueChangesNotifyAndCaptionFollows) {
    Scene scene;
    Node& n = scene.Root().AddChild("Size");
    n.AddChild("Label").Add<Label>();
    auto& d = n.Add<Dropdown>();
    d.options = {"Small", "Medium", "Large"};
    d.RefreshShownValue();
    int calls = 0;
    d.onValueChanged.AddListener([&](int) { ++calls; });
    EXPECT_EQ(n.Find("Label")->Get<Label>()->Text(), "Small");
    d.Set(0);
    EXPECT_EQ(calls, 0);
    d.Set(7);  // clamped to the last option
    EXPECT_EQ(d.Value(), 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n.Find("Label")->Get<Label>()->Text(), "Large");
    d.Show();
    EXPECT_TRUE(d.IsExpanded());
    ASSERT_NE(n.Find("Popup/List/Item 2"), nullptr);
    n.Find("Popup/List/Item 0")->Get<DropdownItem>()->OnClick({});
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_EQ(d.Value(), 0);
    EXPECT_EQ(calls, 2);
}

// A vertical list at the canvas's top-left: a view 200 wide and `viewHeight` tall over a content as
// wide as the view and `contentHeight` tall, its top at the view's top.
struct ScrollList {
    Scene scene;
    Node& view;
    Node& content;
    ScrollView& sv;
    ScrollList(float viewHeight, float contentHeight)
        : view(scene.Root().AddChild("List")), content(view.AddChild("Content")), sv(view.Add<ScrollView>()) {
        view.rect.anchorMin = view.rect.anchorMax = view.rect.pivot = {0, 0};
        view.rect.size = {200, viewHeight};
        content.rect.anchorMin = {0, 0};
        content.rect.anchorMax = {1, 0};
        content.rect.pivot = {0.5f, 0};
        content.rect.size = {0, contentHeight};
    }
};

TEST(ScrollView, ScrollsWithinContentBounds) {
    ScrollList list(300, 900);
    Node& content = list.content;
    ScrollView& sv = list.sv;
    PointerEvent e;
    sv.OnDragBegin(e);
    e.delta = {0, -200};  // finger up: the list moves up
    sv.OnDrag(e);
    EXPECT_FLOAT_EQ(content.ScreenRect().y, -200.0f);
    EXPECT_FLOAT_EQ(sv.VerticalPosition(), 200.0f / 600.0f);
    e.delta = {0, -1000};
    sv.OnDrag(e);
    EXPECT_FLOAT_EQ(content.ScreenRect().y, -600.0f);  // no further than the end
    sv.Update(0.1f);
    sv.OnDragEnd(e);
    e.delta = {0, 100};
    sv.OnDragBegin(e);
    sv.OnDrag(e);
    sv.Update(0.05f);
    sv.OnDragEnd(e);
    EXPECT_NE(sv.Velocity().y, 0.0f);  // glides on after the release
    sv.StopMovement();
    float y = content.ScreenRect().y;
    sv.Update(0.1f);
    EXPECT_EQ(content.ScreenRect().y, y);
    sv.ScrollToTop();
    EXPECT_FLOAT_EQ(content.ScreenRect().y, 0.0f);
}

// The bar is as long against the track as the view is against the content and moves with the
// scroll; a content that fits, an axis that does not scroll or a view without a bar shows none.
TEST(ScrollView, TheBarShowsHowMuchIsLeftToScroll) {
    ScrollList list(306, 612);
    Node& content = list.content;
    ScrollView& sv = list.sv;
    EXPECT_FALSE(sv.BarRect(true)) << "off unless the layout asks for it";
    sv.bar = true;
    // A track of 300 between 3-unit margins: half of it for half the content in view.
    auto top = sv.BarRect(true);
    ASSERT_TRUE(top);
    EXPECT_FLOAT_EQ(top->x, 191.0f);
    EXPECT_FLOAT_EQ(top->y, 3.0f);
    EXPECT_FLOAT_EQ(top->h, 150.0f);
    sv.SetVerticalPosition(1.0f);
    EXPECT_FLOAT_EQ(sv.BarRect(true)->y, 153.0f);
    EXPECT_FALSE(sv.BarRect(false)) << "the axis does not scroll";
    content.rect.size = {0, 306};
    EXPECT_FALSE(sv.BarRect(true)) << "the content fits";
    content.rect.size = {0, 306000};
    EXPECT_FLOAT_EQ(sv.BarRect(true)->h, 32.0f) << "never shorter than a finger can find";
}

namespace {

// A component that steps each frame, logging its name; `onStep` runs inside its step.
struct StepProbe : Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> onStep;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<StepProbe>(*this); }
    bool UpdatesEachFrame() const override { return true; }
    void Update(float) override {
        log->push_back(name);
        if (onStep) onStep();
    }
};

}  // namespace

// The frame steps the components that update each frame, parents first, under active nodes only;
// what a step shows, hides or adds counts for the rest of the same frame, as in a walk of the tree.
TEST(UpdateWidgets, StepsActiveComponentsInTreeOrderAndFollowsChangesWithinTheFrame) {
    Node root("root");
    std::vector<std::string> log;
    auto probe = [&](Node& n, std::string name) -> StepProbe& {
        StepProbe& p = n.Add<StepProbe>();
        p.log = &log;
        p.name = std::move(name);
        return p;
    };
    Node& a = root.AddChild("a");
    Node& a1 = a.AddChild("a1");
    Node& b = root.AddChild("b");
    Node& b1 = b.AddChild("b1");
    Node& c = root.AddChild("c");
    root.AddChild("plain").Add<Label>();  // steps nothing
    StepProbe& pa = probe(a, "a");
    probe(a1, "a1");
    probe(b1, "b1");
    StepProbe& pc = probe(c, "c");
    auto frame = [&] {
        log.clear();
        UpdateWidgets(root, 0.1f);
        std::string out;
        for (const std::string& s : log) out += s + " ";
        return out;
    };
    EXPECT_EQ(frame(), "a a1 b1 c ");
    b.SetActive(false);
    EXPECT_EQ(frame(), "a a1 c ");
    // A step that hides its own node leaves its children for this frame; one that shows a node
    // further on has it step at once.
    pa.onStep = [&] {
        a.SetActive(false);
        b.SetActive(true);
    };
    EXPECT_EQ(frame(), "a b1 c ");
    EXPECT_EQ(frame(), "b1 c ");
    // A step that adds a stepping node further on has it step in the same frame.
    a.SetActive(true);
    pa.onStep = nullptr;
    bool added = false;
    pc.onStep = [&] {
        if (added) return;
        added = true;
        probe(root.AddChild("d"), "d");
    };
    EXPECT_EQ(frame(), "a a1 b1 c d ");
    EXPECT_EQ(frame(), "a a1 b1 c d ");
    // Nothing steps under an inactive root.
    root.SetActive(false);
    EXPECT_EQ(frame(), "");
}
