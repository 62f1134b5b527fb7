#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// The player's preferences (volumes, language, ...): int, float and text values by key, kept as a
// JSON object in one file and rewritten atomically on every change.
//
// A file that is not a JSON object of numbers and strings (damaged, or someone else's), or is not a
// regular file at all, is set aside as "FILE.damaged" (a later one as "FILE.damaged.2", ".3", ...,
// so none is lost), a one-line note goes to stderr, and every key reads its default.
class SettingsStore {
  public:
    // Reads `file` if it exists; a missing file is simply an empty store.
    explicit SettingsStore(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    // The stored value, or `fallback` when the key is missing or holds another type
    // (an int key reads as a float too).
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    // Each setter stores the value and writes the file; false when the write failed (the value
    // is still held in memory and goes out with the next successful write). A float that is not
    // finite is refused, as JSON has no place for it.
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    bool Save();
    const std::filesystem::path& File() const { return file_; }
    const std::string& LastError() const { return lastError_; }

  private:
    void Load();
    nlohmann::json values_ = nlohmann::json::object();
    std::filesystem::path file_;
    std::string lastError_;
};

}  // namespace engine
