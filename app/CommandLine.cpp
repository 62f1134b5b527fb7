/*
 * Turns the words of the command line into Options, or into one error message. A single pass
 * splits each word into flag and value, checks the value's form and range, and stores it; the
 * first error ends the parse. Rules about flags that need or exclude each other are checked after
 * the pass, so the order in which flags are typed does not matter to them. Options may be partly
 * filled when an error is returned, so a caller has to look at the error first.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace gunworks {

namespace {

// A whole decimal number, all of the text, within [min, max].
bool ParseWhole(const std::string& s, int64_t min, int64_t max, int64_t& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over here.
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    // Comparing r.ptr with the end refuses trailing text such as "12x", and a number too large for
    // 64 bits fails through r.ec. A number outside [min, max] has already been written to out when
    // false is returned, so out is to be used only on success.
    return !s.empty() && r.ec == std::errc() && r.ptr == e && out >= min && out <= max;
}

// "TOP,BOTTOM": two whole numbers of layout units, each within [0, kMaxSafeInset].
constexpr int64_t kMaxSafeInset = 400;
// "40,20" gives top 40 and bottom 20. The split is at the first comma, so "40,20,5" fails because
// "20,5" is not a whole number, and an empty side fails too. The result is written only when both
// sides are good.
bool ParseSafeArea(const std::string& s, SafeAreaInsets& out) {
    const size_t comma = s.find(',');
    if (comma == std::string::npos) return false;
    int64_t top = 0, bottom = 0;
    if (!ParseWhole(s.substr(0, comma), 0, kMaxSafeInset, top) ||
        !ParseWhole(s.substr(comma + 1), 0, kMaxSafeInset, bottom))
        return false;
    out = {static_cast<int>(top), static_cast<int>(bottom)};
    return true;
}

}  // namespace

// This text is written by hand, apart from the parser, so a new flag, range or default has to be
// changed here as well.
std::string Usage() {
    return "usage: gunworks [--headless] [--data-dir DIR] [--seed N] [--frames N] [--script FILE]\n"
           "                [--screenshot FILE] [--size WxH] [--dump-save FILE] [--check-data] [--demo]\n"
           "                [--gallery] [--safe-area TOP,BOTTOM] [--autoplay [KIND]] [--preset P]\n"
           "                [--autoplay-csv FILE] [--autoplay-cap SECONDS] [--frame-stats FILE]\n"
           "                [--help] [--version]\n"
           "  --headless         run with no window: fixed 1/60 s frames, no sound device\n"
           "  --data-dir DIR     keep saves and settings in DIR\n"
           "  --seed N           fix the clock, so every seed taken from it is N (a 32-bit integer)\n"
           "  --frames N         run N frames (headless; after the script, if one is given)\n"
           "  --script FILE      play a scenario script (headless); exits 1 on a failed expectation\n"
           "  --screenshot FILE  write the screen to a PNG at the end of the run\n"
           "  --size WxH         the window, or the headless screen, W x H pixels (default 720x1280);\n"
           "                     a wider or taller one shows more around the same interface\n"
           "  --dump-save FILE   print a save file as JSON and exit\n"
           "  --check-data       load every asset and exit non-zero on the first fault\n"
           "  --demo             show the engine's demo screen instead of the game\n"
           "  --gallery          show one widget of every kind instead of the game\n"
           "  --safe-area T,B    treat T and B layout units at the top and bottom of the screen as\n"
           "                     covered by cut-outs (a notch), whatever the platform reports\n"
           "  --autoplay [KIND]  headless: the built-in player plays one game to its end; KIND is\n"
           "                     capable (the default), passive (builds and sells nothing) or\n"
           "                     careless (builds whatever it can afford); the map seed is --seed\n"
           "  --preset P         the new game's preset for --autoplay: easy, normal (default), hard\n"
           "                     or expert\n"
           "  --autoplay-csv FILE  write money and stocks per game second to FILE\n"
           "  --autoplay-cap SECONDS  stop an unfinished autoplay game after this much game time\n"
           "                     (default 6000)\n"
           "  --frame-stats FILE  windowed: keep FILE up to date (once a second) with the time of the\n"
           "                     first drawn frame and the number of frames drawn\n"
           "  --help             show this text\n"
           "  --version          show the version\n";
}

// The arguments must not include the program's own name: a word that is neither a known flag nor a
// value taken by one is an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Usage names normal as the default preset, so the stored value alone would not tell whether
    // the flag was typed. The check for --preset without --autoplay needs to know.
    bool presetGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Flags with a value take it as the next word, or after '=' ("--seed=5").
        std::string flag = a, value;
        bool inlineValue = false;
        if (a.rfind("--", 0) == 0) {
            // The split is at the first '=', so "--script=a=b" gives the value "a=b". Words
            // without the two dashes are not split.
            size_t eq = a.find('=');
            if (eq != std::string::npos) {
                flag = a.substr(0, eq);
                value = a.substr(eq + 1);
                inlineValue = true;
            }
        }
        // Leaves the value in `value`, or sets the error and returns false. A separate word is
        // taken as it stands, even with a leading dash, which is what lets "--seed -5" work.
        auto takeValue = [&](const char* what) -> bool {
            if (inlineValue) {
                if (value.empty()) r.error = flag + " needs " + what;
                return r.ok();
            }
            if (i + 1 >= args.size()) {
                r.error = flag + " needs " + what;
                return false;
            }
            // Moving i on keeps the loop from reading the value again as a flag.
            value = args[++i];
            return true;
        };
        // Makes "--demo=1" an error instead of ignoring the part after '='.
        auto noValue = [&]() {
            if (inlineValue) r.error = flag + " takes no value";
            return r.ok();
        };
        if (flag == "--headless") {
            if (!noValue()) return r;
            o.headless = true;
        } else if (flag == "--gallery") {
            if (!noValue()) return r;
            o.gallery = true;
        } else if (flag == "--demo") {
            if (!noValue()) return r;
            o.demo = true;
        } else if (flag == "--check-data") {
            if (!noValue()) return r;
            o.checkData = true;
        } else if (flag == "--help" || flag == "-h") {
            if (!noValue()) return r;
            o.help = true;
        } else if (flag == "--version") {
            if (!noValue()) return r;
            o.version = true;
        } else if (flag == "--data-dir" || flag == "--script" || flag == "--screenshot" ||
                   flag == "--dump-save" || flag == "--frame-stats") {
            if (!takeValue("a path")) return r;
            // The last else stands for --dump-save, so a path flag added to the condition above
            // needs its own branch here, or its value would end up in dumpSave.
            if (flag == "--frame-stats")
                o.frameStats = value;
            else if (flag == "--data-dir")
                o.dataDir = value;
            else if (flag == "--script")
                o.script = value;
            else if (flag == "--screenshot")
                o.screenshot = value;
            else
                o.dumpSave = value;
        } else if (flag == "--seed") {
            if (!takeValue("a number")) return r;
            int64_t n = 0;
            // The 32-bit range is what lets RunAutoplay narrow the seed to int32_t.
            if (!ParseWhole(value, INT32_MIN, INT32_MAX, n)) {
                r.error = "--seed needs a whole number from -2147483648 to 2147483647, not '" + value + "'";
                return r;
            }
            o.seed = n;
        } else if (flag == "--safe-area") {
            if (!takeValue("TOP,BOTTOM")) return r;
            SafeAreaInsets insets;
            if (!ParseSafeArea(value, insets)) {
                r.error = "--safe-area needs two whole numbers from 0 to " + std::to_string(kMaxSafeInset) +
                          " as TOP,BOTTOM, not '" + value + "'";
                return r;
            }
            o.safeArea = insets;
        } else if (flag == "--size") {
            if (!takeValue("a size")) return r;
            // Whole pixels each side, at least a tenth of the reference canvas and at most 8K.
            const size_t x = value.find('x');
            int64_t w = 0, h = 0;
            // "720x1280" is split into 720 and 1280. A capital X finds no separator, and in
            // "720x1280x2" the second part "1280x2" is not a whole number, so both are refused.
            if (x == std::string::npos || !ParseWhole(value.substr(0, x), 72, 8192, w) ||
                !ParseWhole(value.substr(x + 1), 128, 8192, h)) {
                r.error = "--size needs WIDTHxHEIGHT in pixels, 72 to 8192 wide and 128 to 8192 high, not '" +
                          value + "'";
                return r;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (flag == "--autoplay") {
            // The kind is optional: a following word that is not a flag names it.
            if (inlineValue) {
                if (value.empty()) {
                    r.error = "--autoplay= needs a kind";
                    return r;
                }
            } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                // In "--autoplay passive" the next word is consumed as the kind. In "--autoplay
                // --seed 5" it starts with two dashes, so it is left for the next round and the
                // kind is capable.
                value = args[++i];
            } else {
                value = "capable";
            }
            if (value != "capable" && value != "passive" && value != "careless") {
                r.error = "--autoplay takes capable, passive or careless, not '" + value + "'";
                return r;
            }
            // A non-empty kind is also what marks autoplay as asked for in the checks after the
            // loop, so the default has to be stored as a word too.
            o.autoplay = value;
        } else if (flag == "--preset") {
            if (!takeValue("a preset")) return r;
            // RunAutoplay turns the word into a Preset with its own list, which has to accept the
            // same four.
            if (value != "easy" && value != "normal" && value != "hard" && value != "expert") {
                r.error = "--preset takes easy, normal, hard or expert, not '" + value + "'";
                return r;
            }
            o.preset = value;
            presetGiven = true;
        } else if (flag == "--autoplay-csv") {
            if (!takeValue("a path")) return r;
            o.autoplayCsv = value;
        } else if (flag == "--autoplay-cap") {
            if (!takeValue("a number")) return r;
            int64_t n = 0;
            // The lower bound of 1 keeps the cap positive; a cap of 0 would make AutoplayRun
            // finished before its first frame.
            if (!ParseWhole(value, 1, 1'000'000, n)) {
                r.error = "--autoplay-cap needs a whole number of game seconds from 1 to 1000000, not '" +
                          value + "'";
                return r;
            }
            o.autoplayCap = n;
        } else if (flag == "--frames") {
            if (!takeValue("a number")) return r;
            int64_t n = 0;
            if (!ParseWhole(value, 0, 100'000'000, n)) {
                r.error = "--frames needs a whole number from 0 to 100000000, not '" + value + "'";
                return r;
            }
            o.frames = n;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    if (o.demo && o.gallery) {
        r.error = "--demo and --gallery cannot be used together";
        return r;
    }
    // --help and --version are exempt, so "--help --script FILE" without --headless is not refused
    // here.
    if (!o.headless && !o.help && !o.version) {
        if (!o.script.empty())
            r.error = "--script needs --headless";
        else if (o.frames)
            r.error = "--frames needs --headless";
        else if (!o.autoplay.empty())
            r.error = "--autoplay needs --headless";
        if (!r.ok()) return r;
    }
    if (o.headless && !o.frameStats.empty()) {
        r.error = "--frame-stats counts the frames of a window, not of --headless";
        return r;
    }
    // The branches form one chain, so at most one message is set. Without --autoplay its dependent
    // flags are refused rather than silently ignored; with it, the script and the other screens
    // are refused.
    if (o.autoplay.empty()) {
        if (presetGiven)
            r.error = "--preset needs --autoplay";
        else if (!o.autoplayCsv.empty())
            r.error = "--autoplay-csv needs --autoplay";
        else if (o.autoplayCap)
            r.error = "--autoplay-cap needs --autoplay";
    } else if (!o.script.empty()) {
        r.error = "--autoplay and --script cannot be used together";
    } else if (o.demo || o.gallery) {
        r.error = "--autoplay plays the game, not --demo or --gallery";
    }
    // Reached with or without an error from the chain above; the caller tells them apart by the
    // error text.
    return r;
}

}  // namespace gunworks
