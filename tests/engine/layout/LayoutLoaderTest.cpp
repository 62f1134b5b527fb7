#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/input/EventSystem.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/widgets/Widgets.h"

using namespace engine;

TEST(LayoutLoader, ReportsFileLineAndElementPath) {
    struct Case {
        const char* xml;
        int line;
        const char* path;
        const char* message;
    } cases[] = {
        {"<layout>\n<node name=\"A\">\n  <blink name=\"B\"/>\n</node>\n</layout>", 3, "/A/B <blink>",
         "unknown element"},
        {"<layout>\n<node name=\"A\">\n  <label name=\"T\" colour=\"#FFFFFF\"/>\n</node></layout>", 3,
         "/A/T <label>", "unknown attribute 'colour'"},
        {"<layout>\n\n<slider name=\"S\" min=\"0\" max=\"ten\"/></layout>", 3, "/S <slider>",
         "bad number 'ten'"},
        {"<layout>\n<node name=\"A\" size=\"10\"/></layout>", 2, "/A <node>", "expected 2 numbers"},
        {"<layout>\n<image name=\"I\" color=\"#12345\"/></layout>", 2, "/I <image>", "#RRGGBB"},
        {"<layout>\n<node name=\"A\"/>\n<node name=\"B\"/>\n<node name=\"A\"/></layout>", 4, "/A <node>",
         "already named 'A'"},
        {"<layout>\n<node name=\"P\" anchor=\"upper-left\"/></layout>", 2, "/P <node>", "top-left"},
        {"<layout>\n<node/></layout>", 2, "", "needs a name"},
        {"<layout>\n<node name=\"A\">\n<node name=\"B\">\n<node name=\"C\" "
         "active=\"maybe\"/></node></node></layout>",
         4, "/A/B/C <node>", "true or false"},
        {"<layout>\n<template name=\"Row\"><node name=\"R\"/><node name=\"S\"/></template></layout>", 2,
         "template Row <template>", "exactly one element"},
        {"<layout>\n<dropdown name=\"D\" options=\"a|b\" value=\"2\"/></layout>", 2, "/D <dropdown>",
         "no such option"},
        {"<layout>\n<label name=\"N\" fit=\"squeeze\"/></layout>", 2, "/N <label>", "overflow, shrink"},
        {"<layout>\n<label name=\"N\" fit=\"shrink\" fit-min=\"0\"/></layout>", 2, "/N <label>", "above 0"},
        {"<layout>\n<node name=\"A\">\n</layout>", 3, "(document)", ""},
        {"<screen/>", 1, "<screen>", "must be <layout>"},
    };
    for (const Case& c : cases) {
        Scene scene;
        LayoutLoader loader(scene);
        try {
            loader.LoadString(c.xml, "test.xml");
            ADD_FAILURE() << "no error for " << c.xml;
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.file, "test.xml");
            EXPECT_EQ(e.line, c.line) << e.what();
            EXPECT_NE(e.path.find(c.path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("test.xml:" + std::to_string(c.line) + ": ", 0), 0u)
                << e.what();
        }
    }
}

TEST(LayoutLoader, LabelFitModesAndIconScale) {
    Scene scene;
    LayoutLoader loader(scene);
    loader.LoadString(R"(<layout>
      <label name="Plain" size="100 40"/>
      <label name="Name" size="100 40" fit="shrink"/>
      <label name="Tight" size="100 40" fit="shrink" fit-min="0.75" sprite-scale="1.5"/>
    </layout>)",
                      "fit.xml");
    EXPECT_EQ(scene.Find("/Plain")->Get<Label>()->FitMode(), Label::Fit::Overflow);
    EXPECT_EQ(scene.Find("/Name")->Get<Label>()->FitMode(), Label::Fit::Shrink);
    EXPECT_EQ(scene.Find("/Name")->Get<Label>()->MinFitScale(), 0.5f);
    EXPECT_EQ(scene.Find("/Tight")->Get<Label>()->MinFitScale(), 0.75f);
    EXPECT_EQ(scene.Find("/Tight")->Get<Label>()->Style().spriteScale, 1.5f);
    EXPECT_EQ(scene.Find("/Name")->Get<Label>()->Style().spriteScale, 1.0f);
}

TEST(LayoutLoader, BuildsRectsWidgetsPartsAndTemplates) {
    Scene scene;
    LayoutLoader loader(scene);
    loader.LoadString(R"(<layout>
      <node name="Panel" anchor="stretch" inset="20 40 20 40">
        <button name="Ok" anchor="bottom-right" pos="-10 -10" size="200 80" color="#FF000080" text="OK"/>
        <slider name="Cost" anchor="top-stretch" size="0 40" min="0" max="8" whole="true" value="4"/>
        <input name="Seed" size="300 60" content="integer" limit="9" text="1234"/>
        <scroll name="List" anchor="top-left" size="300 200" content-size="0 500">
          <label name="Row" anchor="top-stretch" size="0 50" text="a &lt;b&gt;" rich="false"/>
        </scroll>
      </node>
      <template name="Entry"><toggle size="300 50" on="true"/></template>
    </layout>)",
                      "inline.xml");
    Node* ok = scene.Find("/Panel/Ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->ScreenRect(), (Rect{720 - 20 - 10 - 200, 1280 - 40 - 10 - 80, 200, 80}));
    EXPECT_EQ(ok->Get<Image>()->color, Color::FromRgba8(255, 0, 0, 128));
    EXPECT_EQ(scene.Find("/Panel/Ok/Label")->Get<Label>()->Text(), "OK");
    // Default parts sit inside their widget: an input's text 16 px in from every edge.
    const Rect seedRect = scene.Find("/Panel/Seed")->ScreenRect();
    EXPECT_EQ(scene.Find("/Panel/Seed/Text")->ScreenRect(),
              (Rect{seedRect.x + 16, seedRect.y + 16, seedRect.w - 32, seedRect.h - 32}));
    auto* cost = scene.Find("/Panel/Cost")->Get<Slider>();
    EXPECT_EQ(cost->Value(), 4.0f);
    EXPECT_EQ(scene.Find("/Panel/Cost/Handle")->rect.anchorMin.x, 0.5f);  // placed when loaded
    auto* seed = scene.Find("/Panel/Seed")->Get<TextInput>();
    EXPECT_EQ(seed->contentType, TextInput::ContentType::Integer);
    EXPECT_EQ(seed->characterLimit, 9);
    EXPECT_EQ(scene.Find("/Panel/Seed/Text")->Get<Label>()->Text(), "1234");
    Node* row = scene.Find("/Panel/List/Content/Row");  // scroll children go into the content
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Get<Label>()->Text(), "a <b>");
    EXPECT_EQ(scene.Find("/Panel/List/Content")->rect.size.y, 500.0f);

    ASSERT_NE(scene.Template("Entry"), nullptr);
    EXPECT_EQ(scene.Find("/Entry"), nullptr);
    Node& made = scene.Instantiate("Entry", scene.Root());
    EXPECT_EQ(made.name, "Entry");
    EXPECT_TRUE(made.Get<Toggle>()->IsOn());
    EXPECT_TRUE(made.Find("Checkmark")->ActiveSelf());
}

namespace {
void CheckTree(const Node& n, const Rect& canvas, const std::string& file) {
    std::set<std::string> names;
    for (auto& c : n.Children()) {
        EXPECT_TRUE(names.insert(c->name).second)
            << file << ": two children of " << n.Path() << " are named " << c->name;
        bool isWidget = false;
        for (auto& comp : c->Components())
            if (dynamic_cast<Widget*>(comp.get())) isWidget = true;
        Rect r = c->ScreenRect();
        if (isWidget) {
            EXPECT_TRUE(r.x >= canvas.x - 0.5f && r.y >= canvas.y - 0.5f && r.x + r.w <= canvas.w + 0.5f &&
                        r.y + r.h <= canvas.h + 0.5f)
                << file << ": " << c->Path() << " lies outside the canvas (" << r.x << ", " << r.y << ", "
                << r.w << " x " << r.h << ")";
        }
        // What a scroll view holds may run past the canvas; it is clipped to the view.
        if (!c->Get<ScrollView>()) CheckTree(*c, canvas, file);
    }
}
}  // namespace

TEST(LayoutLoader, EveryLayoutFileLoadsInsideTheCanvas) {
    std::filesystem::path dir = std::filesystem::path(GUNWORKS_ASSET_DIR) / "layout";
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".xml") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        Scene scene;
        LayoutLoader loader(scene);
        EXPECT_NO_THROW(loader.LoadFile(entry.path()));
        CheckTree(scene.Root(), Rect{0, 0, 720, 1280}, entry.path().filename().string());
    }
    EXPECT_GT(files, 0);
}

TEST(LayoutLoader, DemoScreenWorksThroughTheEventSystem) {
    Scene scene;
    LayoutLoader(scene).LoadFile(std::filesystem::path(GUNWORKS_ASSET_DIR) / "layout" / "demo.xml");
    for (const char* path : {"/Demo/Title", "/Demo/PlayButton", "/Demo/Volume", "/Demo/Sound", "/Demo/Size",
                             "/Demo/Name", "/Demo/List", "/Demo/Story"})
        EXPECT_NE(scene.Find(path), nullptr) << path;
    EventSystem events(scene);
    InputState input;
    auto tap = [&](Node* n) {
        Vec2 p = n->ScreenRect().Center();
        input.BeginFrame();
        input.TouchDown(0, p);
        events.Process(input);
        input.BeginFrame();
        input.TouchUp(0, p);
        events.Process(input);
    };
    int plays = 0;
    scene.Find("/Demo/PlayButton")->Get<Button>()->onClick.AddListener([&] { ++plays; });
    tap(scene.Find("/Demo/PlayButton"));
    EXPECT_EQ(plays, 1);
    auto* sound = scene.Find("/Demo/Sound")->Get<Toggle>();
    EXPECT_TRUE(sound->IsOn());
    tap(scene.Find("/Demo/Sound"));
    EXPECT_FALSE(sound->IsOn());
    tap(scene.Find("/Demo/Name"));
    input.BeginFrame();
    input.TypeText("Acme Arms of the Far North Coast");
    events.Process(input);
    EXPECT_EQ(scene.Find("/Demo/Name")->Get<TextInput>()->Text(), "Acme Arms of the Far");
    EXPECT_EQ(scene.Find("/Demo/Size/Label")->Get<Label>()->Text(), "Medium");
    EXPECT_NE(scene.Find("/Demo/Story")->Get<Typewriter>(), nullptr);
}
