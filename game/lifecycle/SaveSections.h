#pragma once
// The game's two save records and the one table of the subsystems' shares that both are made of.
//
// Each subsystem keeps its share of a save in its own folder (game/ledger/LedgerSave.h, ...): a
// struct of the fields it owns, its `template <class Ar> void Serialize(Ar&, Share&)`, and
// `Capture(Share&)` / `Restore(const Share&)`, which copy the running managers' fields into the
// share and back. A record holds one member per share; the table in SaveSections.cpp lists them,
// and writing, reading, capturing and restoring all walk that table.
//
// The file stays one flat record: a share writes its fields straight into the record rather than
// into a record of its own, so a saved game holds `stone`, `coal`, ..., `seed`, `buildingMap`, ...
// side by side under the game's own field names and types, and the JSON dump reads as that list.
// A field can move from one share to another without changing the file. The price is that no two
// shares may use the same field name (SaveSectionsTest checks it). Fields come in table order,
// each share's in its own order; the reader finds them by name, so the order is no part of the format.
#include <span>

#include "engine/storage/Archive.h"
#include "game/dialogue/DialogueSave.h"
#include "game/events/EventSave.h"
#include "game/journal/JournalSave.h"
#include "game/journal/PlayTimeSave.h"
#include "game/journal/RecordSave.h"
#include "game/ledger/LedgerSave.h"
#include "game/map/MapSave.h"
#include "game/market/GoodsSave.h"
#include "game/market/MarketSave.h"
#include "game/newgame/NewGameSave.h"
#include "game/policies/PolicySave.h"
#include "game/research/ResearchSave.h"
#include "game/rivals/RivalSave.h"
#include "game/stats/StatsSave.h"
#include "game/ui/NoticeHistorySave.h"

namespace gunworks {

// The game in progress (the game file). Every share compares, so a round trip can be checked whole.
struct PlayerData {
    LedgerSave ledger;
    PlayTimeSave playTime;
    MapSave map;
    ResearchSave research;
    GoodsSave goods;
    NewGameSave newGame;
    RivalSave rivals;
    MarketSave market;
    EventSave events;
    DialogueSave dialogue;
    JournalSave journal;
    PolicySave policies;
    NoticeHistorySave notices;
    StatsSave stats;

    bool operator==(const PlayerData&) const = default;
};

// The play records and the count of games started (the records file).
struct RecordData {
    RecordSave records;

    bool operator==(const RecordData&) const = default;
};

// One row of the table: a share of `Record`, named after the subsystem that owns it.
template <class Record>
struct SaveSection {
    const char* name;
    void (*capture)(Record&);        // the running managers' fields into the share
    void (*restore)(const Record&);  // the share back into the managers
    void (*write)(engine::BinaryWriter&, Record&);
    void (*read)(engine::BinaryReader&, Record&);
};

namespace SaveSections {

// The rows, in the order the loading restores them.
std::span<const SaveSection<PlayerData>> Player();
std::span<const SaveSection<RecordData>> Records();

// What saving and loading call: every section's Capture, or every section's Restore in table order.
void Capture(PlayerData& data);
void Restore(const PlayerData& data);
void Capture(RecordData& data);
void Restore(const RecordData& data);

}  // namespace SaveSections

template <class Ar>
void Serialize(Ar& ar, PlayerData& data) {
    for (const SaveSection<PlayerData>& s : SaveSections::Player()) {
        if constexpr (Ar::kIsReading)
            s.read(ar, data);
        else
            s.write(ar, data);
    }
}

template <class Ar>
void Serialize(Ar& ar, RecordData& data) {
    for (const SaveSection<RecordData>& s : SaveSections::Records()) {
        if constexpr (Ar::kIsReading)
            s.read(ar, data);
        else
            s.write(ar, data);
    }
}

}  // namespace gunworks
