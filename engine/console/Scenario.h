#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/Value.h"
#include "engine/core/AppEvent.h"

namespace engine {

// A script that cannot be read or a check that fails, reported as "FILE:LINE: expected ... found ...".
class ScenarioError : public std::runtime_error {
  public:
    ScenarioError(const std::string& file, int line, const std::string& expected, const std::string& found)
        : std::runtime_error(file + ":" + std::to_string(line) + ": expected " + expected + " found " +
                             found),
          line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

enum class ScenarioOp {
    Wait,
    Tap,
    Touch,
    TouchCell,
    TouchFreeCell,
    Drag,
    Press,
    Move,
    Release,
    Pinch,
    KeyBack,
    Type,
    Slide,
    Toggle,
    Choose,
    Call,
    Set,
    Expect,
    ExpectNot,
    ExpectBetween,
    ExpectText,
    ExpectContains,
    ExpectVisible,
    ExpectHidden,
    ExpectColor,
    ExpectCue,
    ExpectNoCue,
    ExpectFile,
    ExpectNoFile,
    App,
    Screenshot,
    Echo,
    Repeat,
};

enum class WaitUnit { Seconds, Frames, GameSeconds };

// One parsed line. Which members are used depends on the command.
struct ScenarioCommand {
    ScenarioOp op{};
    int line = 0;
    std::string ref;           // REF, Class.Operation, file name
    std::string text;          // the quoted text of type / expect-text / expect-contains
    std::vector<double> nums;  // coordinates, wait amount, bounds, colour, cue volume
    int64_t count = 0;         // frames, repeat count, option index, cue number, cell kind
    WaitUnit unit = WaitUnit::Seconds;
    AppEvent app = AppEvent::Quit;
    bool flag = false;                  // toggle on/off; `exact` for expect
    bool hasVolume = false;             // expect-cue with a volume
    std::vector<Value> values;          // set/expect value, call arguments
    std::vector<ScenarioCommand> body;  // repeat
};

struct Scenario {
    std::string file;
    std::vector<ScenarioCommand> commands;
};

// Reads a whole script first, so a mistake on line 40 is reported before line 1 runs.
Scenario ParseScenario(std::string_view source, const std::string& file);
// A literal as a script writes it: true/false, a decimal number (whole or with a fraction), a text.
// Returns false when the word is none of these.
bool ParseScenarioLiteral(std::string_view word, bool quoted, Value& out);

}  // namespace engine
