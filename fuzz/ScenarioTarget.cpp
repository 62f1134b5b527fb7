// The scenario parser, over text as a script file holds it.
#include <string>
#include <string_view>

#include "engine/console/Scenario.h"
#include "fuzz/Targets.h"

namespace gunworks::fuzz {

namespace {

// Each command sits on a line of the file, and blocks nest no deeper than the parser allows.
void Check(const std::vector<engine::ScenarioCommand>& commands, int lines, int depth) {
    if (depth > 32) Broken("repeat blocks nest deeper than the parser allows");
    for (const engine::ScenarioCommand& c : commands) {
        if (c.line < 1 || c.line > lines) Broken("a command outside the file's lines");
        if (c.op != engine::ScenarioOp::Repeat && !c.body.empty())
            Broken("a block under a command that is no repeat");
        Check(c.body, lines, depth + 1);
    }
}

}  // namespace

// Bytes as a script: a fault is a ScenarioError at a line of the file; a script that reads holds its
// commands at their lines. Each word is also read as a literal, as a script's values are.
int FuzzScenario(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text) lines += c == '\n';
    try {
        const engine::Scenario s = engine::ParseScenario(text, "fuzz.scn");
        Check(s.commands, lines, 0);
    } catch (const engine::ScenarioError& e) {
        if (e.line() < 1 || e.line() > lines) Broken("a script error outside the file's lines");
    }
    engine::Value v;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos) end = text.size();
        (void)engine::ParseScenarioLiteral(text.substr(start, end - start), false, v);
        start = end + 1;
    }
    return 0;
}

}  // namespace gunworks::fuzz
