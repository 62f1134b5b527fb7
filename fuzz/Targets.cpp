/*
 * Ties each fuzz function to the name it is looked up by, and gives the targets what they share: a
 * scratch folder and an abort that says what failed.
 */
#include "fuzz/Targets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace gunworks::fuzz {

namespace fs = std::filesystem;

namespace {

// Names must differ, since FindTarget returns the first match.
constexpr Target kTargets[] = {
    {"save_container", FuzzSaveContainer},
    {"save_game", FuzzSaveGame},
    {"save_records", FuzzSaveRecords},
    {"save_restore", FuzzSaveRestore},
    {"settings", FuzzSettings},
    {"layout", FuzzLayout},
    {"table_building_price", FuzzTableBuildingPrice},
    {"table_research", FuzzTableResearch},
    {"table_gun_parts", FuzzTableGunParts},
    {"table_event", FuzzTableEvent},
    {"language", FuzzLanguage},
    {"rich_text", FuzzRichText},
    {"number_format", FuzzNumberFormat},
    {"scenario", FuzzScenario},
};

struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps runs side by side out of each other's files.
        path = base / ("gunworks-fuzz-" + std::to_string(::getpid()));
        // Ids are reused, and a run that aborted never reached the destructor, so an old folder
        // may still lie here.
        fs::remove_all(path, ec);
        fs::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

std::span<const Target> Targets() {
    return kTargets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& t : kTargets)
        if (name == t.name) return &t;
    return nullptr;
}

const fs::path& Scratch() {
    // Made on the first call, so a run whose targets read no files creates no folder.
    static const ScratchFolder folder;
    return folder.path;
}

void Broken(const char* what) {
    // On stdout: the fuzzer runs closes the targets' stderr.
    std::printf("fuzz: broken promise: %s\n", what);
    // abort() need not flush stdio, so without this the message could be lost when stdout is a
    // pipe or file.
    std::fflush(stdout);
    std::abort();
}

}  // namespace gunworks::fuzz
