#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The backup kept beside a file written by AtomicWrite: "NAME.bak".
std::filesystem::path BackupPathOf(const std::filesystem::path& path);

// Writes `bytes` to `path` so that a crash or a full disk never leaves a half-written file:
// the bytes go to a temporary file in the same folder, which is flushed to disk and then renamed
// over `path`. With `keepBackup`, the file being replaced stays as BackupPathOf(path).
// On failure returns false with the reason, and `path` keeps its old content.
bool AtomicWrite(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                 bool keepBackup = true);

// Writes `bytes` to a file that is not the game's own (a screenshot): a regular file, or a new one,
// is written as AtomicWrite does (no backup), so a failed write leaves no empty or half file; a
// device or pipe is written in place. Every write and the close are checked: a full disk (or
// /dev/full) is an error, never a quiet success.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// The whole file. Nothing (and why) when it cannot be read, is not a regular file (a pipe, a
// folder, a device: never waited on) or is larger than `maxBytes`, so a foreign file can never make
// us allocate more than that.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error = nullptr,
                                         size_t maxBytes = size_t{64} << 20);

}  // namespace engine
