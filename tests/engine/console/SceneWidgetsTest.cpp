#include <gtest/gtest.h>

#include "engine/console/SceneWidgets.h"
#include "engine/input/EventSystem.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/widgets/Widgets.h"

using namespace engine;

// Scripts change widgets the way a player does: handlers run, and what a player could not do is refused.
namespace {

struct SceneWidgetsTest : ::testing::Test {
    Scene scene;
    EventSystem events{scene};
    SceneWidgets widgets{&events};
    void SetUp() override {
        LayoutLoader(scene).LoadString(R"(<layout>
  <node name="P" anchor="stretch">
    <label name="L" text="Hi &lt;b&gt;" color="#FF0000"/>
    <slider name="S" min="0" max="10" whole="true" value="5"/>
    <toggle-group name="G">
      <toggle name="A" on="true" group="true"/>
      <toggle name="B" group="true"/>
    </toggle-group>
    <dropdown name="D" options="One|Two"/>
    <input name="I" limit="4"/>
    <button name="Btn" text="Go"/>
  </node>
</layout>)",
                                       "test.xml");
    }
    Node& N(const char* path) { return *scene.Find(path); }
};

}  // namespace

TEST_F(SceneWidgetsTest, ReadsTextTintAndValues) {
    EXPECT_EQ(widgets.Text(N("/P/L")), "Hi <b>");
    EXPECT_EQ(widgets.Text(N("/P/Btn")), "Go");
    EXPECT_EQ(widgets.Text(N("/P/D")), "One");
    EXPECT_EQ(widgets.Tint(N("/P/L")), (Color{1, 0, 0, 1}));
    EXPECT_EQ(widgets.WidgetValue(N("/P/S"))->AsFloat(), 5.0);
    EXPECT_TRUE(widgets.WidgetValue(N("/P/G/A"))->AsBool());
    EXPECT_EQ(widgets.WidgetValue(N("/P/D"))->AsInt(), 0);
    EXPECT_EQ(widgets.WidgetValue(N("/P/I"))->AsText(), "");
    EXPECT_FALSE(widgets.WidgetValue(N("/P/L")));
}

TEST_F(SceneWidgetsTest, ChangesRunHandlersOnlyWhenAPlayerCould) {
    int sliderCalls = 0, endEdits = 0;
    std::string edited;
    N("/P/S").Get<Slider>()->onValueChanged.AddListener([&](float) { ++sliderCalls; });
    N("/P/I").Get<TextInput>()->onEndEdit.AddListener([&](const std::string& s) {
        ++endEdits;
        edited = s;
    });
    EXPECT_EQ(widgets.Slide(N("/P/S"), 5.2f), "");  // rounds to 5: no change, no handler
    EXPECT_EQ(sliderCalls, 0);
    EXPECT_EQ(widgets.Slide(N("/P/S"), 12.0f), "");
    EXPECT_EQ(sliderCalls, 1);
    EXPECT_EQ(widgets.WidgetValue(N("/P/S"))->AsFloat(), 10.0);

    // In a group that keeps one toggle on, the one that is on cannot be switched off by a tap.
    EXPECT_EQ(widgets.Toggle(N("/P/G/A"), false), "");
    EXPECT_TRUE(widgets.WidgetValue(N("/P/G/A"))->AsBool());
    EXPECT_EQ(widgets.Toggle(N("/P/G/B"), true), "");
    EXPECT_FALSE(widgets.WidgetValue(N("/P/G/A"))->AsBool());

    EXPECT_EQ(widgets.Choose(N("/P/D"), 1), "");
    EXPECT_EQ(widgets.Text(N("/P/D")), "Two");
    EXPECT_EQ(widgets.Choose(N("/P/D"), 2), "no option 2 (it has 2)");

    // The limit counts characters, not bytes; the edit ends once, and the focus goes.
    EXPECT_EQ(widgets.Type(N("/P/I"), "한국abc"), "");
    EXPECT_EQ(edited, "한국ab");
    EXPECT_EQ(endEdits, 1);
    EXPECT_EQ(events.Selected(), nullptr);

    N("/P/S").SetActive(false);
    EXPECT_EQ(widgets.Slide(N("/P/S"), 1.0f), "it hidden");
    N("/P/D").Get<Dropdown>()->interactable = false;
    EXPECT_EQ(widgets.Choose(N("/P/D"), 0), "it not interactable");
    EXPECT_EQ(widgets.Type(N("/P/L"), "x"), "no text input");
    EXPECT_EQ(widgets.Toggle(N("/P/L"), true), "no toggle");
}
