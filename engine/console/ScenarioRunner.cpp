/*
 * Plays a parsed Scenario against the callbacks and objects in host_, stopping at the first
 * command that fails. Run walks the commands through RunBlock and Execute, and Repeat calls
 * RunBlock again for its body. Execute turns references into nodes or values through Resolve,
 * feeds touches and keys to the host and advances it through Frames. Failures travel as
 * ScenarioError up to Run, which turns them into a result, so errors of other types have to be
 * converted first. Sound cues gather in cues_ as frames and calls go by, until a cue check takes
 * them.
 */
#include "engine/console/ScenarioRunner.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "engine/scene/Scene.h"
#include "engine/widgets/ScrollView.h"

namespace engine {

namespace {
// Goes through Value so that expected numbers in messages are written the same way as the actual
// values beside them.
std::string Num(double d) {
    return Value::Float(d).Format();
}
// A frame count from a wait's amount. The parser bounds the amount; a command made in code is clamped
// here rather than cast out of range (a double beyond int64 is undefined behaviour).
int64_t FrameCount(double frames) {
    // Written as a negated test so that NaN gives 0 too. The limit of 9.0e18 lies just below the
    // largest int64, so the cast stays in range. A fraction is cut off: 2.9 gives 2.
    if (!(frames > 0.0)) return 0;
    return frames >= 9.0e18 ? INT64_MAX : static_cast<int64_t>(frames);
}
std::string ColorText(Color c) {
    return fmt::format("{} {} {} {}", Num(c.r), Num(c.g), Num(c.b), Num(c.a));
}
// The scroll view whose viewport clips point `p` of node `n` away, if any: a finger there would land
// on whatever is drawn at that point instead.
const Node* ClippedBy(const Node& n, Vec2 p) {
    // Starts at the parent, so a scroll view is not tested against its own rectangle. Ancestors
    // without a ScrollView are passed over; with nested views, the innermost one that leaves the
    // point out is returned.
    for (const Node* a = n.Parent(); a; a = a->Parent())
        if (a->Get<ScrollView>() && !a->ScreenRect().Contains(p)) return a;
    return nullptr;
}
}  // namespace

// Keeps a pointer to the scenario for the file name in Fail, so the scenario must live until Run
// returns. Checks passed before a failure still count in the result.
ScenarioResult ScenarioRunner::Run(const Scenario& scenario) {
    scenario_ = &scenario;
    passed_ = 0;
    cues_.clear();
    ScenarioResult r;
    try {
        RunBlock(scenario.commands);
    } catch (const ScenarioError& e) {
        r.failed = true;
        r.message = e.what();
    }
    r.passed = passed_;
    // Reached after success and after a failed command alike, so a script that stops in the middle
    // of a drag leaves no touch in the host's list.
    if (host_.setTouches) host_.setTouches({});
    return r;
}

void ScenarioRunner::RunBlock(const std::vector<ScenarioCommand>& commands) {
    for (const ScenarioCommand& c : commands) Execute(c);
}

void ScenarioRunner::Fail(const ScenarioCommand& c, const std::string& expected,
                          const std::string& found) const {
    throw ScenarioError(scenario_->file, c.line, expected, found);
}

// Counts a check only once it has passed. Inside a repeat each pass counts: one expect in a repeat
// 3 adds 3.
void ScenarioRunner::Check(const ScenarioCommand& c, bool ok, const std::string& expected,
                           const std::string& found) {
    if (!ok) Fail(c, expected, found);
    ++passed_;
}

// A leading slash means a scene path; anything else is asked of the console. If the console gives
// a Node value, the node is taken out of it. On return either t.node is set or t.value holds a
// plain value, so callers need only test t.node.
ScenarioRunner::Target ScenarioRunner::Resolve(const ScenarioCommand& c, const std::string& ref) const {
    Target t;
    if (!ref.empty() && ref[0] == '/') {
        if (!host_.scene) Fail(c, "a scene", "not available");
        t.node = host_.scene->Find(ref);
        if (!t.node) Fail(c, "a node " + ref, "none");
        return t;
    }
    if (!host_.console) Fail(c, "a console", "not available");
    // Run catches ScenarioError only. A ConsoleError is rethrown as one here, which also adds the
    // file and line.
    try {
        t.value = host_.console->Get(ref);
    } catch (const ConsoleError& e) {
        Fail(c, e.expected() + " for " + ref, e.found());
    }
    if (t.value.kind() == Value::Kind::Node) {
        t.node = t.value.AsNode();
        if (!t.node) Fail(c, "a widget bound to " + ref, "none");
    }
    return t;
}

Node& ScenarioRunner::WidgetNode(const ScenarioCommand& c) const {
    Target t = Resolve(c, c.ref);
    if (!t.node) Fail(c, "a widget or node for " + c.ref, t.value.Format());
    return *t.node;
}

// A plain field gives its own value, while a node gives the value of the widget on it. Without
// host_.widgets a node reference fails as "not available", and a node that yields no value as
// "none", so a message tells the two cases apart.
Value ScenarioRunner::ValueOf(const ScenarioCommand& c) const {
    Target t = Resolve(c, c.ref);
    if (!t.node) return t.value;
    std::optional<Value> v = host_.widgets ? host_.widgets->WidgetValue(*t.node) : std::nullopt;
    if (!v)
        Fail(c, "a slider, toggle, drop-down or text input at " + t.node->Path(),
             host_.widgets ? "none" : "not available");
    return *v;
}

// A reference that leads to no node must hold a Text; numbers are not turned into text, so
// expect-text on one fails. Such a field can be read without host_.widgets.
std::string ScenarioRunner::TextOf(const ScenarioCommand& c) const {
    Target t = Resolve(c, c.ref);
    if (!t.node) {
        if (t.value.kind() != Value::Kind::Text)
            Fail(c, "a label or a text field for " + c.ref, t.value.Format());
        return t.value.AsText();
    }
    std::optional<std::string> s = host_.widgets ? host_.widgets->Text(*t.node) : std::nullopt;
    if (!s) Fail(c, "a label at " + t.node->Path(), host_.widgets ? "none" : "not available");
    return *s;
}

// Cues are fetched after every frame and added to cues_, so a later check sees sounds from the
// whole wait and not just its last frame. runFrame is called unchecked: Execute has tested it
// beforehand.
void ScenarioRunner::Frames(int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        host_.runFrame();
        CollectCues();
    }
}

// Appends and keeps the order of play. A host without takeCues is fine here; only the cue checks
// insist on it.
void ScenarioRunner::CollectCues() {
    if (!host_.takeCues) return;
    for (const PlayedCue& p : host_.takeCues()) cues_.push_back(p);
}

// Sets the list first and then runs one frame, so that frame sees these touches. The list stays
// set until the next call, which is why callers finish with an empty one.
void ScenarioRunner::Touches(const std::vector<ScriptTouch>& t) {
    host_.setTouches(t);
    Frames(1);
}

// Takes two frames. Began and Ended go into separate frames, so the host runs once with the finger
// down before it goes up.
void ScenarioRunner::TapAt(Vec2 p) {
    Touches({{0, p, ScriptTouch::Phase::Began}});
    Touches({{0, p, ScriptTouch::Phase::Ended}});
    host_.setTouches({});
}

void ScenarioRunner::Execute(const ScenarioCommand& c) {
    using Op = ScenarioOp;
    // Lists the ops that reach Frames. A new op that runs frames must be added here, or it would
    // call runFrame without this test.
    if (!host_.runFrame &&
        (c.op == Op::Wait || c.op == Op::Tap || c.op == Op::Touch || c.op == Op::TouchCell ||
         c.op == Op::TouchFreeCell || c.op == Op::Drag || c.op == Op::Press || c.op == Op::Move ||
         c.op == Op::Release || c.op == Op::Pinch || c.op == Op::KeyBack))
        Fail(c, "a frame loop", "not available");
    switch (c.op) {
        case Op::Wait: {
            const double n = c.nums[0];
            if (c.unit == WaitUnit::Frames) {
                Frames(FrameCount(n));
            } else if (c.unit == WaitUnit::Seconds) {
                // Rounds up so the wait is not cut short, after taking off a tiny amount for
                // rounding in the division. A quotient of 25.0000000004 gives 25 frames instead of
                // 26, and 25.3 still gives 26. A wait of 0 runs no frame.
                Frames(FrameCount(std::ceil(n / host_.frameSeconds - 1e-6)));
            } else {
                const auto& game = Need(c, host_.gameSeconds, "a game clock");
                const double start = game(), target = start + n;
                // The clock may stand for a while (the loading screen, a dialogue): give up after 10 s still.
                const int64_t stillLimit = static_cast<int64_t>(std::ceil(10.0 / host_.frameSeconds));
                // Counts frames in a row without progress. With frameSeconds at 0.25 the limit is
                // 40 frames. A frame that moves the clock sets the count back to 0, so one wait
                // can span several pauses.
                int64_t still = 0;
                double last = start;
                // The small margin keeps a clock summed from many steps, and so a hair short of
                // the target, from costing one more frame.
                while (game() + 1e-9 < target) {
                    Frames(1);
                    const double now = game();
                    still = now > last ? 0 : still + 1;
                    last = now;
                    if (still >= stillLimit)
                        Fail(c, fmt::format("the game clock to advance {} s", Num(n)),
                             fmt::format("it stood still for 10 s after {} s", Num(now - start)));
                }
            }
            break;
        }
        case Op::Tap: {
            Node& n = WidgetNode(c);
            // Both tests come before any touch is sent. Otherwise a tap on a hidden or
            // scrolled-away widget would go to its coordinates all the same and could act on
            // something else.
            if (!n.ActiveInHierarchy()) Fail(c, "a visible widget to tap at " + n.Path(), "it hidden");
            const Vec2 centre = n.ScreenRect().Center();
            if (const Node* view = ClippedBy(n, centre))
                Fail(c, "a widget in view to tap at " + n.Path(), "it scrolled out of " + view->Path());
            Need(c, host_.setTouches, "touch input");
            TapAt(centre);
            break;
        }
        case Op::Touch:
            Need(c, host_.setTouches, "touch input");
            TapAt({static_cast<float>(c.nums[0]), static_cast<float>(c.nums[1])});
            break;
        case Op::TouchCell:
        case Op::TouchFreeCell: {
            Need(c, host_.setTouches, "touch input");
            int x = 0, y = 0;
            if (c.op == Op::TouchFreeCell) {
                // The host picks the cell for the given tile kind, and from there on the path is
                // the same as for touch-cell.
                auto cell = Need(c, host_.findFreeCell, "touch-free-cell support")(static_cast<int>(c.count));
                if (!cell) Fail(c, fmt::format("a free cell of tile kind {}", c.count), "none");
                x = cell->first;
                y = cell->second;
            } else {
                x = static_cast<int>(c.nums[0]);
                y = static_cast<int>(c.nums[1]);
            }
            std::string error;
            // The camera is placed first, and the point that comes back is the one tapped. With no
            // point, the host's own error text is shown if it gave one.
            auto p = Need(c, host_.placeCameraOnCell, "touch-cell support")(x, y, error);
            if (!p) Fail(c, fmt::format("a cell ({}, {}) on the map", x, y), error.empty() ? "none" : error);
            TapAt(*p);
            break;
        }
        case Op::Drag: {
            Need(c, host_.setTouches, "touch input");
            const Vec2 a{static_cast<float>(c.nums[0]), static_cast<float>(c.nums[1])};
            const Vec2 b{static_cast<float>(c.nums[2]), static_cast<float>(c.nums[3])};
            Touches({{0, a, ScriptTouch::Phase::Began}});
            // Steps run from 1 to count, so the last move lands on b and the start is not sent
            // twice. From x 100 to 200 in 10 steps the moves are at 110, 120 and so on to 200.
            // With the frames for Began and Ended, that drag takes 12 frames.
            for (int64_t i = 1; i <= c.count; ++i)
                Touches({{0, a + (b - a) * (static_cast<float>(i) / static_cast<float>(c.count)),
                          ScriptTouch::Phase::Moved}});
            Touches({{0, b, ScriptTouch::Phase::Ended}});
            host_.setTouches({});
            break;
        }
        case Op::Press: {
            Need(c, host_.setTouches, "touch input");
            // held_ carries the finger from one command to the next: press sets it, move starts
            // from it and updates it, release clears it. A second press would overwrite the
            // position of the first, so it is refused.
            if (held_) Fail(c, "no finger down before press", "one held since an earlier press");
            const Vec2 p{static_cast<float>(c.nums[0]), static_cast<float>(c.nums[1])};
            Touches({{0, p, ScriptTouch::Phase::Began}});
            host_.setTouches({});
            held_ = p;
            break;
        }
        case Op::Move: {
            Need(c, host_.setTouches, "touch input");
            if (!held_) Fail(c, "a finger held down by press", "none");
            const Vec2 a = *held_;
            const Vec2 b{static_cast<float>(c.nums[0]), static_cast<float>(c.nums[1])};
            // Same steps as a drag but without Began or Ended, so several moves can follow one
            // press and form a bent path.
            for (int64_t i = 1; i <= c.count; ++i)
                Touches({{0, a + (b - a) * (static_cast<float>(i) / static_cast<float>(c.count)),
                          ScriptTouch::Phase::Moved}});
            host_.setTouches({});
            held_ = b;
            break;
        }
        case Op::Release: {
            Need(c, host_.setTouches, "touch input");
            if (!held_) Fail(c, "a finger held down by press", "none");
            // Lifts the finger where the last press or move left it, so release needs no
            // coordinates.
            Touches({{0, *held_, ScriptTouch::Phase::Ended}});
            host_.setTouches({});
            held_.reset();
            break;
        }
        case Op::Pinch: {
            Need(c, host_.setTouches, "touch input");
            const Vec2 centre{static_cast<float>(c.nums[0]), static_cast<float>(c.nums[1])};
            // Sets two fingers level with the centre, half the distance to either side: centre x
            // 300 and distance 100 give 250 and 350. The ids 0 and 1 stay with the same side
            // through all phases, so the host can follow both fingers.
            auto fingers = [&](float d, ScriptTouch::Phase ph) {
                return std::vector<ScriptTouch>{{0, centre - Vec2{d * 0.5f, 0.0f}, ph},
                                                {1, centre + Vec2{d * 0.5f, 0.0f}, ph}};
            };
            const float d1 = static_cast<float>(c.nums[2]), d2 = static_cast<float>(c.nums[3]);
            Touches(fingers(d1, ScriptTouch::Phase::Began));
            for (int64_t i = 1; i <= c.count; ++i)
                Touches(fingers(d1 + (d2 - d1) * (static_cast<float>(i) / static_cast<float>(c.count)),
                                ScriptTouch::Phase::Moved));
            Touches(fingers(d2, ScriptTouch::Phase::Ended));
            host_.setTouches({});
            break;
        }
        case Op::KeyBack: {
            const auto& key = Need(c, host_.setBackKey, "a back key");
            key(true);
            Frames(c.count);
            // One more frame runs with the key up, so the host has seen the release before the
            // next command starts.
            key(false);
            Frames(1);
            break;
        }
        case Op::Type:
        case Op::Slide:
        case Op::Toggle:
        case Op::Choose: {
            Node& n = WidgetNode(c);
            if (!host_.widgets) Fail(c, "widgets", "not available");
            std::string error;
            if (c.op == Op::Type)
                error = host_.widgets->Type(n, c.text);
            else if (c.op == Op::Slide)
                error = host_.widgets->Slide(n, static_cast<float>(c.nums[0]));
            else if (c.op == Op::Toggle)
                error = host_.widgets->Toggle(n, c.flag);
            else
                error = host_.widgets->Choose(n, static_cast<int>(c.count));
            // The widget calls report trouble as a text; an empty one means it worked.
            if (!error.empty()) {
                const char* what = c.op == Op::Type     ? "a text input"
                                   : c.op == Op::Slide  ? "a slider"
                                   : c.op == Op::Toggle ? "a toggle"
                                                        : "a drop-down";
                Fail(c, std::string(what) + " at " + n.Path(), error);
            }
            break;
        }
        case Op::Call:
            if (!host_.console) Fail(c, "a console", "not available");
            try {
                // Console errors are converted as in Resolve, so that Run can report them with
                // their line.
                host_.console->Call(c.ref, c.values);
            } catch (const ConsoleError& e) {
                Fail(c, e.expected() + " for " + c.ref, e.found());
            }
            // No frame runs for a call, so cues it played are fetched right away.
            CollectCues();
            break;
        case Op::Set:
            // Only console references can be set. A path names a node, and widgets are changed
            // through type, slide, toggle and choose.
            if (c.ref[0] == '/') Fail(c, "a field or property to set", c.ref);
            if (!host_.console) Fail(c, "a console", "not available");
            try {
                host_.console->Set(c.ref, c.values[0]);
            } catch (const ConsoleError& e) {
                Fail(c, e.expected() + " for " + c.ref, e.found());
            }
            CollectCues();
            break;
        case Op::Expect:
        case Op::ExpectNot: {
            const Value actual = ValueOf(c);
            const bool match = ValuesMatch(actual, c.values[0], c.flag);
            // The word exact is shown in the message, so a value that fails only under the
            // stricter comparison can be told from a plain mismatch.
            if (c.op == Op::Expect)
                Check(c, match, c.ref + " = " + c.values[0].Format() + (c.flag ? " exact" : ""),
                      actual.Format());
            else
                Check(c, !match, c.ref + " other than " + c.values[0].Format(), actual.Format());
            break;
        }
        case Op::ExpectBetween: {
            const Value actual = ValueOf(c);
            const std::string expected =
                fmt::format("{} between {} and {}", c.ref, Num(c.nums[0]), Num(c.nums[1]));
            // Tested before AsFloat, so a text or a Bool ends in a readable failure. Both bounds
            // are inclusive.
            if (!actual.IsNumber()) Fail(c, expected, actual.Format());
            const double v = actual.AsFloat();
            Check(c, v >= c.nums[0] && v <= c.nums[1], expected, actual.Format());
            break;
        }
        case Op::ExpectText: {
            const std::string s = TextOf(c);
            Check(c, s == c.text, c.ref + " text " + QuoteText(c.text), QuoteText(s));
            break;
        }
        case Op::ExpectContains: {
            const std::string s = TextOf(c);
            Check(c, s.find(c.text) != std::string::npos, c.ref + " text containing " + QuoteText(c.text),
                  QuoteText(s));
            break;
        }
        case Op::ExpectVisible:
        case Op::ExpectHidden: {
            Node& n = WidgetNode(c);
            // Asks only whether the node is active. Unlike tap, it does not look at scroll views,
            // so a widget scrolled out of view still counts as visible.
            const bool visible = n.ActiveInHierarchy();
            const bool want = c.op == Op::ExpectVisible;
            Check(c, visible == want, c.ref + (want ? " visible" : " hidden"),
                  visible ? "visible" : "hidden");
            break;
        }
        case Op::ExpectColor: {
            Node& n = WidgetNode(c);
            std::optional<Color> tint = host_.widgets ? host_.widgets->Tint(n) : std::nullopt;
            if (!tint) Fail(c, "a tinted widget at " + n.Path(), host_.widgets ? "none" : "not available");
            const Color want{static_cast<float>(c.nums[0]), static_cast<float>(c.nums[1]),
                             static_cast<float>(c.nums[2]), static_cast<float>(c.nums[3])};
            // The parts may differ by 0.01, plus a sliver for float rounding: 0.505 matches 0.5,
            // while 0.52 does not.
            auto near = [](float a, float b) { return std::fabs(a - b) <= 0.01f + 1e-6f; };
            Check(c,
                  near(tint->r, want.r) && near(tint->g, want.g) && near(tint->b, want.b) &&
                      near(tint->a, want.a),
                  c.ref + " colour " + ColorText(want), ColorText(*tint));
            break;
        }
        case Op::ExpectCue:
        case Op::ExpectNoCue: {
            Need(c, host_.takeCues, "a sound recording");
            CollectCues();
            std::vector<PlayedCue> played;
            // Empties cues_ whatever the outcome, so a cue check covers the time since the
            // previous one. A second check right after it does not see the same entries again, and
            // this holds for expect-no-cue as well.
            played.swap(cues_);
            std::string list;
            bool found = false;
            for (const PlayedCue& p : played) {
                list += (list.empty() ? "" : ", ") + fmt::format("{} at {}", p.cue, Num(p.volume));
                if (p.cue == c.count && (!c.hasVolume || std::fabs(p.volume - c.nums[0]) <= 1e-4))
                    found = true;
            }
            if (list.empty()) list = "no cue";
            if (c.op == Op::ExpectCue) {
                const std::string what = c.hasVolume
                                             ? fmt::format("cue {} at volume {}", c.count, Num(c.nums[0]))
                                             : fmt::format("cue {}", c.count);
                Check(c, found, what, list);
            } else {
                Check(c, !found, fmt::format("no cue {}", c.count), list);
            }
            break;
        }
        case Op::ExpectFile:
        case Op::ExpectNoFile: {
            // Leading slashes are removed because joining dataDir with an absolute path would drop
            // dataDir and look at the root instead.
            std::string name = c.ref;
            while (!name.empty() && name[0] == '/') name.erase(0, 1);
            std::error_code ec;
            // With ec passed in, a failed lookup gives false instead of an exception, which Run
            // would not catch.
            const bool exists = std::filesystem::exists(host_.dataDir / name, ec);
            if (c.op == Op::ExpectFile)
                Check(c, exists, "a file " + c.ref, "none");
            else
                Check(c, !exists, "no file " + c.ref, "one");
            break;
        }
        case Op::App:
            Need(c, host_.appEvent, "application events")(c.app);
            CollectCues();
            break;
        case Op::Screenshot: {
            std::string error = Need(c, host_.screenshot, "a screenshot renderer")(c.ref);
            if (!error.empty()) Fail(c, "a screenshot in " + c.ref, error);
            break;
        }
        case Op::Echo: {
            Target t = Resolve(c, c.ref);
            std::string shown;
            // Shows the most telling thing available: a plain value, then the widget's value, then
            // its text, and at last just the node's path. Echo checks nothing and leaves the count
            // of passed checks as it is.
            if (!t.node) {
                shown = t.value.Format();
            } else if (auto v = host_.widgets ? host_.widgets->WidgetValue(*t.node) : std::nullopt) {
                shown = v->Format();
            } else if (auto s = host_.widgets ? host_.widgets->Text(*t.node) : std::nullopt) {
                shown = QuoteText(*s);
            } else {
                shown = t.node->Path();
            }
            if (host_.out) *host_.out << c.ref << " = " << shown << "\n" << std::flush;
            break;
        }
        case Op::Repeat:
            // A count of 0 skips the body. A failure inside leaves all the open blocks at once,
            // since it is thrown up to Run.
            for (int64_t i = 0; i < c.count; ++i) RunBlock(c.body);
            break;
    }
}

// Parses the whole text before a runner is made, so a script with a syntax error runs none of its
// commands. Callers get parse errors and failed checks in the same form, as a failed result with a
// message.
ScenarioResult RunScenarioText(ScenarioHost& host, std::string_view text, const std::string& fileName) {
    Scenario scenario;
    try {
        scenario = ParseScenario(text, fileName);
    } catch (const ScenarioError& e) {
        ScenarioResult r;
        r.failed = true;
        r.message = e.what();
        return r;
    }
    return ScenarioRunner(host).Run(scenario);
}

}  // namespace engine
