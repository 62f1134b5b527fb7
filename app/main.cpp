/*
 * Turns the command line into one run mode and returns that mode's result as the exit code. The
 * first matching test wins: with both a save to dump and the data check requested, only the dump
 * runs. The window is what remains when nothing else matches.
 */
#include "game/lifecycle/Main.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/CheckData.h"
#include "app/CommandLine.h"
#include "app/DumpSave.h"
#include "app/Headless.h"
#include "app/Windowed.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    gunworks::ParseResult parsed = gunworks::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::cerr << "gunworks: " << parsed.error << "\n" << gunworks::Usage();
        return 2;
    }
    const gunworks::Options& o = parsed.options;
    if (o.help) {
        std::cout << gunworks::Usage();
        return 0;
    }
    if (o.version) {
        // The number the menus show, from the same constant.
        std::cout << "gunworks " << gunworks::Main::VersionNumber(gunworks::Main::GameVersion) << "\n";
        return 0;
    }
    if (!o.dumpSave.empty()) return gunworks::DumpSaveFile(o.dumpSave, std::cout, std::cerr);
    if (o.checkData) return gunworks::CheckData(std::cout, std::cerr);
    // Must stay ahead of the plain headless test, which would also match these runs. Autoplay
    // without headless falls through to the window.
    if (o.headless && !o.autoplay.empty()) return gunworks::RunAutoplay(o, std::cout, std::cerr);
    if (o.headless) return gunworks::RunHeadless(o, std::cout, std::cerr);
    return gunworks::RunWindowed(o);
}
