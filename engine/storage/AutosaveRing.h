#pragma once
// The autosaves kept beside a save file: "NAME.auto1" (the newest) to "NAME.autoN", each an exact copy
// of a file that once was the save and verified, with a one-line summary beside it ("NAME.auto1.txt")
// that can be read without decrypting the save. The engine only copies and checks files; what a
// summary says, and which payload is acceptable, is the game's.
//
// A rotation writes the new autosave under a staging name first and then only renames files, so a
// full disk or a folder that cannot be written fails before any autosave is touched, and a crash
// part-way never leaves a half-written one. The summary file names the autosave it was written for
// (its size and last bytes), so a summary that no longer belongs to its autosave is not shown.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/SaveFile.h"

namespace engine {

class AutosaveRing {
  public:
    // Says whether a decoded payload is usable; none accepts any payload that decodes.
    using Accept = SaveContainer::Accept;
    // The largest summary read back: a foreign file never makes us read more.
    static constexpr size_t kMaxSummaryBytes = 4096;

    AutosaveRing(std::filesystem::path file, SaveKey key, uint32_t maxVersion, size_t count = 3)
        : file_(std::move(file)), key_(key), maxVersion_(maxVersion), count_(count) {}

    size_t Count() const { return count_; }
    // Slot 0 is the newest.
    std::filesystem::path SlotFile(size_t slot) const;
    std::filesystem::path SummaryFile(size_t slot) const;

    // The payload of `bytes` when they decode under the key and `accept` takes them; else nothing and why.
    std::optional<std::string> Verify(std::string_view bytes, const Accept& accept = {},
                                      std::string* reason = nullptr) const;

    // Puts a copy of `source` (an encrypted save) in slot 0 with `summary` beside it, and moves the
    // others one slot older, dropping the oldest, any that no longer verify and any that is the same
    // file as `source`. A source that is missing, damaged or refused by `accept` changes nothing and
    // gives false with the reason: a bad file never takes the place of a good one. When the copy
    // cannot be written (no room, no right to write) every autosave stays as it was.
    bool RotateIn(const std::filesystem::path& source, std::string_view summary, const Accept& accept = {},
                  std::string* error = nullptr) const;
    // The same with the bytes of the source already read.
    bool RotateInBytes(std::string_view bytes, std::string_view summary, const Accept& accept = {},
                       std::string* error = nullptr) const;

    struct Entry {
        size_t slot = 0;
        bool good = false;    // the file is there and verifies
        std::string summary;  // the summary beside it; empty when missing, unreadable or not its own
        std::string problem;  // why it is not good
    };
    // Every slot that holds a file, newest first. With `verify` false the files are not decrypted
    // (`good` then only says the file is there): enough to show the summaries.
    std::vector<Entry> List(const Accept& accept = {}, bool verify = true) const;

    // The verified payload of a slot, or nothing and why.
    std::optional<std::string> Read(size_t slot, const Accept& accept = {}, std::string* reason = nullptr) const;

    // Copies a slot that verifies over `target` (written atomically; the old target is the backup).
    // False and why when the slot is not good or the write fails; then `target` is untouched.
    bool CopyTo(size_t slot, const std::filesystem::path& target, const Accept& accept = {},
                std::string* error = nullptr) const;

    // What a summary file says of the autosave it belongs to: its size and its last 16 bytes, which
    // under CBC depend on every byte before them.
    static std::string Tag(std::string_view bytes);

  private:
    std::string SummaryOf(size_t slot, std::string_view bytes) const;

    std::filesystem::path file_;
    SaveKey key_;
    uint32_t maxVersion_;
    size_t count_;
};

}  // namespace engine
