/*
 * Turns the Base64 key settings of the build into the containers that hold the two save files. The
 * asserts check the form of the settings at compile time, and BuildKey makes the real key at run
 * time. A refused key travels up as an empty optional with its reason in the caller's error text,
 * so no container is made without a key.
 */
#include "game/lifecycle/SaveFiles.h"

#include <fmt/core.h>

namespace gunworks {

namespace {

// 8 bytes in Base64 are 11 characters and one '='; the last character carries 2 unused bits.
constexpr bool IsBase64Of8Bytes(std::string_view text) {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The length test comes first, so text[11] is read only when it exists.
    if (text.size() != 12 || text[11] != '=') return false;
    for (size_t i = 0; i < 11; ++i)
        if (alphabet.find(text[i]) == std::string_view::npos) return false;
    // Eleven characters carry 66 bits for 64 bits of data, so the last one's low two bits must be
    // zero: its index must divide by 4. 'E' (4) passes, 'B' (1) fails.
    return alphabet.find(text[10]) % 4 == 0;
}
static_assert(IsBase64Of8Bytes(GUNWORKS_GAME_KEY), "GUNWORKS_GAME_KEY must be Base64 of exactly 8 bytes");
static_assert(IsBase64Of8Bytes(GUNWORKS_GAME_IV), "GUNWORKS_GAME_IV must be Base64 of exactly 8 bytes");
static_assert(IsBase64Of8Bytes(GUNWORKS_RECORD_KEY), "GUNWORKS_RECORD_KEY must be Base64 of exactly 8 bytes");
static_assert(IsBase64Of8Bytes(GUNWORKS_RECORD_IV), "GUNWORKS_RECORD_IV must be Base64 of exactly 8 bytes");

std::optional<engine::SaveKey> BuildKey(const char* keyName, const char* keyText, const char* ivName,
                                        const char* ivText, std::string* error) {
    std::string why;
    auto key = engine::SaveKey::FromBase64(keyText, ivText, &why);
    // The error is written only on failure and may be null; on success the caller's text stays
    // untouched.
    if (!key && error) *error = fmt::format("build setting {} / {}: {}", keyName, ivName, why);
    return key;
}

std::optional<engine::SaveContainer> FileIn(const std::filesystem::path& dataDir, std::string_view name,
                                            std::optional<engine::SaveKey> key, uint32_t version) {
    // The reason is already in the caller's error text by now, since BuildKey ran first.
    if (!key) return std::nullopt;
    return engine::SaveContainer(dataDir / name, *key, version);
}

}  // namespace

std::optional<engine::SaveKey> GameFileKey(std::string* error) {
    return BuildKey("GUNWORKS_GAME_KEY", GUNWORKS_GAME_KEY, "GUNWORKS_GAME_IV", GUNWORKS_GAME_IV, error);
}

std::optional<engine::SaveKey> RecordFileKey(std::string* error) {
    return BuildKey("GUNWORKS_RECORD_KEY", GUNWORKS_RECORD_KEY, "GUNWORKS_RECORD_IV", GUNWORKS_RECORD_IV,
                    error);
}

bool CheckBuildKeys(std::string* error) {
    // Stops at the first failure, so with both keys unusable the message names the game file's
    // settings.
    return GameFileKey(error) && RecordFileKey(error);
}

std::optional<engine::SaveContainer> GameFile(const std::filesystem::path& dataDir, std::string* error) {
    return FileIn(dataDir, kGameFileName, GameFileKey(error), kGameFileVersion);
}

std::optional<engine::SaveContainer> RecordFile(const std::filesystem::path& dataDir, std::string* error) {
    return FileIn(dataDir, kRecordFileName, RecordFileKey(error), kRecordFileVersion);
}

}  // namespace gunworks
