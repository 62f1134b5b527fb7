/*
 * Tests the scenario scripts in two stages: ParseScenario turns text into a tree of commands or
 * throws a ScenarioError, and ScenarioRunner carries the tree out against a ScenarioHost. The
 * ScenarioRun fixture builds a host from a small scene, a console class and fake widgets. Its
 * hooks write frames, cues and output into fixture fields, which the tests compare with exact
 * lists. Many checks are on whole messages of the form "file:line: expected ... found ...", so
 * rewording one in the engine breaks rows here.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/console/ScenarioRunner.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ScrollView.h"
#include "tests/engine/storage/TempFolder.h"

using namespace engine;

TEST(ScenarioParse, ReadsEveryCommandWithNestedRepeats) {
    const char* source = R"(# a comment line
wait 1.2 s
wait 3 f   # trailing comment
wait 0.5 g
tap PlayerHelper.money_text
touch 360 640
touch-cell 12 12
touch-free-cell 4
drag 10 20 30 40
drag 10 20 30 40 5
pinch 360 640 100 300 8
key back
key back 3
type NewGameSetting.seed_input "12 \"34\"\\\n"
slide /Demo/Volume 0.5
toggle /Demo/Sound off
choose /Demo/Size 2
call Demo.Add 1 -2.5 true "x"
set Demo.count -3
expect Demo.speed 0.1 exact
expect-not Demo.name "a"
expect-between Demo.count -1 +2.5
expect-text /Demo/Title "Hi"
expect-contains /Demo/Title "H"
expect-visible /Demo/Title
expect-hidden "/Demo/Name Box"
expect-color /Demo/Title 1 0.5 0 1
expect-cue 3 0.5
expect-cue 3
expect-no-cue 4
expect-file /playerInfo.dat
expect-no-file settings.json
app quit
app focus-lost
app focus-gained
screenshot shot.png
echo Demo.name
repeat 2
  repeat 3
    wait 1 f
  end
  expect Demo.count 1
end
)";
    Scenario s = ParseScenario(source, "all.scn");
    // A repeat block counts as one command, with its contents in body; that gives 36 plain
    // commands and one block. The checks below use positions in this list, so a command added in
    // the middle of the script shifts them.
    ASSERT_EQ(s.commands.size(), 37u);
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[0].nums[0], 1.2);
    EXPECT_EQ(s.commands[2].unit, WaitUnit::GameSeconds);
    EXPECT_EQ(s.commands[7].count, 10);  // drag's default frames
    EXPECT_EQ(s.commands[8].count, 5);
    EXPECT_EQ(s.commands[11].count, 3);
    EXPECT_EQ(s.commands[12].text, "12 \"34\"\\\n");
    const auto& call = s.commands[16];
    ASSERT_EQ(call.values.size(), 4u);
    // A number without a decimal point becomes an Int, while -2.5 becomes a float.
    EXPECT_EQ(call.values[0].kind(), Value::Kind::Int);
    EXPECT_EQ(call.values[1].AsFloat(), -2.5);
    EXPECT_TRUE(call.values[2].AsBool());
    EXPECT_EQ(call.values[3].AsText(), "x");
    // The flag holds the word exact at the end of an expect.
    EXPECT_TRUE(s.commands[18].flag);
    EXPECT_EQ(s.commands[20].nums[1], 2.5);
    EXPECT_EQ(s.commands[24].ref, "/Demo/Name Box");
    // hasVolume tells an expect-cue with a volume from one that accepts any volume.
    EXPECT_TRUE(s.commands[26].hasVolume);
    EXPECT_FALSE(s.commands[27].hasVolume);
    const auto& rep = s.commands.back();
    ASSERT_EQ(rep.op, ScenarioOp::Repeat);
    ASSERT_EQ(rep.body.size(), 2u);
    EXPECT_EQ(rep.body[0].body.size(), 1u);
    EXPECT_EQ(rep.body[1].line, 42);
}

TEST(ScenarioParse, MistakesAreReportedWithFileAndLine) {
    // Each source holds one mistake, and its whole message is compared. A word that is missing is
    // reported as "the end of the line", a wrong one is quoted. An unclosed repeat is reported on
    // the line of the repeat, although it only shows at the end of the file; a stray end is
    // reported on its own line.
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"wait 1 s\nfly away", "t.scn:2: expected a command found 'fly'"},
        {"wait 1 m", "t.scn:1: expected a unit s, f or g found 'm'"},
        {"wait 1.5 f", "t.scn:1: expected a whole number of frames found 1.500000"},
        {"wait -1 s", "t.scn:1: expected an amount to wait from 0 to 1000000 found '-1'"},
        // Past the cap, and past the range of a frame count (which once ran no frame and passed).
        {"wait 1000000.5 s", "t.scn:1: expected an amount to wait from 0 to 1000000 found '1000000.5'"},
        {"wait 9223372036854775808 f",
         "t.scn:1: expected an amount to wait from 0 to 1000000 found '9223372036854775808'"},
        {"wait", "t.scn:1: expected an amount to wait after wait found the end of the line"},
        {"tap", "t.scn:1: expected a reference (Class.field or /Path) after tap found the end of the line"},
        {"tap Money", "t.scn:1: expected a reference (Class.field or /Path) found 'Money'"},
        {"touch 1 x", "t.scn:1: expected a y coordinate found 'x'"},
        {"touch 1 2 3", "t.scn:1: expected the end of the line after touch found '3'"},
        {"touch-free-cell 5", "t.scn:1: expected a tile kind from 0 to 4 found '5'"},
        {"drag 1 2 3 4 0", "t.scn:1: expected a frame count from 1 to 1000000 found '0'"},
        {"key home", "t.scn:1: expected the key 'back' found 'home'"},
        {"type A.b hello", "t.scn:1: expected the text to type in double quotes found 'hello'"},
        {"type A.b \"open", "t.scn:1: expected a closing quote found the end of the line"},
        {"type A.b \"bad \\t\"", "t.scn:1: expected an escape \\\", \\\\ or \\n found \\t"},
        {"toggle A.b maybe", "t.scn:1: expected on or off found 'maybe'"},
        {"set A.b yes", "t.scn:1: expected a value (true, false, a number or a quoted text) found 'yes'"},
        {"expect A.b 1e5", "t.scn:1: expected a value (true, false, a number or a quoted text) found '1e5'"},
        {"expect A.b 1 exactly", "t.scn:1: expected the end of the line after expect found 'exactly'"},
        {"expect-between A.b 3 1", "t.scn:1: expected a low bound not above the high bound found 3.000000"},
        {"app sleep", "t.scn:1: expected quit, focus-lost or focus-gained found 'sleep'"},
        {"repeat 2\nwait 1 f\n", "t.scn:1: expected an end for this repeat found the end of the file"},
        {"wait 1 f\nend", "t.scn:2: expected a repeat before this end found 'end'"},
        {"repeat x", "t.scn:1: expected a repeat count from 0 to 1000000 found 'x'"},
        {"repeat 2147483647", "t.scn:1: expected a repeat count from 0 to 1000000 found '2147483647'"},
    };
    for (auto& c : cases) {
        try {
            ParseScenario(c.source, "t.scn");
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const ScenarioError& e) {
            // Compares the characters; both sides are C strings, and EXPECT_EQ would compare their
            // addresses.
            EXPECT_STREQ(e.what(), c.message) << c.source;
        }
    }
}

// The runner recurses once per repeat block: nesting is bounded when the script is read, so the
// script fuzzing found (21 000 blocks, which took the runner down the stack) is refused on its line 33.
TEST(ScenarioParse, RepeatBlocksNestAtMost32Deep) {
    auto nested = [](int levels) {
        std::string s;
        for (int i = 0; i < levels; ++i) s += "repeat 1\n";
        s += "wait 1 f\n";
        for (int i = 0; i < levels; ++i) s += "end\n";
        return s;
    };
    const Scenario ok = ParseScenario(nested(32), "t.scn");
    const ScenarioCommand* c = &ok.commands[0];
    // Steps down 31 times from the outermost block to the 32nd, whose body holds the wait.
    for (int i = 1; i < 32; ++i) c = &c->body[0];
    EXPECT_EQ(c->body[0].op, ScenarioOp::Wait);
    // Parsing stops at the first repeat that is too deep, so a script of 21 000 levels gives the
    // same message as one of 33.
    const std::string kept = ReadText(GUNWORKS_TEST_DIR "/fuzz/scenario/deep-repeat-21000.scn");
    for (const std::string& source : {nested(33), kept}) {
        try {
            ParseScenario(source, "t.scn");
            ADD_FAILURE() << "accepted";
        } catch (const ScenarioError& e) {
            EXPECT_STREQ(
                e.what(),
                "t.scn:33: expected repeat blocks nested at most 32 deep found a repeat inside 32 open ones");
        }
    }
}

namespace {

// Stands in for the real widgets. A node counts as a text or a slider only if it has an entry in
// the matching map, keyed by the node's address. The editing methods return an empty string on
// success; any other string is the reason that the runner prints after "found".
struct FakeWidgets final : ScriptWidgets {
    std::map<const Node*, std::string> texts;
    std::map<const Node*, float> sliders;
    std::optional<std::string> Text(const Node& n) const override {
        auto it = texts.find(&n);
        return it == texts.end() ? std::nullopt : std::optional(it->second);
    }
    // Every node with a text has this one fixed tint, which the colour expectations below compare
    // with.
    std::optional<Color> Tint(const Node& n) const override {
        return texts.count(&n) ? std::optional(Color{1.0f, 0.5f, 0.0f, 1.0f}) : std::nullopt;
    }
    std::optional<Value> WidgetValue(const Node& n) const override {
        auto it = sliders.find(&n);
        return it == sliders.end() ? std::nullopt : std::optional(Value::Float(it->second));
    }
    std::string Slide(Node& n, float v) override {
        // Looks first, because sliders[&n] alone would add an entry and turn any node into a
        // slider.
        if (!sliders.count(&n)) return "no slider";
        sliders[&n] = v;
        return {};
    }
    std::string Toggle(Node&, bool) override { return "no toggle"; }
    std::string Choose(Node&, int) override { return "no drop-down"; }
    std::string Type(Node& n, const std::string& s) override {
        // Typing appends to the text already there, so "!" after the title's text ends in "\"!".
        texts[&n] += s;
        return {};
    }
};

// A host whose frames only record what the script did.
struct ScenarioRun : ::testing::Test {
    Console console;
    Scene scene;
    FakeWidgets widgets;
    ScenarioHost host;
    std::ostringstream out;
    std::vector<std::string> frames;  // one entry per frame: the fingers and the back key
    // What the runner last set through setTouches; runFrame reads it when the frame is recorded.
    std::vector<ScriptTouch> touches;
    bool back = false;
    double game = 0.0;
    // Game seconds per real second. 0 makes the game clock stand still while frames go on.
    double gameSpeed = 1.0;
    // Cues played but not yet taken by the runner.
    std::vector<PlayedCue> pending;
    int count = 0;
    float speed = 0.25f;
    Node* title = nullptr;
    Node* volume = nullptr;
    std::filesystem::path dir;

    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() / ("scenario_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Node& panel = scene.Root().AddChild("Demo");
        title = &panel.AddChild("Title");
        title->rect.size = {200, 100};
        title->rect.anchoredPosition = {10, 20};
        volume = &panel.AddChild("Volume");
        // The line break and the quotes are there on purpose: echo and the failure messages have
        // to escape them.
        widgets.texts[title] = "Hello\n\"world\"";
        widgets.sliders[volume] = 0.0f;
        // The fields are bound to the fixture's own members, so a set in a script can be read back
        // in C++. The title can be reached in two ways, as Demo.title through the console and as
        // /Demo/Title through the scene.
        console.Class("Demo")
            .Field("count", count)
            .Field("speed", speed)
            .Field("title", title)
            .Operation("Beep", [this](int cue) {
                pending.push_back({cue, 0.5f});
            });
        // The hooks for cells, application events and screenshots are left unset here. A command
        // that needs one then fails with "not available"; a test that wants them sets them itself.
        host.console = &console;
        host.scene = &scene;
        host.widgets = &widgets;
        host.dataDir = dir;
        host.out = &out;
        host.runFrame = [this] {
            std::string f;
            // A finger is written as id, phase letter and position, with a space after it:
            // "0:B@5,6 ". The phase is used as an index into "BMSE", so the letters must keep the
            // order of the enum.
            for (auto& t : touches)
                f += fmt::format("{}:{}@{},{} ", t.fingerId, "BMSE"[static_cast<int>(t.phase)], t.position.x,
                                 t.position.y);
            if (back) f += "back";
            frames.push_back(f);
            // One frame is 1/60 s, so at speed 1 it takes 60 frames to pass one game second.
            game += gameSpeed / 60.0;
        };
        host.setTouches = [this](const std::vector<ScriptTouch>& t) { touches = t; };
        host.setBackKey = [this](bool b) { back = b; };
        host.gameSeconds = [this] { return game; };
        // Hands the cues over and leaves the list empty, so no cue is seen twice.
        host.takeCues = [this] { return std::exchange(pending, {}); };
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Every call gets a new runner, but the fixture's state stays: count, frames and the scene
    // carry over to the next Play in the same test. A mistake in the script throws from here
    // instead of arriving in the result.
    ScenarioResult Play(const std::string& source) {
        ScenarioRunner runner(host);
        return runner.Run(ParseScenario(source, "demo.scn"));
    }
};

}  // namespace

TEST_F(ScenarioRun, InputCommandsBecomeFramesOfFingers) {
    ScenarioResult r =
        Play("tap Demo.title\ndrag 0 0 100 50 2\npinch 100 100 20 60 1\nkey back 2\ntouch 5 6\n");
    ASSERT_FALSE(r.failed) << r.message;
    // A tap aims at the centre of the node's rectangle on the screen.
    const Vec2 c = title->ScreenRect().Center();
    const std::string tap = fmt::format("0:B@{},{} ", c.x, c.y);
    // Each gesture is a fixed run of frames. The drag over 2 is one frame down, moves to 1/2 and
    // 2/2 of the way, (50,25) and (100,50), and one frame up at the end point. The pinch puts two
    // fingers on a horizontal line around x 100: a gap of 20 gives 90 and 110, a gap of 60 gives
    // 70 and 130. The key is held for 2 frames and followed by one without it.
    EXPECT_EQ(frames,
              (std::vector<std::string>{
                  tap, fmt::format("0:E@{},{} ", c.x, c.y),                // tap
                  "0:B@0,0 ", "0:M@50,25 ", "0:M@100,50 ", "0:E@100,50 ",  // drag over 2
                  "0:B@90,100 1:B@110,100 ", "0:M@70,100 1:M@130,100 ", "0:E@70,100 1:E@130,100 ",  // pinch
                  "back", "back", "",  // key back 2
                  "0:B@5,6 ", "0:E@5,6 "}));
    // The last gesture must leave no finger set, or it would show up in the frames of later
    // commands.
    EXPECT_TRUE(touches.empty());
}

// A finger held by press stays down through other commands (a wait, a screenshot) until release.
TEST_F(ScenarioRun, PressMoveReleaseHoldAFingerAcrossCommands) {
    ScenarioResult r = Play("press 1 2\nwait 1 f\nmove 11 2 2\nrelease\n");
    ASSERT_FALSE(r.failed) << r.message;
    // The waiting frame lists no finger: one that rests has no entry, and only the E ends the
    // touch. The move takes 2 frames, from x 1 over 6 to 11, and the release repeats the last
    // position.
    EXPECT_EQ(frames, (std::vector<std::string>{"0:B@1,2 ", "", "0:M@6,2 ", "0:M@11,2 ", "0:E@11,2 "}));
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"release\n", "demo.scn:1: expected a finger held down by press found none"},
        {"move 1 1\n", "demo.scn:1: expected a finger held down by press found none"},
        {"press 1 1\npress 2 2\n", "demo.scn:2: expected no finger down before press found one held"},
    };
    // Only the beginning is compared, up to the length of the expected text.
    for (const Case& c : cases)
        EXPECT_EQ(Play(c.script).message.substr(0, std::string(c.message).size()), c.message);
}

TEST_F(ScenarioRun, WaitsCountFramesRealSecondsAndGameSeconds) {
    ScenarioResult r = Play("wait 0.2 s\nwait 3 f\nwait 0 s\nwait 1 g\n");
    ASSERT_FALSE(r.failed) << r.message;
    // At 60 frames a second 0.2 s is 12 frames, and 1 game second at speed 1 is 60. A wait of 0 s
    // runs no frame at all.
    EXPECT_EQ(frames.size(), 12u + 3u + 60u);
    // With the game clock stopped, a wait for game time could never end. The runner gives up after
    // 10 real seconds, 600 frames, and says so.
    gameSpeed = 0.0;
    frames.clear();
    r = Play("\nwait 1 g\n");
    EXPECT_EQ(r.message,
              "demo.scn:2: expected the game clock to advance 1 s found it stood still for 10 s after 0 s");
    EXPECT_EQ(frames.size(), 600u);
}

TEST_F(ScenarioRun, ExpectationsCountAndTheFirstFailureStopsTheRun) {
    // Scripts name files relative to the host's data folder, so /playerInfo.dat with its leading
    // slash finds this one.
    std::ofstream(dir / "playerInfo.dat") << "x";
    ScenarioResult r = Play(R"(set Demo.count 2
expect Demo.count 2
expect Demo.speed 0.25 exact
expect-not Demo.count 3
expect-between Demo.speed 0 1
expect-text Demo.title "Hello\n\"world\""
expect-contains /Demo/Title "world"
expect-visible Demo.title
expect-color /Demo/Title 1 0.495 0 1
slide /Demo/Volume 0.75
expect /Demo/Volume 0.75
type /Demo/Title "!"
expect-contains Demo.title "\"!"
expect-file /playerInfo.dat
expect-no-file recordInfo.dat
repeat 2
  repeat 2
    expect Demo.count 2
  end
end
echo Demo.title
echo Demo.count
echo /Demo/Volume
expect Demo.count 5
expect Demo.count 2
)");
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.passed, 16);
    EXPECT_EQ(r.message, "demo.scn:24: expected Demo.count = 5 found 2");
    // Texts are echoed in quotes with their escapes, as they would be written in a script.
    EXPECT_EQ(out.str(), "Demo.title = \"Hello\\n\\\"world\\\"!\"\nDemo.count = 2\n/Demo/Volume = 0.75\n");
}

TEST_F(ScenarioRun, FailuresNameWhatWasExpectedAndWhatWasFound) {
    // Hides the title for every row, which the visibility and tap rows need. Its text can still be
    // read while it is hidden.
    title->SetActive(false);
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"expect Demo.cont 1",
         "demo.scn:1: expected a registered field for Demo.cont found no field Demo.cont"},
        {"expect Demo.speed 0.2502", "demo.scn:1: expected Demo.speed = 0.2502 found 0.25"},
        {"expect Demo.speed 0.25001 exact", "demo.scn:1: expected Demo.speed = 0.25001 exact found 0.25"},
        {"expect-not Demo.count 0", "demo.scn:1: expected Demo.count other than 0 found 0"},
        {"expect-between Demo.count 1 2", "demo.scn:1: expected Demo.count between 1 and 2 found 0"},
        {"expect-text Demo.title \"Hello\"",
         "demo.scn:1: expected Demo.title text \"Hello\" found \"Hello\\n\\\"world\\\"\""},
        {"expect-visible /Demo/Title", "demo.scn:1: expected /Demo/Title visible found hidden"},
        {"expect-hidden /Demo/Nope", "demo.scn:1: expected a node /Demo/Nope found none"},
        {"expect-color /Demo/Title 1 0.5 0.1 1",
         "demo.scn:1: expected /Demo/Title colour 1 0.5 0.1 1 found 1 0.5 0 1"},
        {"expect-color /Demo/Volume 1 1 1 1",
         "demo.scn:1: expected a tinted widget at /Demo/Volume found none"},
        {"expect /Demo/Title 1",
         "demo.scn:1: expected a slider, toggle, drop-down or text input at /Demo/Title found none"},
        {"tap Demo.title", "demo.scn:1: expected a visible widget to tap at /Demo/Title found it hidden"},
        {"toggle /Demo/Title on", "demo.scn:1: expected a toggle at /Demo/Title found no toggle"},
        {"set Demo.count \"x\"", "demo.scn:1: expected a whole number for Demo.count found \"x\""},
        {"call Demo.Beep", "demo.scn:1: expected 1 argument for Demo.Beep found 0"},
        {"touch-cell 1 1", "demo.scn:1: expected touch-cell support found not available"},
        {"touch-free-cell 0", "demo.scn:1: expected touch-free-cell support found not available"},
        {"app quit", "demo.scn:1: expected application events found not available"},
        {"screenshot a.png", "demo.scn:1: expected a screenshot renderer found not available"},
        {"expect-file recordInfo.dat", "demo.scn:1: expected a file recordInfo.dat found none"},
    };
    for (auto& c : cases) EXPECT_EQ(Play(c.line).message, c.message) << c.line;
}

// A row scrolled out of its list's view cannot be tapped: a finger at its centre would land on
// whatever is drawn there instead. A row in view taps as any widget.
TEST_F(ScenarioRun, ATapRefusesAWidgetScrolledOutOfView) {
    // Added beside the title, under the panel, which gives it the path /Demo/List.
    Node& list = title->Parent()->AddChild("List");
    list.rect.size = {200, 100};
    list.Add<ScrollView>();
    Node& shown = list.AddChild("Shown");
    shown.rect.size = {200, 40};
    Node& below = list.AddChild("Below");
    below.rect.size = {200, 40};
    // An offset of 300 in a list 100 high puts this row outside the visible part, though the node
    // itself is active.
    below.rect.anchoredPosition = {0, 300};
    EXPECT_FALSE(Play("tap /Demo/List/Shown\n").failed);
    // The message names the list that hides the row as well as the row itself.
    EXPECT_EQ(Play("tap /Demo/List/Below\n").message,
              "demo.scn:1: expected a widget in view to tap at /Demo/List/Below found it scrolled out of /Demo/List");
}

TEST_F(ScenarioRun, CueExpectationsSeeWhatPlayedSinceThePreviousOne) {
    ScenarioResult r = Play(R"(call Demo.Beep 3
wait 1 f
call Demo.Beep 4
expect-cue 3 0.5
expect-cue 4
)");
    // The first expectation finds cue 3, although a frame has passed since it was played, and
    // takes cue 4 along with it. Nothing is left for the second.
    EXPECT_EQ(r.message, "demo.scn:5: expected cue 4 found no cue");
    // An expectation takes every cue played before it, whatever it looked for.
    r = Play("call Demo.Beep 3\nexpect-no-cue 4\nexpect-cue 3\n");
    EXPECT_EQ(r.message, "demo.scn:3: expected cue 3 found no cue");
    // Beep plays at 0.5, so the right cue at the wrong volume fails, and the message shows both
    // volumes.
    r = Play("call Demo.Beep 3\nexpect-cue 3 1\n");
    EXPECT_EQ(r.message, "demo.scn:2: expected cue 3 at volume 1 found 3 at 0.5");
    r = Play("call Demo.Beep 7\nexpect-no-cue 7\n");
    EXPECT_EQ(r.message, "demo.scn:2: expected no cue 7 found 7 at 0.5");
}

TEST_F(ScenarioRun, GameHooksServeCellsAppEventsAndScreenshots) {
    // One list for all the hooks, so that the order of the calls is checked too.
    std::vector<std::string> log;
    // Free cells exist for tile kind 4 only, at (2, 3); any other kind takes the failing path.
    host.findFreeCell = [](int kind) -> std::optional<std::pair<int, int>> {
        if (kind == 4) return std::pair{2, 3};
        return std::nullopt;
    };
    // Returns the screen point to touch, or nothing with the reason in error. Adding the cell to
    // (100, 200) makes the point traceable to its cell.
    host.placeCameraOnCell = [&](int x, int y, std::string& error) -> std::optional<Vec2> {
        if (x > 10) {
            error = "outside the 10 x 10 map";
            return std::nullopt;
        }
        log.push_back(fmt::format("camera on {},{}", x, y));
        return Vec2{100.0f + x, 200.0f + y};
    };
    host.appEvent = [&](AppEvent e) { log.push_back("app " + std::to_string(static_cast<int>(e))); };
    // As with the widgets, an empty string means success and any other is the reason for the
    // failure.
    host.screenshot = [&](const std::filesystem::path& p) -> std::string {
        log.push_back("shot " + p.string());
        return p.extension() == ".png" ? "" : "not a PNG name";
    };
    ScenarioResult r =
        Play("touch-free-cell 4\ntouch-cell 1 1\napp focus-lost\nscreenshot a.png\ntouch-free-cell 0\n");
    EXPECT_EQ(r.message, "demo.scn:5: expected a free cell of tile kind 0 found none");
    // A free cell is first looked up and then touched by way of the camera, like a cell that was
    // named: (2, 3) is logged before (1, 1). The failed fifth command adds nothing. The screenshot
    // path arrives as the script wrote it.
    EXPECT_EQ(log, (std::vector<std::string>{"camera on 2,3", "camera on 1,1", "app 1", "shot a.png"}));
    // Cell (2, 3) becomes 100 + 2 and 200 + 3, and the finger goes down there.
    EXPECT_EQ(frames[0], "0:B@102,203 ");
    // The reason that the hook wrote into error becomes the "found" part of the message.
    EXPECT_EQ(Play("touch-cell 11 0").message,
              "demo.scn:1: expected a cell (11, 0) on the map found outside the 10 x 10 map");
    EXPECT_EQ(Play("screenshot a.bmp").message,
              "demo.scn:1: expected a screenshot in a.bmp found not a PNG name");
}

TEST_F(ScenarioRun, ASingleConsoleLineRunsWithoutAFrameLoop) {
    // Without a frame hook, set and echo still work because they need no frame; only a command
    // such as wait is refused.
    host.runFrame = nullptr;
    EXPECT_FALSE(RunScenarioText(host, "set Demo.count 4", "console").failed);
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(RunScenarioText(host, "echo Demo.count", "console").failed);
    EXPECT_EQ(out.str(), "Demo.count = 4\n");
    EXPECT_EQ(RunScenarioText(host, "wait 1 f", "console").message,
              "console:1: expected a frame loop found not available");
    // RunScenarioText also returns a parse mistake in the result, where ParseScenario throws. Its
    // last argument takes the place of the file name in the messages.
    EXPECT_EQ(RunScenarioText(host, "sett Demo.count 4", "console").message,
              "console:1: expected a command found 'sett'");
}
