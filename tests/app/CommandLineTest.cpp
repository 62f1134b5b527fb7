#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace gunworks;

TEST(CommandLine, ReadsEveryFlag) {
    ParseResult r = ParseCommandLine({"--headless", "--data-dir", "/tmp/d", "--seed", "-12", "--frames=30",
                                      "--script", "a.scn", "--screenshot", "s.png", "--dump-save", "p.dat",
                                      "--check-data", "--help", "--version"});
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_TRUE(o.headless && o.checkData && o.help && o.version);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, -12);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.script, "a.scn");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.dumpSave, "p.dat");
    Options none = ParseCommandLine({}).options;
    EXPECT_FALSE(none.headless || none.seed || none.frames);
    EXPECT_EQ(ParseCommandLine({"--seed", "2147483647"}).options.seed, 2147483647);
    EXPECT_EQ(ParseCommandLine({"--seed=+5"}).options.seed, 5);
}

TEST(CommandLine, BadFlagsAndValuesAreRefusedWithAReason) {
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
        {{"--data-dir"}, "--data-dir needs a path"},
        {{"--script="}, "--script needs a path"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"game.scn"}, "unknown option 'game.scn'"},
        {{"--script", "a.scn"}, "--script needs --headless"},
        {{"--frames", "3"}, "--frames needs --headless"},
        {{"--headless", "--frame-stats", "s.txt"},
         "--frame-stats counts the frames of a window, not of --headless"},
    };
    for (auto& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args[0];
}
