/*
 * Feeds XML layouts to LayoutLoader and checks the Scene it fills, or the LayoutError it throws.
 * Tests mostly follow one path: make a Scene, load a string or a file into it, find nodes by
 * slash-separated path, then compare their components with expected values. Cases with many
 * variants sit in tables walked by a loop, with the failing row named in the test output.
 * CheckTree walks a loaded tree for the test that goes through the layout folder. The last stage
 * is covered too, as one test sends touches and typed text through an EventSystem to a loaded
 * screen. Scenes are local to their test, so tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/input/EventSystem.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/NodeValues.h"
#include "engine/widgets/Widgets.h"
#include "tests/engine/storage/TempFolder.h"

using namespace engine;

// Each row is a small broken document with the position and wording its error must carry. To add a
// row, put the faulty element on a line of its own so that the expected line number tells it from
// its neighbours.
TEST(LayoutLoader, ReportsFileLineAndElementPath) {
    struct Case {
        const char* xml;
        int line;
        // A fragment of the error's path: the names from the top down, then the element's tag, as
        // in "/A/B <blink>". Styles and templates are shown by kind and name, such as "style t
        // <style>".
        const char* path;
        // A fragment too, so a message can be reworded around it without touching the table.
        const char* message;
    } cases[] = {
        {"<layout>\n<node name=\"A\">\n  <blink name=\"B\"/>\n</node>\n</layout>", 3, "/A/B <blink>",
         "unknown element"},
        {"<layout>\n<node name=\"A\">\n  <label name=\"T\" colour=\"#FFFFFF\"/>\n</node></layout>", 3,
         "/A/T <label>", "unknown attribute 'colour'"},
        {"<layout>\n\n<slider name=\"S\" min=\"0\" max=\"ten\"/></layout>", 3, "/S <slider>",
         "bad number 'ten'"},
        {"<layout>\n<node name=\"A\" size=\"10\"/></layout>", 2, "/A <node>", "expected 2 numbers"},
        {"<layout>\n<image name=\"M\" aspect=\"0\"/></layout>", 2, "/M <image>", "width over height"},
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
        {"<layout>\n<style name=\"t\" font-size=\"30\"/>\n<label name=\"L\"\n style=\"title\"/></layout>", 3,
         "/L <label>", "attribute style=\"title\": no style of that name"},
        {"<layout>\n<label name=\"L\" style=\"t\"/>\n<style name=\"t\"/></layout>", 2, "/L <label>",
         "no style of that name is defined above"},
        {"<layout>\n<node name=\"A\">\n<style name=\"t\"/></node></layout>", 3, "/A style t <style>",
         "at the top of a layout file"},
        {"<layout>\n<style name=\"t\"/>\n<style name=\"t\"/></layout>", 3, "style t <style>",
         "defined already, at test.xml:2"},
        {"<layout>\n<style name=\"t\" text=\"Hi\"/></layout>", 2, "style t <style>",
         "unknown attribute 'text'"},
        {"<layout>\n<style name=\"t\" font-size=\"0\"/></layout>", 2, "style t <style>", "must be positive"},
        {"<layout>\n<style font-size=\"20\"/></layout>", 2, "<style>", "a style needs a name"},
        {"<layout>\n<style name=\"t\"/>\n<image name=\"I\" style=\"t\"/></layout>", 3, "/I <image>",
         "unknown attribute 'style'"},
        {"<layout>\n<label name=\"L\" text-entry=\"Notice\"/></layout>", 2, "/L <label>", "as Notice:3"},
        {"<layout>\n<label name=\"L\" text-entry=\"Notice:x\"/></layout>", 2, "/L <label>", "as Notice:3"},
        {"<layout>\n<label name=\"L\" text-entry=\":3\"/></layout>", 2, "/L <label>", "as Notice:3"},
        {"<layout>\n<button name=\"B\" text-entry=\"Notice:-1\"/></layout>", 2, "/B <button>", "as Notice:3"},
        {"<layout>\n<dropdown name=\"D\" text-entry=\"Notice:1\"/></layout>", 2, "/D <dropdown>",
         "unknown attribute 'text-entry'"},
        {"<layout>\n<node name=\"C\" values=\"kind\"/></layout>", 2, "/C <node>", "key=number pairs"},
        {"<layout>\n<node name=\"C\" values=\"kind=two\"/></layout>", 2, "/C <node>",
         "bad whole number 'two' for kind"},
        {"<layout>\n<node name=\"C\" values=\"kind=1 kind=2\"/></layout>", 2, "/C <node>", "given twice"},
        {"<layout>\n<node name=\"C\" values=\" \"/></layout>", 2, "/C <node>", "key=number pairs"},
    };
    for (const Case& c : cases) {
        // A new scene for each row: a load that fails midway may leave nodes behind, and sibling
        // names must be unique, so a shared scene could give a later row the wrong error.
        Scene scene;
        LayoutLoader loader(scene);
        try {
            loader.LoadString(c.xml, "test.xml");
            // Reached only when the load did not throw. ADD_FAILURE is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "no error for " << c.xml;
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.file, "test.xml");
            EXPECT_EQ(e.line, c.line) << e.what();
            EXPECT_NE(e.path.find(c.path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind with start position 0 can match only at the very beginning, which makes this a
            // "starts with" test. For the first row the message has to begin with "test.xml:3: ".
            EXPECT_EQ(std::string(e.what()).rfind("test.xml:" + std::to_string(c.line) + ": ", 0), 0u)
                << e.what();
        }
    }
}

// The numbers are exact in binary floating point (0.5, 0.75, 1.5), so comparing with EXPECT_EQ is
// sound here; a value such as 0.1 would need care with its float type.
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
    // No fit-min was given, so this pins the default: shrinking text may go down to half size.
    EXPECT_EQ(scene.Find("/Name")->Get<Label>()->MinFitScale(), 0.5f);
    EXPECT_EQ(scene.Find("/Tight")->Get<Label>()->MinFitScale(), 0.75f);
    EXPECT_EQ(scene.Find("/Tight")->Get<Label>()->Style().spriteScale, 1.5f);
    EXPECT_EQ(scene.Find("/Name")->Get<Label>()->Style().spriteScale, 1.0f);
}

// One document covers anchors, the child nodes that widgets make for themselves, scroll content
// and templates. Paths such as /Panel/Ok/Label reach parts that the XML never mentions, so
// renaming a default part breaks layouts and code that look it up by name.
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
    // A fatal check follows because the pointer is dereferenced straight after it.
    Node* ok = scene.Find("/Panel/Ok");
    ASSERT_NE(ok, nullptr);
    // Worked from the far corner of the 720 x 1280 canvas: the inset puts the panel's right and
    // bottom edges at 700 and 1240, pos moves the button's corner to 690 and 1230, and taking off
    // its size gives x 490, y 1150. y grows downwards.
    EXPECT_EQ(ok->ScreenRect(), (Rect{720 - 20 - 10 - 200, 1280 - 40 - 10 - 80, 200, 80}));
    // The last two hex digits are alpha: 0x80 is 128. On a button the color attribute goes to the
    // Image on the button's own node, while the text goes to its Label child.
    EXPECT_EQ(ok->Get<Image>()->color, Color::FromRgba8(255, 0, 0, 128));
    EXPECT_EQ(scene.Find("/Panel/Ok/Label")->Get<Label>()->Text(), "OK");
    // Default parts sit inside their widget: an input's text 16 px in from every edge.
    const Rect seedRect = scene.Find("/Panel/Seed")->ScreenRect();
    // The margin is taken off both sides, hence 32 from each dimension: the 300 x 60 field leaves
    // 268 x 28 for its text.
    EXPECT_EQ(scene.Find("/Panel/Seed/Text")->ScreenRect(),
              (Rect{seedRect.x + 16, seedRect.y + 16, seedRect.w - 32, seedRect.h - 32}));
    auto* cost = scene.Find("/Panel/Cost")->Get<Slider>();
    EXPECT_EQ(cost->Value(), 4.0f);
    // Value 4 in the range 0 to 8 is (4 - 0) / (8 - 0) = 0.5 of the way along.
    EXPECT_EQ(scene.Find("/Panel/Cost/Handle")->rect.anchorMin.x, 0.5f);  // placed when loaded
    auto* seed = scene.Find("/Panel/Seed")->Get<TextInput>();
    EXPECT_EQ(seed->contentType, TextInput::ContentType::Integer);
    EXPECT_EQ(seed->characterLimit, 9);
    EXPECT_EQ(scene.Find("/Panel/Seed/Text")->Get<Label>()->Text(), "1234");
    Node* row = scene.Find("/Panel/List/Content/Row");  // scroll children go into the content
    ASSERT_NE(row, nullptr);
    // The XML entities are decoded once, by the parser, so the label holds real angle brackets.
    EXPECT_EQ(row->Get<Label>()->Text(), "a <b>");
    EXPECT_EQ(scene.Find("/Panel/List/Content")->rect.size.y, 500.0f);

    // A template is kept apart from the live tree: Template finds it by name, but no node appears
    // under the root until Instantiate makes a copy.
    ASSERT_NE(scene.Template("Entry"), nullptr);
    EXPECT_EQ(scene.Find("/Entry"), nullptr);
    Node& made = scene.Instantiate("Entry", scene.Root());
    // The toggle inside the template has no name of its own, so the copy takes the template's.
    EXPECT_EQ(made.name, "Entry");
    EXPECT_TRUE(made.Get<Toggle>()->IsOn());
    EXPECT_TRUE(made.Find("Checkmark")->ActiveSelf());
}

// A style gives text attributes to a label and to a widget's caption; the element's own attributes win;
// a style defined in an included file serves the includer, also when the file is included twice.
TEST(LayoutLoader, NamedStylesGiveTextAttributesTheElementOverrides) {
    TempFolder dir;
    WriteText(dir / "styles.xml", R"(<layout>
      <style name="title" font-size="40" color="#FF0000" align="center" valign="middle" wrap="false"/>
      <style name="small" font-size="20"/>
    </layout>)");
    WriteText(dir / "screen.xml", R"(<layout>
      <include file="styles.xml"/>
      <include file="styles.xml"/>
      <label name="Plain" style="title" text="a"/>
      <label name="Own" style="title" color="#0000FF" align="right" font-size="30" text="b"/>
      <label name="Partial" style="small" text="c"/>
      <button name="Button" style="title" text="d"/>
      <button name="Dark" style="title" text-color="#00FF00" text="e"/>
      <toggle name="Toggle" style="small" text="f"/>
      <dropdown name="Drop" style="title" options="x|y"/>
      <input name="Field" style="small" placeholder="type"/>
    </layout>)");
    Scene scene;
    // The loader is a temporary, gone at the end of this statement. What the checks below read
    // must therefore live in the scene and not in the loader.
    LayoutLoader(scene).LoadFile(dir / "screen.xml");
    const Color red = Color::FromRgba8(255, 0, 0), blue = Color::FromRgba8(0, 0, 255);
    // Expected values for what a style leaves unset on a plain label are read from TextStyle
    // itself, so changing its defaults does not break those rows.
    const TextStyle plain{};
    // Three sources meet in each row: the element's own attributes, then the named style, then the
    // defaults. "/Own" takes 30, blue and right from itself but middle and no wrapping from
    // "title". Captions have defaults of their own: "/Toggle/Label" gets only size 20 from "small"
    // and stays left, middle and unwrapped.
    struct Case {
        const char* path;
        float fontSize;
        Color color;
        HAlign align;
        VAlign valign;
        bool wrap;
    } cases[] = {
        {"/Plain", 40, red, HAlign::Center, VAlign::Middle, false},
        {"/Own", 30, blue, HAlign::Right, VAlign::Middle, false},
        {"/Partial", 20, plain.color, plain.align, plain.valign, plain.wrap},
        {"/Button/Label", 40, red, HAlign::Center, VAlign::Middle, false},
        {"/Dark/Label", 40, Color::FromRgba8(0, 255, 0), HAlign::Center, VAlign::Middle, false},
        {"/Toggle/Label", 20, plain.color, HAlign::Left, VAlign::Middle, false},
        {"/Drop/Label", 40, red, HAlign::Center, VAlign::Middle, false},
        {"/Field/Text", 20, plain.color, HAlign::Left, VAlign::Middle, false},
        {"/Field/Placeholder", 20, Color{0.6f, 0.6f, 0.6f, 1}, HAlign::Left, VAlign::Middle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Node* n = scene.Find(c.path);
        // Fatal, so a missing node ends the whole test, not just this row.
        ASSERT_NE(n, nullptr);
        const TextStyle& s = n->Get<Label>()->Style();
        EXPECT_EQ(s.fontSize, c.fontSize);
        EXPECT_EQ(s.color, c.color);
        EXPECT_EQ(s.align, c.align);
        EXPECT_EQ(s.valign, c.valign);
        EXPECT_EQ(s.wrap, c.wrap);
    }
    // A button's own colour stays its background's.
    EXPECT_EQ(scene.Find("/Button")->Get<Image>(), nullptr);
    // Styles belong to one load: another file does not see them.
    EXPECT_THROW(
        LayoutLoader(scene).LoadString(R"(<layout><label name="X" style="title"/></layout>)", "other.xml"),
        LayoutError);
}

// text-entry names the list and entry a label shows; on a widget with a caption it goes to the caption,
// which is made for it even without a text. Where it was declared goes with it, into template copies too.
TEST(LayoutLoader, TextEntriesMarkTheLabelsThatShowThem) {
    Scene scene;
    LayoutLoader(scene).LoadString(R"(<layout>
      <label name="Title" text="Settings" text-entry="Notice:3"/>
      <button name="Quit" text="Quit"
              text-entry="Notice:4"/>
      <button name="Bare" text-entry="Content:12"/>
      <toggle name="Tick" text-entry="Notice:11">
        <label name="Label" text-entry="Notice:99"/>
      </toggle>
      <template name="Row"><label text-entry="Policy:0"/></template>
    </layout>)",
                                   "entries.xml");
    struct Case {
        const char* path;
        const char* list;
        int entry;
        int line;
    } cases[] = {
        {"/Title", "Notice", 3, 2},
        {"/Quit/Label", "Notice", 4, 3},
        {"/Bare/Label", "Content", 12, 5},
        {"/Tick/Label", "Notice", 11, 6},  // the toggle's own attribute wins over its given caption's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Node* n = scene.Find(c.path);
        ASSERT_NE(n, nullptr);
        ASSERT_NE(n->Get<Label>(), nullptr);
        const TextEntry* t = n->Get<TextEntry>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->list, c.list);
        EXPECT_EQ(t->entry, c.entry);
        EXPECT_EQ(t->file, "entries.xml");
        EXPECT_EQ(t->line, c.line);
    }
    // The entry is handed to the caption and not also left on the button, so code that goes
    // through the entries meets it once.
    EXPECT_EQ(scene.Find("/Quit")->Get<TextEntry>(), nullptr);
    Node& row = scene.Instantiate("Row", scene.Root());
    // Checks the copy, not the template: Instantiate has to carry the component over. Entry 0 is
    // valid, while a negative number is refused, as the error table shows.
    ASSERT_NE(row.Get<TextEntry>(), nullptr);
    EXPECT_EQ(row.Get<TextEntry>()->list, "Policy");
}

namespace {
// Checks the descendants of n, not n itself, and calls itself for each child it goes into.
// Failures are not fatal, so one run lists every problem it meets; file serves only to label them.
void CheckTree(const Node& n, const Rect& canvas, const std::string& file) {
    // Made anew in each call, so names must differ among siblings but may recur elsewhere in the
    // tree. Lookups go by name, and a duplicate would make a path ambiguous. The test comes before
    // the "bleed" skip, so tagged nodes need unique names as well.
    std::set<std::string> names;
    for (auto& c : n.Children()) {
        EXPECT_TRUE(names.insert(c->name).second)
            << file << ": two children of " << n.Path() << " are named " << c->name;
        // Art drawn past the screen's edge on purpose (cloud strips that drift in, a bar's cover for a
        // notch) is tagged "bleed", with all it holds.
        if (c->tag == "bleed") continue;
        // dynamic_cast also accepts classes derived from Widget, so new widget types are covered
        // without a change here. Nodes with no widget may lie anywhere, but their children are
        // still visited.
        bool isWidget = false;
        for (auto& comp : c->Components())
            if (dynamic_cast<Widget*>(comp.get())) isWidget = true;
        Rect r = c->ScreenRect();
        if (isWidget) {
            // Half a pixel of slack allows for rounding: a right edge at 720.4 passes on a 720
            // wide canvas and 720.6 fails. The right and bottom limits are the canvas's width and
            // height themselves, so the canvas passed in has to start at 0, 0.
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
    // Counted so that a folder without layouts fails the test instead of passing with nothing
    // checked.
    int files = 0;
    // Looks at this folder only, without going into subfolders.
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".xml") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        Scene scene;
        LayoutLoader loader(scene);
        // Not fatal: after a failed load the tree check still runs on whatever was built.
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
    // A tap takes two frames, press then release, each with its own BeginFrame and Process.
    // Putting both touches in one frame would test a different sequence. The point is the centre
    // of the node's rectangle, so nothing may cover it there.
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
    // Typed text has no target of its own; this tap selects the field that is to receive it.
    tap(scene.Find("/Demo/Name"));
    input.BeginFrame();
    input.TypeText("Acme Arms of the Far North Coast");
    events.Process(input);
    // The typed text has 32 characters and the field keeps the first 20, so overlong input is cut,
    // not refused as a whole.
    EXPECT_EQ(scene.Find("/Demo/Name")->Get<TextInput>()->Text(), "Acme Arms of the Far");
    EXPECT_EQ(scene.Find("/Demo/Size/Label")->Get<Label>()->Text(), "Medium");
    EXPECT_NE(scene.Find("/Demo/Story")->Get<Typewriter>(), nullptr);
}

// A tag says what a node is for; templates keep it in their copies.
TEST(LayoutLoader, TagsAreKeptAndCopied) {
    Scene scene;
    LayoutLoader(scene).LoadString(
        R"(<layout><node name="Bar"><button name="A" tag="panel-button"/><node name="B"/></node>
           <template name="Row"><node name="Row" tag="row"/></template></layout>)",
        "tags.xml");
    EXPECT_EQ(scene.Find("/Bar/A")->tag, "panel-button");
    EXPECT_EQ(scene.Find("/Bar/B")->tag, "");
    EXPECT_EQ(scene.Instantiate("Row", scene.Root()).tag, "row");
}

TEST(LayoutLoader, NamedValuesAreKeptAndCopied) {
    Scene scene;
    LayoutLoader(scene).LoadString(
        R"(<layout><pointer-area name="Card" values="number=3 kind=-1"/><node name="Plain"/>
           <template name="Row"><node name="Row" values="number=7"/></template></layout>)",
        "values.xml");
    // The values attribute becomes a NodeValues component on the node. Numbers are whole and may
    // be negative.
    const NodeValues* v = scene.Find("/Card")->Get<NodeValues>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Get("number"), 3);
    EXPECT_EQ(v->Get("kind"), -1);
    EXPECT_FALSE(v->Has("other"));
    // The second argument is returned when the key is absent, so callers can do without calling
    // Has first.
    EXPECT_EQ(v->Get("other", 5), 5);
    // Without the attribute no component is made, so code must check for null before reading
    // values.
    EXPECT_EQ(scene.Find("/Plain")->Get<NodeValues>(), nullptr);
    EXPECT_EQ(scene.Instantiate("Row", scene.Root()).Get<NodeValues>()->Get("number"), 7);
}

// The builder recurses once per level of elements: a file nested thousands deep (the kept one was
// found by fuzzing and took the program down the stack) stops with an error at the first level too
// many, wherever the levels come from.
TEST(LayoutLoader, DeepNestingStopsWithAnErrorNotACrash) {
    auto nested = [](int levels, const std::string& inner = "") {
        std::string s = "<layout>\n";
        for (int i = 0; i < levels; ++i) s += "<node name=\"n\">\n";
        s += inner;
        for (int i = 0; i < levels; ++i) s += "</node>";
        return s + "</layout>";
    };
    {
        Scene scene;
        EXPECT_NO_THROW(LayoutLoader(scene).LoadString(nested(64), "ok.xml"));
        std::string deepest;
        for (int i = 0; i < 64; ++i) deepest += "/n";
        EXPECT_NE(scene.Find(deepest), nullptr);
    }
    TempFolder temp;
    WriteText(temp / "inner.xml", nested(10));
    const struct {
        std::string name, xml;
        int line;
    } cases[] = {
        {"65 levels", nested(65), 66},
        {"a template's child one level too deep",
         nested(64, "<template name=\"T\"><node name=\"R\"/></template>"), 66},
        {"an include adding the levels", nested(60, "<include file=\"inner.xml\"/>"), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(temp / "deep.xml", c.xml);
        Scene scene;
        try {
            // Loaded from disk, not from a string, so that the include finds inner.xml in the same
            // folder.
            LayoutLoader(scene).LoadFile(temp / "deep.xml");
            ADD_FAILURE() << "accepted";
        } catch (const LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find("elements nest deeper than 64 levels"), std::string::npos)
                << e.what();
            EXPECT_EQ(e.line, c.line) << e.what();
        }
    }
    Scene scene;
    try {
        // The path is joined from two adjacent string literals, so GUNWORKS_TEST_DIR must expand
        // to a quoted string.
        LayoutLoader(scene).LoadFile(GUNWORKS_TEST_DIR "/fuzz/layout/deep-nesting-5800.xml");
        ADD_FAILURE() << "accepted";
    } catch (const LayoutError& e) {
        // The message starts with the bare file name, although the load was given a longer path.
        EXPECT_EQ(std::string(e.what()).rfind("deep-nesting-5800.xml:66: ", 0), 0u) << e.what();
    }
}
