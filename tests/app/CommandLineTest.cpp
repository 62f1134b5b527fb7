/*
 * Checks how ParseCommandLine turns an argument list, given without the program's name, into a
 * ParseResult: either ok() with filled Options, or an error text. The first two tests cover
 * accepted flags and the values that stay when a flag is absent. The last is a table of refusals
 * compared as whole strings, so a changed wording or range must be changed there too. No state
 * passes from one call to the next.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace gunworks;

TEST(CommandLine, ReadsEveryFlag) {
    // Both spellings of a value appear: the next argument (--seed -12) and the part after an
    // equals sign (--frames=30). The -12 also shows that a value may begin with a dash. --headless
    // has to be in the list, since --script and --frames are refused without it.
    ParseResult r = ParseCommandLine({"--headless", "--data-dir", "/tmp/d", "--seed", "-12", "--frames=30",
                                      "--script", "a.scn", "--screenshot", "s.png", "--dump-save", "p.dat",
                                      "--check-data", "--help", "--version"});
    // Asserted, so that a refusal prints its reason and ends the test instead of failing again on
    // every option below.
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_TRUE(o.headless && o.checkData && o.help && o.version);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, -12);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.script, "a.scn");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.dumpSave, "p.dat");
    // An empty command line is valid and serves as the baseline: seed, frames and safeArea test
    // false, and width is 0.
    Options none = ParseCommandLine({}).options;
    EXPECT_FALSE(none.headless || none.seed || none.frames);
    // The largest value the seed takes; 2147483648, one more, is among the refusals below.
    EXPECT_EQ(ParseCommandLine({"--seed", "2147483647"}).options.seed, 2147483647);
    EXPECT_EQ(ParseCommandLine({"--seed=+5"}).options.seed, 5);
    // The order is top, then bottom: 44,34 gives top 44 and bottom 34.
    const Options notch = ParseCommandLine({"--safe-area", "44,34"}).options;
    ASSERT_TRUE(notch.safeArea);
    EXPECT_EQ(notch.safeArea->top, 44);
    EXPECT_EQ(notch.safeArea->bottom, 34);
    EXPECT_FALSE(none.safeArea);
    Options wide = ParseCommandLine({"--size", "2276x1280"}).options;
    EXPECT_EQ(wide.width, 2276);
    EXPECT_EQ(wide.height, 1280);
    EXPECT_EQ(none.width, 0);
}

// The kind after --autoplay is optional: a following flag is not taken for it.
TEST(CommandLine, ReadsTheAutoplayFlags) {
    // The kind and preset expected once defaults are filled in: a bare --autoplay means capable,
    // and a missing --preset means normal.
    struct Case {
        std::vector<std::string> args;
        const char* kind;
        const char* preset;
    } cases[] = {
        {{"--headless", "--autoplay"}, "capable", "normal"},
        {{"--headless", "--autoplay", "--preset", "expert"}, "capable", "expert"},
        {{"--headless", "--autoplay", "passive", "--preset=easy"}, "passive", "easy"},
        {{"--headless", "--autoplay=careless", "--seed", "7"}, "careless", "normal"},
    };
    for (const Case& c : cases) {
        ParseResult r = ParseCommandLine(c.args);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.options.autoplay, c.kind);
        EXPECT_EQ(r.options.preset, c.preset);
    }
    // The next flag begins with the same letters as --autoplay, so names must be matched whole;
    // --autoplay-csv is neither a kind nor a second --autoplay.
    ParseResult r =
        ParseCommandLine({"--headless", "--autoplay", "--autoplay-csv", "m.csv", "--autoplay-cap=90"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.autoplayCsv, "m.csv");
    EXPECT_EQ(r.options.autoplayCap, 90);
    // An empty kind is how the options say that autoplay was not asked for, which is why a bare
    // --autoplay has to store a name.
    EXPECT_TRUE(ParseCommandLine({}).options.autoplay.empty());
}

TEST(CommandLine, BadFlagsAndValuesAreRefusedWithAReason) {
    // Rows fall into two groups: a value that is missing or out of range, and flags that do not go
    // together. A missing value is reported before a missing companion flag, so --frames alone
    // asks for a number and not for --headless. Rows that test the range of --frames include
    // --headless, leaving one mistake per row. An equals sign promises a value: --autoplay= is
    // refused, though --autoplay without a kind is not.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--seed", "abc"}, "--seed needs a whole number from -2147483648 to 2147483647, not 'abc'"},
        {{"--seed", "2147483648"},
         "--seed needs a whole number from -2147483648 to 2147483647, not '2147483648'"},
        {{"--seed", "1.5"}, "--seed needs a whole number from -2147483648 to 2147483647, not '1.5'"},
        {{"--seed", ""}, "--seed needs a whole number from -2147483648 to 2147483647, not ''"},
        {{"--headless", "--frames", "-1"}, "--frames needs a whole number from 0 to 100000000, not '-1'"},
        {{"--headless", "--frames", "10x"}, "--frames needs a whole number from 0 to 100000000, not '10x'"},
        {{"--frames"}, "--frames needs a number"},
        {{"--size", "2276"},
         "--size needs WIDTHxHEIGHT in pixels, 72 to 8192 wide and 128 to 8192 high, not '2276'"},
        {{"--size", "0x1280"},
         "--size needs WIDTHxHEIGHT in pixels, 72 to 8192 wide and 128 to 8192 high, not '0x1280'"},
        {{"--size", "720x-5"},
         "--size needs WIDTHxHEIGHT in pixels, 72 to 8192 wide and 128 to 8192 high, not '720x-5'"},
        {{"--size", "720x1280x3"},
         "--size needs WIDTHxHEIGHT in pixels, 72 to 8192 wide and 128 to 8192 high, not '720x1280x3'"},
        {{"--size"}, "--size needs a size"},
        {{"--data-dir"}, "--data-dir needs a path"},
        {{"--script="}, "--script needs a path"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"game.scn"}, "unknown option 'game.scn'"},
        {{"--script", "a.scn"}, "--script needs --headless"},
        {{"--frames", "3"}, "--frames needs --headless"},
        {{"--safe-area"}, "--safe-area needs TOP,BOTTOM"},
        {{"--safe-area", "40"}, "--safe-area needs two whole numbers from 0 to 400 as TOP,BOTTOM, not '40'"},
        {{"--safe-area", "40,-1"},
         "--safe-area needs two whole numbers from 0 to 400 as TOP,BOTTOM, not '40,-1'"},
        {{"--safe-area", "401,0"},
         "--safe-area needs two whole numbers from 0 to 400 as TOP,BOTTOM, not '401,0'"},
        {{"--safe-area", "a,b"},
         "--safe-area needs two whole numbers from 0 to 400 as TOP,BOTTOM, not 'a,b'"},
        {{"--safe-area", "40,0,0"},
         "--safe-area needs two whole numbers from 0 to 400 as TOP,BOTTOM, not '40,0,0'"},
        {{"--safe-area", ",0"}, "--safe-area needs two whole numbers from 0 to 400 as TOP,BOTTOM, not ',0'"},
        {{"--headless", "--frame-stats", "s.txt"},
         "--frame-stats counts the frames of a window, not of --headless"},
        {{"--headless", "--autoplay", "clever"},
         "--autoplay takes capable, passive or careless, not 'clever'"},
        {{"--headless", "--autoplay="}, "--autoplay= needs a kind"},
        {{"--autoplay"}, "--autoplay needs --headless"},
        {{"--headless", "--autoplay", "--preset", "brutal"},
         "--preset takes easy, normal, hard or expert, not 'brutal'"},
        {{"--headless", "--autoplay", "--preset"}, "--preset needs a preset"},
        {{"--headless", "--preset", "hard"}, "--preset needs --autoplay"},
        {{"--headless", "--autoplay-csv", "m.csv"}, "--autoplay-csv needs --autoplay"},
        {{"--headless", "--autoplay", "--autoplay-cap", "0"},
         "--autoplay-cap needs a whole number of game seconds from 1 to 1000000, not '0'"},
        {{"--headless", "--autoplay-cap", "60"}, "--autoplay-cap needs --autoplay"},
        {{"--headless", "--autoplay", "--script", "a.scn"},
         "--autoplay and --script cannot be used together"},
        {{"--headless", "--autoplay", "--demo"}, "--autoplay plays the game, not --demo or --gallery"},
    };
    // The first argument labels a failing row, so a row needs at least one argument.
    for (auto& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args[0];
}
