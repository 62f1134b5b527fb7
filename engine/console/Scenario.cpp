/*
 * Turns script text into a tree of ScenarioCommand values, throwing ScenarioError at the first
 * line that can't be read, so a caller gets a whole script or nothing. ParseScenario cuts the
 * source into lines and LineParser splits a line into tokens. Args then hands the tokens out from
 * left to right while ParseCommand picks the reads by command name and fills one command. Open
 * repeat blocks sit on a stack of pointers to the lists still being filled. References are checked
 * for shape only; whether they exist is found out when the script runs.
 */
#include "engine/console/Scenario.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// The flag is kept because the text alone loses the difference: "5" in quotes and a bare 5 both
// have the text 5, but the first is a text value and the second a number.
struct Token {
    std::string text;
    bool quoted = false;
};

// Quoted tokens go back through QuoteText, so the message lets a reader tell a quoted text from a
// bare word.
std::string Show(const Token& t) {
    return t.quoted ? QuoteText(t.text) : "'" + t.text + "'";
}

// Holds the file name by reference, so that string must outlive the parser. ParseScenario makes
// one per line and lends it to Args, which also keeps only a reference.
class LineParser {
  public:
    LineParser(const std::string& file, int line) : file_(file), line_(line) {}

    [[noreturn]] void Fail(const std::string& expected, const std::string& found) const {
        throw ScenarioError(file_, line_, expected, found);
    }

    // Splits one line, without its newline, into tokens. For example, type A.b "x y" # note gives
    // type, A.b and the quoted x y. A blank or comment-only line gives an empty vector. A #
    // between quotes is ordinary text, because the quote branch consumes it before the comment
    // test can see it.
    std::vector<Token> Tokenize(std::string_view s) const {
        std::vector<Token> out;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            // The carriage return counts as a space, so a script with CRLF line ends leaves no
            // stray character on the last word of a line.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                Token t{{}, true};
                ++i;
                bool closed = false;
                while (i < s.size()) {
                    char d = s[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    // The character after a backslash is consumed here, so an escaped quote does
                    // not end the text. A backslash at the very end of the line leaves closed
                    // false and is reported as a missing quote.
                    if (d == '\\') {
                        if (i >= s.size()) break;
                        char e = s[i++];
                        if (e == 'n')
                            t.text += '\n';
                        else if (e == '"' || e == '\\')
                            t.text += e;
                        else
                            Fail("an escape \\\", \\\\ or \\n", std::string("\\") + e);
                    } else {
                        t.text += d;
                    }
                }
                if (!closed) Fail("a closing quote", "the end of the line");
                // A quoted text must be followed by a space or the end of the line: "a"b is
                // refused, and so is a comment that starts right after the closing quote.
                if (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r')
                    Fail("a space after a quoted text", std::string("'") + s[i] + "'");
                out.push_back(std::move(t));
            } else {
                // The character at i is none of the stop characters, so a bare word has at least
                // one character. Args::Ref relies on that when it reads text[0] of an unquoted
                // token.
                size_t end = s.find_first_of(" \t\r#\"", i);
                if (end == std::string_view::npos) end = s.size();
                out.push_back({std::string(s.substr(i, end - i)), false});
                i = end;
            }
        }
        return out;
    }

    int line() const { return line_; }

  private:
    const std::string& file_;
    int line_;
};

// Checks the shape by hand and leaves only the conversion to from_chars. Letters fail the scan, so
// 1e5, inf and nan are refused. whole is true when there is no decimal point: 5 is whole, 5.0 is
// not.
bool ParseDecimal(std::string_view w, double& out, bool& whole) {
    if (w.empty()) return false;
    size_t i = 0;
    if (w[0] == '+' || w[0] == '-') ++i;
    size_t digits = 0, fraction = 0;
    bool point = false;
    for (; i < w.size(); ++i) {
        if (w[i] >= '0' && w[i] <= '9') {
            (point ? fraction : digits)++;
        } else if (w[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // One digit on either side of the point is enough: .5 and 5. pass, while a lone sign or a lone
    // point is refused.
    if (digits + fraction == 0) return false;
    // from_chars takes a leading minus but not a leading plus, so the plus is cut off first.
    std::string_view body = w[0] == '+' ? w.substr(1) : w;
    auto r = std::from_chars(body.data(), body.data() + body.size(), out, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != body.data() + body.size() || !std::isfinite(out)) return false;
    whole = !point;
    return true;
}

}  // namespace

// Quoting decides before content does: a quoted true is a text, a bare true is a Bool. Then 5
// becomes an Int and 5.0 a Float, which matters to Args::Whole, since it accepts Int only. out is
// left alone when the result is false.
bool ParseScenarioLiteral(std::string_view word, bool quoted, Value& out) {
    if (quoted) {
        out = Value::Text(std::string(word));
        return true;
    }
    if (word == "true" || word == "false") {
        out = Value::Bool(word == "true");
        return true;
    }
    double d = 0.0;
    bool whole = false;
    if (!ParseDecimal(word, d, whole)) return false;
    // A whole number beyond int64 falls through to Float instead of failing: 9223372036854775807
    // is still an Int, 9223372036854775808 becomes a Float.
    if (whole) {
        int64_t i = 0;
        std::string_view body = word[0] == '+' ? word.substr(1) : word;
        auto r = std::from_chars(body.data(), body.data() + body.size(), i);
        if (r.ec == std::errc() && r.ptr == body.data() + body.size()) {
            out = Value::Int(i);
            return true;
        }
    }
    out = Value::Float(d);
    return true;
}

namespace {

// Reads the arguments of one command, each by what it must be.
class Args {
  public:
    Args(const LineParser& p, std::vector<Token> t, std::string command)
        : p_(p), t_(std::move(t)), command_(std::move(command)) {}

    bool More() const { return i_ < t_.size(); }
    const Token* Peek() const { return More() ? &t_[i_] : nullptr; }
    // Consumes one token, and fails with the name of the missing item when none is left, as in "a
    // y coordinate after touch". The returned reference points into t_, which is not changed after
    // construction, so it stays valid as long as this Args does.
    const Token& Next(const std::string& what) {
        if (!More()) p_.Fail(what + " after " + command_, "the end of the line");
        return t_[i_++];
    }
    std::string Ref() {
        const Token& t = Next("a reference (Class.field or /Path)");
        // A quoted reference must be a path, which is how a node name with spaces can be written.
        // The empty test comes first because "" is a legal token. An unquoted one needs a dot or a
        // leading slash.
        if (t.quoted && (t.text.empty() || t.text[0] != '/'))
            p_.Fail("a reference (Class.field or /Path)", Show(t));
        if (!t.quoted && t.text.find('.') == std::string::npos && t.text[0] != '/')
            p_.Fail("a reference (Class.field or /Path)", Show(t));
        return t.text;
    }
    // Takes quoted and bare tokens alike, so a file name with spaces can be given in quotes.
    std::string Word(const std::string& what) {
        const Token& t = Next(what);
        return t.text;
    }
    std::string Text(const std::string& what) {
        const Token& t = Next(what);
        if (!t.quoted) p_.Fail(what + " in double quotes", Show(t));
        return t.text;
    }
    double Number(const std::string& what) {
        const Token& t = Next(what);
        double d = 0.0;
        bool whole = false;
        if (t.quoted || !ParseDecimal(t.text, d, whole)) p_.Fail(what, Show(t));
        return d;
    }
    // A whole number in [min, max]; the message names the range, so a script that asks for too much
    // learns the cap.
    int64_t Whole(const std::string& what, int64_t min, int64_t max) {
        const std::string range = what + " from " + std::to_string(min) + " to " + std::to_string(max);
        const Token& t = Next(range);
        Value v;
        // The kind is tested before AsInt is called. 5.0 is refused because it parses as a Float,
        // and so is a number too big for int64.
        if (t.quoted || !ParseScenarioLiteral(t.text, false, v) || v.kind() != Value::Kind::Int ||
            v.AsInt() < min || v.AsInt() > max)
            p_.Fail(range, Show(t));
        return v.AsInt();
    }
    Value Literal(const std::string& what) {
        const Token& t = Next(what);
        Value v;
        if (!ParseScenarioLiteral(t.text, t.quoted, v))
            p_.Fail(what + " (true, false, a number or a quoted text)", Show(t));
        return v;
    }
    // Called once a command has read what it needs, so a surplus word is an error instead of being
    // ignored.
    void End() const {
        if (More()) p_.Fail("the end of the line after " + command_, Show(t_[i_]));
    }

  private:
    const LineParser& p_;
    std::vector<Token> t_;
    std::string command_;
    size_t i_ = 0;
};

constexpr int64_t kMaxFrames = 1'000'000;
// The longest wait in any unit: a million frames, or a million seconds (sixty million frames), well
// inside the range of a frame count.
constexpr double kMaxWait = 1'000'000.0;
// Repeat blocks nest at most this deep. The runner recurses once per level, so a script nested
// thousands deep must be refused here rather than run down the stack.
constexpr size_t kMaxRepeatDepth = 32;

// Reads the arguments in the order the script writes them and stores them where the runner expects
// them for that op; the runner indexes nums and values without checking their size. A new command
// needs its reads here and a matching case in ScenarioRunner::Execute. The lists in braces are
// evaluated from left to right by the language, so x is read before y.
void ParseCommand(Args& a, const std::string& name, ScenarioCommand& c, const LineParser& p) {
    // The count is optional and comes last, so it is read after the coordinates. The lower limit
    // of 1 means a drag, move or pinch from a script has at least one step.
    auto frames = [&](int64_t def) { c.count = a.More() ? a.Whole("a frame count", 1, kMaxFrames) : def; };
    if (name == "wait") {
        c.op = ScenarioOp::Wait;
        // Peeked before Number consumes the token, so the range message can show it as written. It
        // is null when nothing follows, but then Number throws before the pointer is used.
        const Token* amount = a.Peek();
        double n = a.Number("an amount to wait");
        if (n < 0 || n > kMaxWait) p.Fail("an amount to wait from 0 to 1000000", Show(*amount));
        std::string unit = a.Word("a unit s, f or g");
        if (unit == "s")
            c.unit = WaitUnit::Seconds;
        else if (unit == "f")
            c.unit = WaitUnit::Frames;
        else if (unit == "g")
            c.unit = WaitUnit::GameSeconds;
        else
            p.Fail("a unit s, f or g", "'" + unit + "'");
        // 2.5 s is a fair wait, but 2.5 f is refused, because half a frame can't be run.
        if (c.unit == WaitUnit::Frames && n != std::floor(n))
            p.Fail("a whole number of frames", std::to_string(n));
        c.nums = {n};
    } else if (name == "tap") {
        c.op = ScenarioOp::Tap;
        c.ref = a.Ref();
    } else if (name == "touch" || name == "touch-cell") {
        c.op = name == "touch" ? ScenarioOp::Touch : ScenarioOp::TouchCell;
        if (c.op == ScenarioOp::Touch) {
            c.nums = {a.Number("an x coordinate"), a.Number("a y coordinate")};
        } else {
            // The coordinates travel in nums as doubles. Whole numbers up to 100000 are exact
            // there, so the runner's cast back to int loses nothing.
            c.nums = {static_cast<double>(a.Whole("a cell x", 0, 100000)),
                      static_cast<double>(a.Whole("a cell y", 0, 100000))};
        }
    } else if (name == "touch-free-cell") {
        c.op = ScenarioOp::TouchFreeCell;
        c.count = a.Whole("a tile kind", 0, 4);
    } else if (name == "drag") {
        c.op = ScenarioOp::Drag;
        c.nums = {a.Number("x1"), a.Number("y1"), a.Number("x2"), a.Number("y2")};
        frames(10);
    } else if (name == "press") {
        // A finger that stays down until `release`: the screen can be looked at mid-drag.
        c.op = ScenarioOp::Press;
        c.nums = {a.Number("an x coordinate"), a.Number("a y coordinate")};
    } else if (name == "move") {
        c.op = ScenarioOp::Move;
        c.nums = {a.Number("an x coordinate"), a.Number("a y coordinate")};
        frames(10);
    } else if (name == "release") {
        c.op = ScenarioOp::Release;
    } else if (name == "pinch") {
        c.op = ScenarioOp::Pinch;
        c.nums = {a.Number("a centre x"), a.Number("a centre y"), a.Number("a start distance"),
                  a.Number("an end distance")};
        frames(10);
    } else if (name == "key") {
        c.op = ScenarioOp::KeyBack;
        std::string key = a.Word("a key name");
        if (key != "back") p.Fail("the key 'back'", "'" + key + "'");
        frames(1);
    } else if (name == "type") {
        c.op = ScenarioOp::Type;
        c.ref = a.Ref();
        c.text = a.Text("the text to type");
    } else if (name == "slide") {
        c.op = ScenarioOp::Slide;
        c.ref = a.Ref();
        c.nums = {a.Number("a slider value")};
    } else if (name == "toggle") {
        c.op = ScenarioOp::Toggle;
        c.ref = a.Ref();
        std::string s = a.Word("on or off");
        if (s != "on" && s != "off") p.Fail("on or off", "'" + s + "'");
        c.flag = s == "on";
    } else if (name == "choose") {
        c.op = ScenarioOp::Choose;
        c.ref = a.Ref();
        c.count = a.Whole("an option index", 0, 1'000'000);
    } else if (name == "call") {
        // Takes any number of literals, none included, up to the end of the line.
        c.op = ScenarioOp::Call;
        c.ref = a.Ref();
        while (a.More()) c.values.push_back(a.Literal("an argument"));
    } else if (name == "set") {
        c.op = ScenarioOp::Set;
        c.ref = a.Ref();
        c.values = {a.Literal("a value")};
    } else if (name == "expect" || name == "expect-not") {
        c.op = name == "expect" ? ScenarioOp::Expect : ScenarioOp::ExpectNot;
        c.ref = a.Ref();
        c.values = {a.Literal("a value")};
        // Only a bare exact is taken here. Anything else stays unread and is refused by End.
        if (a.More() && !a.Peek()->quoted && a.Peek()->text == "exact") {
            a.Next("exact");
            c.flag = true;
        }
    } else if (name == "expect-between") {
        c.op = ScenarioOp::ExpectBetween;
        c.ref = a.Ref();
        c.nums = {a.Number("a low bound"), a.Number("a high bound")};
        // Equal bounds are allowed, and both ends count as inside when the runner compares.
        if (c.nums[0] > c.nums[1]) p.Fail("a low bound not above the high bound", std::to_string(c.nums[0]));
    } else if (name == "expect-text" || name == "expect-contains") {
        c.op = name == "expect-text" ? ScenarioOp::ExpectText : ScenarioOp::ExpectContains;
        c.ref = a.Ref();
        c.text = a.Text("a text");
    } else if (name == "expect-visible" || name == "expect-hidden") {
        c.op = name == "expect-visible" ? ScenarioOp::ExpectVisible : ScenarioOp::ExpectHidden;
        c.ref = a.Ref();
    } else if (name == "expect-color") {
        c.op = ScenarioOp::ExpectColor;
        c.ref = a.Ref();
        c.nums = {a.Number("red"), a.Number("green"), a.Number("blue"), a.Number("alpha")};
    } else if (name == "expect-cue" || name == "expect-no-cue") {
        c.op = name == "expect-cue" ? ScenarioOp::ExpectCue : ScenarioOp::ExpectNoCue;
        c.count = a.Whole("a cue number", 0, 1'000'000);
        // Only expect-cue takes a volume. After expect-no-cue a second number is left over and End
        // refuses it.
        if (c.op == ScenarioOp::ExpectCue && a.More()) {
            c.nums = {a.Number("a volume")};
            c.hasVolume = true;
        }
    } else if (name == "expect-file" || name == "expect-no-file") {
        c.op = name == "expect-file" ? ScenarioOp::ExpectFile : ScenarioOp::ExpectNoFile;
        c.ref = a.Word("a file name");
    } else if (name == "app") {
        c.op = ScenarioOp::App;
        std::string e = a.Word("an application event");
        if (e == "quit")
            c.app = AppEvent::Quit;
        else if (e == "focus-lost")
            c.app = AppEvent::FocusLost;
        else if (e == "focus-gained")
            c.app = AppEvent::FocusGained;
        else
            p.Fail("quit, focus-lost or focus-gained", "'" + e + "'");
    } else if (name == "screenshot") {
        c.op = ScenarioOp::Screenshot;
        c.ref = a.Word("a file name");
    } else if (name == "echo") {
        c.op = ScenarioOp::Echo;
        c.ref = a.Ref();
    } else if (name == "repeat") {
        c.op = ScenarioOp::Repeat;
        c.count = a.Whole("a repeat count", 0, kMaxFrames);
    } else {
        p.Fail("a command", "'" + name + "'");
    }
    a.End();
}

}  // namespace

Scenario ParseScenario(std::string_view source, const std::string& file) {
    Scenario s{file, {}};
    // Open repeat blocks: where their commands go, and the line each began on.
    std::vector<std::pair<std::vector<ScenarioCommand>*, int>> stack{{&s.commands, 0}};
    int lineNo = 0;
    size_t pos = 0;
    // The test uses <= so that a last line without a newline is handled like the others. After it,
    // pos is size + 1 and the loop ends; an empty source gives one empty line.
    while (pos <= source.size()) {
        size_t nl = source.find('\n', pos);
        std::string_view line =
            source.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? source.size() + 1 : nl + 1;
        ++lineNo;
        LineParser p(file, lineNo);
        std::vector<Token> tokens = p.Tokenize(line);
        // Blank and comment lines are skipped only after lineNo has been raised, so reported
        // numbers match the file.
        if (tokens.empty()) continue;
        if (tokens[0].quoted) p.Fail("a command", Show(tokens[0]));
        std::string name = tokens[0].text;
        // end only closes a block and produces no command, which is why it is dealt with here and
        // not in ParseCommand.
        if (name == "end") {
            if (tokens.size() > 1) p.Fail("the end of the line after end", Show(tokens[1]));
            if (stack.size() == 1) p.Fail("a repeat before this end", "'end'");
            stack.pop_back();
            continue;
        }
        ScenarioCommand c;
        c.line = lineNo;
        Args args(p, std::vector<Token>(tokens.begin() + 1, tokens.end()), name);
        ParseCommand(args, name, c, p);
        stack.back().first->push_back(std::move(c));
        // c has been moved from, so the stored copy is asked. Its body, not the local one, is the
        // list the next lines must fill.
        if (stack.back().first->back().op == ScenarioOp::Repeat) {
            // With 32 blocks open the stack holds 33 entries, so the 33rd nested repeat is the
            // first one refused.
            if (stack.size() > kMaxRepeatDepth)
                p.Fail("repeat blocks nested at most " + std::to_string(kMaxRepeatDepth) + " deep",
                       "a repeat inside " + std::to_string(kMaxRepeatDepth) + " open ones");
            stack.push_back({&stack.back().first->back().body, lineNo});
        }
    }
    // Reports the line of the innermost open repeat, since the last line of the file would say
    // little about which block lacks its end.
    if (stack.size() > 1)
        throw ScenarioError(file, stack.back().second, "an end for this repeat", "the end of the file");
    return s;
}

}  // namespace engine
