#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gunworks {

// Layout units at the top and bottom of the screen that cut-outs (a notch, rounded corners) cover.
struct SafeAreaInsets {
    int top = 0;
    int bottom = 0;
};

struct Options {
    bool headless = false;
    std::string dataDir;            // empty: the platform's data folder
    std::optional<int64_t> seed;    // fixes every clock-derived seed
    std::optional<int64_t> frames;  // headless: frames to run (after the script, if any)
    std::string script;             // headless: a scenario to play
    std::string screenshot;         // a PNG of the screen at the end of the run
    int width = 0, height = 0;      // --size: the window (or headless screen) in pixels; 0 the default
    std::string dumpSave;           // print this save file as JSON and exit
    std::optional<SafeAreaInsets> safeArea;  // the screen's cut-outs, in place of the platform's
    bool checkData = false;                  // load every asset, exit non-zero on the first fault
    bool demo = false;                       // the engine's demo screen instead of the game
    bool gallery = false;                    // one widget of every kind instead of the game
    // headless: the built-in player plays one game ("capable", "passive" or "careless"); empty: none.
    std::string autoplay;
    std::string preset = "normal";       // easy, normal, hard or expert, with --autoplay
    std::string autoplayCsv;             // money and stocks per game second
    std::optional<int64_t> autoplayCap;  // game seconds before an unfinished game stops
    // windowed: a file kept up to date with the time of the first drawn frame and the frames drawn,
    // for the benchmarks of the window
    std::string frameStats;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

// Reads the command line (args without the program name). Never throws: a bad flag or value comes
// back as an error text for the usage message.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace gunworks
