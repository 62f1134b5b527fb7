#pragma once
// The autosaves kept beside a save file: "NAME.auto1" (the newest) to "NAME.autoN", each an exact copy
// of a file that once was the save and verified, with a one-line summary beside it ("NAME.auto1.txt")
// that can be read without decrypting the save. The engine only copies and checks files; what a
// summary says, and which payload is acceptable, is the game's.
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
    // others one slot older, dropping the oldest and any that no longer verify. A source that is
    // missing, damaged or refused by `accept` changes nothing and gives false with the reason: a bad
    // file never takes the place of a good one.
    bool RotateIn(const std::filesystem::path& source, std::string_view summary, const Accept& accept = {},
                  std::string* error = nullptr) const;

    struct Entry {
        size_t slot = 0;
        bool good = false;    // the file is there and verifies
        std::string summary;  // the summary beside it; empty when missing or unreadable
        std::string problem;  // why it is not good
    };
    // Every slot that holds a file, newest first.
    std::vector<Entry> List(const Accept& accept = {}) const;

    // The verified payload of a slot, or nothing and why.
    std::optional<std::string> Read(size_t slot, const Accept& accept = {}, std::string* reason = nullptr) const;

    // Copies a slot that verifies over `target` (written atomically; the old target is the backup).
    // False and why when the slot is not good or the write fails; then `target` is untouched.
    bool CopyTo(size_t slot, const std::filesystem::path& target, const Accept& accept = {},
                std::string* error = nullptr) const;

  private:
    std::filesystem::path file_;
    SaveKey key_;
    uint32_t maxVersion_;
    size_t count_;
};

}  // namespace engine
