#include "game/lifecycle/SaveSections.h"

namespace gunworks {

namespace {

template <class>
struct MemberOf;
template <class Share, class Record>
struct MemberOf<Share Record::*> {
    using RecordType = Record;
};

// The row of the share held in `Member`; its Serialize, Capture and Restore are found by its type.
template <auto Member>
constexpr SaveSection<typename MemberOf<decltype(Member)>::RecordType> Row(const char* name) {
    using Record = typename MemberOf<decltype(Member)>::RecordType;
    return {
        name,
        [](Record& r) { Capture(r.*Member); },
        [](const Record& r) { Restore(r.*Member); },
        [](engine::BinaryWriter& ar, Record& r) { Serialize(ar, r.*Member); },
        [](engine::BinaryReader& ar, Record& r) { Serialize(ar, r.*Member); },
    };
}

// A subsystem that saves adds its member to PlayerData and its row here, at the place where its
// fields are restored: the ledger first, the map before anything built on it, the difficulty
// before the prices that start-up works out from it, the rivals before the statistics that name them.
constexpr SaveSection<PlayerData> kPlayerSections[] = {
    Row<&PlayerData::ledger>("ledger"),   Row<&PlayerData::playTime>("playtime"),
    Row<&PlayerData::map>("map"),         Row<&PlayerData::research>("research"),
    Row<&PlayerData::goods>("goods"),     Row<&PlayerData::newGame>("newgame"),
    Row<&PlayerData::rivals>("rivals"),   Row<&PlayerData::market>("market"),
    Row<&PlayerData::events>("events"),   Row<&PlayerData::dialogue>("dialogue"),
    Row<&PlayerData::journal>("journal"), Row<&PlayerData::policies>("policies"),
    Row<&PlayerData::notices>("notices"),
    Row<&PlayerData::stats>("stats"),
};

constexpr SaveSection<RecordData> kRecordSections[] = {
    Row<&RecordData::records>("records"),
};

}  // namespace

namespace SaveSections {

std::span<const SaveSection<PlayerData>> Player() {
    return kPlayerSections;
}

std::span<const SaveSection<RecordData>> Records() {
    return kRecordSections;
}

void Capture(PlayerData& data) {
    for (const auto& s : Player()) s.capture(data);
}

void Restore(const PlayerData& data) {
    for (const auto& s : Player()) s.restore(data);
}

void Capture(RecordData& data) {
    for (const auto& s : Records()) s.capture(data);
}

void Restore(const RecordData& data) {
    for (const auto& s : Records()) s.restore(data);
}

}  // namespace SaveSections

}  // namespace gunworks
