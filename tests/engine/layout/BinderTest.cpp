/*
 * Checks what happens when code asks for a widget by path and type: it gets the widget from the
 * scene, or a BindError whose text names the owner, the wanted kind and the path. A layout is
 * loaded from a string first, and a Binder over the same scene then looks things up. If the loader
 * also filled a LayoutSources and the Binder was given it, the text can begin with a file and
 * line.
 */
#include <gtest/gtest.h>

#include "engine/audio/HeadlessAudio.h"
#include "engine/layout/Binder.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/widgets/Widgets.h"

using namespace engine;

namespace {

// backend stands before audio because audio is built from it and members are initialised in order
// of declaration.
struct BinderFixture {
    Scene scene;
    Console console;
    HeadlessAudio backend;
    Audio audio{backend};
    BinderFixture() {
        LayoutLoader(scene).LoadString(
            R"(<layout><node name="Page"><button name="Ok" size="10 10"/><label name="Text"/></node></layout>)",
            "page.xml");
    }
};

TEST(Binder, MissingOrMistypedWidgetsNameThePathAndTheKind) {
    BinderFixture f;
    Binder b(f.scene, f.console, &f.audio, "PageHelper");
    EXPECT_EQ(&b.Need<Button>("/Page/Ok"), f.scene.Find("/Page/Ok")->Get<Button>());
    // A missing node is no error for Find, which gives nullptr; a node of the wrong kind throws
    // from Find as it does from Need.
    EXPECT_EQ(b.Find<Label>("/Page/Missing"), nullptr);
    struct Case {
        std::function<void()> bind;
        const char* message;
    } cases[] = {
        {[&] { b.Need<Button>("/Page/Missing"); },
         "PageHelper: layout needs a Button at /Page/Missing, found no node"},
        {[&] { b.Need<Slider>("/Page/Text"); },
         "PageHelper: layout needs a Slider at /Page/Text, found a node without one"},
        {[&] { b.Find<Slider>("/Page/Text"); },
         "PageHelper: layout needs a Slider at /Page/Text, found a node without one"},
        {[&] { b.Wire("/Page/Text", [] {}); },
         "PageHelper: layout needs a Button at /Page/Text, found a node without one"},
    };
    for (const Case& c : cases) {
        try {
            c.bind();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const BindError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// With what the loader recorded, the message starts at the file and line a reader must fix: the
// nearest node the layout declares above a missing one, or the mistyped node itself.
TEST(Binder, WithTheLayoutSourcesAFaultNamesFileAndLine) {
    Scene scene;
    Console console;
    LayoutSources sources;
    LayoutLoader(scene, &sources)
        .LoadString(
            "<layout>\n<node name=\"Menu\">\n  <node name=\"Sound\">\n"
            "    <slider name=\"Music\"/>\n    <label name=\"Title\"/>\n  </node>\n</node></layout>",
            "menus.xml");
    Binder b(scene, console, nullptr, "SettingHelper", &sources);
    EXPECT_NE(b.Find<Slider>("/Menu/Sound/Music"), nullptr);
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"/Menu/Sound/EffectsSlider",
         "menus.xml:3: SettingHelper: layout needs a Slider at /Menu/Sound/EffectsSlider, found no node "
         "(/Menu/Sound has no child 'EffectsSlider')"},
        {"/Menu/Volume/EffectsSlider",
         "menus.xml:2: SettingHelper: layout needs a Slider at /Menu/Volume/EffectsSlider, found no node "
         "(/Menu has no child 'Volume')"},
        {"/Menu/Sound/Title",
         "menus.xml:5: SettingHelper: layout needs a Slider at /Menu/Sound/Title, found a node without one"},
        // A part the loader made (the slider's handle) is reported at its widget.
        {"/Menu/Sound/Music/Handle",
         "menus.xml:4: SettingHelper: layout needs a Slider at /Menu/Sound/Music/Handle, found a node "
         "without one"},
        {"/Options/Slider",
         "SettingHelper: layout needs a Slider at /Options/Slider, found no node (the root has no child "
         "'Options')"},
    };
    for (const auto& c : cases) {
        try {
            b.Need<Slider>(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const BindError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(Binder, WiredButtonsPlayTheirCueFirstAndTheScopeCarriesTheOwner) {
    BinderFixture f;
    Binder b(f.scene, f.console, &f.audio, "PageHelper");
    std::vector<std::string> order;
    int value = 3;
    // The handler looks at the recorded plays while it runs, so a cue played after it would show
    // as "no cue".
    b.Wire("/Page/Ok", [&] {
        order.push_back(f.backend.PlaysSinceCheck(Binder::kClickCue).empty() ? "no cue" : "after cue");
    });
    b.Console().Field("value", value);
    f.scene.Find("/Page/Ok")->Get<Button>()->onClick.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"after cue"}));
    EXPECT_EQ(f.console.Names(), (std::vector<std::string>{"PageHelper.value"}));
    // The owner that prefixes the field's name is also the key that removes it.
    f.console.Unregister(b.Owner());
    EXPECT_TRUE(f.console.Names().empty());
}

}  // namespace
