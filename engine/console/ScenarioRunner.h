#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/console/Console.h"
#include "engine/console/Scenario.h"
#include "engine/core/AppEvent.h"
#include "engine/core/Geometry.h"

namespace engine {

class Scene;
class Node;

// A finger as a script moves it, for one frame.
struct ScriptTouch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int fingerId = 0;
    Vec2 position;  // reference-canvas pixels
    Phase phase = Phase::Began;
};

struct PlayedCue {
    int cue = 0;
    float volume = 1.0f;
};

// What scripts ask of widgets, by node: the text of a label, the tint of an image, the value of a
// slider, toggle, drop-down or text input, and the player's ways of changing them. Each returns
// nothing (or an error text) when the node holds no such widget.
class ScriptWidgets {
  public:
    virtual ~ScriptWidgets() = default;
    virtual std::optional<std::string> Text(const Node& node) const = 0;
    virtual std::optional<Color> Tint(const Node& node) const = 0;
    virtual std::optional<Value> WidgetValue(const Node& node) const = 0;
    // Return an empty string on success, else what was found instead ("no slider on /A/B").
    virtual std::string Slide(Node& node, float value) = 0;
    virtual std::string Toggle(Node& node, bool on) = 0;
    virtual std::string Choose(Node& node, int option) = 0;
    // Focus, type the characters one by one (limit and validator apply), end editing.
    virtual std::string Type(Node& node, const std::string& text) = 0;
};

// Everything a script drives. The program fills what it has; a command whose hook is empty fails with
// "not available", so a script written for the game reads cleanly against a smaller program.
struct ScenarioHost {
    Console* console = nullptr;
    Scene* scene = nullptr;
    ScriptWidgets* widgets = nullptr;
    std::filesystem::path dataDir;
    std::ostream* out = nullptr;  // echo lines
    float frameSeconds = 1.0f / 60.0f;

    // Runs one frame of the frame loop.
    std::function<void()> runFrame;
    // The fingers the next frame's input collection sees (empty: no finger down).
    std::function<void(const std::vector<ScriptTouch>&)> setTouches;
    std::function<void(bool held)> setBackKey;

    // Seconds of game time so far (frame seconds x game speed while the game runs).
    std::function<double()> gameSeconds;
    // Places the camera so cell (x, y) lies under no interface element and returns its screen point,
    // or nothing with `error` set (a cell off the map).
    std::function<std::optional<Vec2>(int x, int y, std::string& error)> placeCameraOnCell;
    // The first free cell (x outer, y inner) of tile kind K.
    std::function<std::optional<std::pair<int, int>>(int kind)> findFreeCell;
    std::function<void(AppEvent)> appEvent;
    // Renders the current screen to a PNG. Returns an empty string or the error.
    std::function<std::string(const std::filesystem::path&)> screenshot;
    // The cues played since the previous call.
    std::function<std::vector<PlayedCue>()> takeCues;
};

struct ScenarioResult {
    int passed = 0;
    bool failed = false;
    std::string message;  // FILE:LINE: expected ... found ...
};

// Plays a parsed scenario against a host. Stops at the first failure.
class ScenarioRunner {
  public:
    explicit ScenarioRunner(ScenarioHost& host) : host_(host) {}
    ScenarioResult Run(const Scenario& scenario);

  private:
    void RunBlock(const std::vector<ScenarioCommand>& commands);
    void Execute(const ScenarioCommand& c);
    [[noreturn]] void Fail(const ScenarioCommand& c, const std::string& expected,
                           const std::string& found) const;

    struct Target {
        Node* node = nullptr;  // a scene node or the widget of a widget field
        Value value;           // a field's value when it is not a widget
    };
    Target Resolve(const ScenarioCommand& c, const std::string& ref) const;
    Node& WidgetNode(const ScenarioCommand& c) const;
    Value ValueOf(const ScenarioCommand& c) const;
    std::string TextOf(const ScenarioCommand& c) const;
    void Frames(int64_t n);
    void Touches(const std::vector<ScriptTouch>& t);
    void TapAt(Vec2 p);
    void Check(const ScenarioCommand& c, bool ok, const std::string& expected, const std::string& found);
    void CollectCues();
    template <class F>
    const F& Need(const ScenarioCommand& c, const F& hook, const char* what) const {
        if (!hook) Fail(c, what, "not available");
        return hook;
    }

    ScenarioHost& host_;
    const Scenario* scenario_ = nullptr;
    int passed_ = 0;
    std::vector<PlayedCue> cues_;
    // Where the finger of `press` is, until `release`.
    std::optional<Vec2> held_;
};

// Parses and plays a script's text in one go; a mistake in the text comes back as a failed result.
// The developer console runs single lines through it (set, call, echo, expect...).
ScenarioResult RunScenarioText(ScenarioHost& host, std::string_view text, const std::string& fileName);

}  // namespace engine
