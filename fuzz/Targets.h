#pragma once
// The fuzz targets: one function per reader of outside input, each taking one input as bytes. Every
// target must survive every input: a fault in the input gives the reader's own error or fallback,
// never a crash, a hang, an escaped exception of another kind or a broken promise of the reader
// (a target checks what it can, such as a record read back equal to itself, and aborts when it
// does not hold).
//
// The same functions run under libFuzzer (fuzz/FuzzEntry.cpp, built by `cmake --preset fuzz` with
// clang, ASan and UBSan) and in the normal test run, which replays the inputs kept under
// tests/fuzz/<target>/ (tests/fuzz/FuzzReplayTest.cpp). A target's kept corpus is fuzz/corpus/<target>/.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace gunworks::fuzz {

struct Target {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

// Every target, in the order `make fuzz` runs them.
std::span<const Target> Targets();
// The target of that name, or nullptr.
const Target* FindTarget(std::string_view name);

// A folder of this process's own for the targets that read files (/dev/shm when there is one, so no
// disk is worn), removed when the process ends.
const std::filesystem::path& Scratch();

// A promise of a reader that did not hold: names it on stdout and aborts, which the fuzzer reports
// as a crash with the input.
[[noreturn]] void Broken(const char* what);

int FuzzSaveContainer(const uint8_t* data, size_t size);
int FuzzSaveGame(const uint8_t* data, size_t size);
int FuzzSaveRecords(const uint8_t* data, size_t size);
int FuzzSaveRestore(const uint8_t* data, size_t size);
int FuzzSettings(const uint8_t* data, size_t size);
int FuzzLayout(const uint8_t* data, size_t size);
int FuzzTableBuildingPrice(const uint8_t* data, size_t size);
int FuzzTableResearch(const uint8_t* data, size_t size);
int FuzzTableGunParts(const uint8_t* data, size_t size);
int FuzzTableEvent(const uint8_t* data, size_t size);
int FuzzLanguage(const uint8_t* data, size_t size);
int FuzzRichText(const uint8_t* data, size_t size);
int FuzzNumberFormat(const uint8_t* data, size_t size);
int FuzzScenario(const uint8_t* data, size_t size);

}  // namespace gunworks::fuzz
