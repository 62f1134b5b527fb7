#include <gtest/gtest.h>

#include "engine/audio/HeadlessAudio.h"
#include "engine/layout/Binder.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/widgets/Widgets.h"

using namespace engine;

namespace {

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

TEST(Binder, WiredButtonsPlayTheirCueFirstAndTheScopeCarriesTheOwner) {
    BinderFixture f;
    Binder b(f.scene, f.console, &f.audio, "PageHelper");
    std::vector<std::string> order;
    int value = 3;
    b.Wire("/Page/Ok", [&] {
        order.push_back(f.backend.PlaysSinceCheck(Binder::kClickCue).empty() ? "no cue" : "after cue");
    });
    b.Console().Field("value", value);
    f.scene.Find("/Page/Ok")->Get<Button>()->onClick.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"after cue"}));
    EXPECT_EQ(f.console.Names(), (std::vector<std::string>{"PageHelper.value"}));
    f.console.Unregister(b.Owner());
    EXPECT_TRUE(f.console.Names().empty());
}

}  // namespace
