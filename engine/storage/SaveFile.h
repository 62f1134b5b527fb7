#pragma once
// The container around a save record. Before encryption a save is
//   "GWSV" | u32 format version | u32 payload length | payload | SHA-256 of the payload
// (integers little-endian), then PKCS#7-padded and encrypted with DES-CBC under the file's key
// and IV. The engine knows no file and no key: the game names its files and brings their keys.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/storage/Archive.h"

namespace engine {

struct SaveKey {
    std::array<uint8_t, 8> key{};
    std::array<uint8_t, 8> iv{};

    // Both texts must be Base64 of exactly 8 bytes, and the key must not be a weak DES key.
    static std::optional<SaveKey> FromBase64(std::string_view keyText, std::string_view ivText,
                                             std::string* error = nullptr);
};

// Plain DES-CBC over whole 8-byte blocks (no padding); `data.size()` must be a multiple of 8.
std::string DesCbcEncrypt(const SaveKey& key, std::string_view data);
std::string DesCbcDecrypt(const SaveKey& key, std::string_view data);

inline constexpr std::string_view kSaveMagic = "GWSV";

// The encrypted file for `payload`.
std::string EncodeSave(const SaveKey& key, uint32_t version, std::string_view payload);
// The payload of an encrypted file, or nothing and the reason (bad padding, wrong magic, a version
// outside 1..maxVersion, bad length, bad checksum). `version` receives the version found.
std::optional<std::string> DecodeSave(const SaveKey& key, uint32_t maxVersion, std::string_view file,
                                      std::string* reason = nullptr, uint32_t* version = nullptr);

// One save file in the data folder and its backup ("NAME.bak").
class SaveContainer {
  public:
    enum class Source { Main, Backup, Nothing };
    struct LoadResult {
        Source source = Source::Nothing;
        std::string payload;  // empty unless something was loaded
        std::string message;  // what happened, when it was not a plain load of the main file
    };
    // Says whether a decoded payload is usable (for instance, that it reads as the record).
    using Accept = std::function<bool(std::string_view payload, std::string* reason)>;

    SaveContainer(std::filesystem::path file, SaveKey key, uint32_t version)
        : file_(std::move(file)), key_(key), version_(version) {}

    const std::filesystem::path& File() const { return file_; }
    std::filesystem::path BackupFile() const;

    // Encrypts and writes atomically; the previous file becomes the backup. False and why on failure,
    // with the old file untouched.
    bool Write(std::string_view payload, std::string* error = nullptr) const;

    // A missing file loads nothing, quietly. A main file that is empty, damaged, foreign or refused
    // by `accept` falls back to the backup, and failing that loads nothing; either is logged on stderr.
    // A backup without a main file is not used: the file was deleted on purpose.
    LoadResult Read(const Accept& accept = {}) const;

    // Removes the file and its backup (backup first, so the game can never come back from it).
    // Missing files are no error.
    bool Delete(std::string* error = nullptr) const;

    template <class T>
    bool Save(const T& record, std::string* error = nullptr) const {
        return Write(BinaryWriter::Write(record), error);
    }
    // Fills `record` from the main file or its backup; on Nothing `record` is untouched.
    template <class T>
    Source Load(T& record) const {
        T loaded{};
        LoadResult result = Read([&](std::string_view payload, std::string* why) {
            return BinaryReader::Read(payload, loaded, why);
        });
        if (result.source != Source::Nothing) record = std::move(loaded);
        return result.source;
    }

  private:
    std::filesystem::path file_;
    SaveKey key_;
    uint32_t version_;
};

// Any save file as JSON on `out` ({"version": N, "record": {...}}), trying each key in turn; false and
// the reason when no key opens it or its record is not well formed (then nothing is written). The
// record is written as it is read, so dumping a large file takes little more memory than the file.
bool DumpSave(const std::filesystem::path& file, std::span<const SaveKey> keys, uint32_t maxVersion,
              std::ostream& out, std::string* error = nullptr);

}  // namespace engine
