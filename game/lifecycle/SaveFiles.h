#pragma once
// The game's two save files in the data folder: the game in progress (PlayerData) and the play
// records (RecordData). Each has its own DES key and IV, given to the build as Base64 text
// (GUNWORKS_GAME_KEY/IV and GUNWORKS_RECORD_KEY/IV), and its own layout version.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/SaveFile.h"

namespace gunworks {

inline constexpr std::string_view kGameFileName = "playerInfo.dat";
inline constexpr std::string_view kRecordFileName = "recordInfo.dat";

// The newest layout of each file this build writes and reads. Raise one when a field of its record
// changes type or meaning; a field that is only added or dropped needs no new version, because
// the reader takes fields by name and gives a missing one its default.
// Version 2 of the game file adds the notice history; a version 1 file loads with an empty one.
// Version 3 adds the statistics history; an older file loads with an empty one.
inline constexpr uint32_t kGameFileVersion = 3;
inline constexpr uint32_t kRecordFileVersion = 1;

// The keys this build was given. Malformed Base64 already fails the build; a weak key is found here.
std::optional<engine::SaveKey> GameFileKey(std::string* error = nullptr);
std::optional<engine::SaveKey> RecordFileKey(std::string* error = nullptr);
// False, with a message naming the build setting, when either key is unusable.
bool CheckBuildKeys(std::string* error = nullptr);

// The container of each file in `dataDir`, with its key and version; nothing (and why) when this
// build's key is unusable.
std::optional<engine::SaveContainer> GameFile(const std::filesystem::path& dataDir,
                                              std::string* error = nullptr);
std::optional<engine::SaveContainer> RecordFile(const std::filesystem::path& dataDir,
                                                std::string* error = nullptr);

}  // namespace gunworks
