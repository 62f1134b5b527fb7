#pragma once
#include <cstdint>
#include <vector>

#include "game/journal/PlayRecord.h"

namespace gunworks {

// JournalHelper's share of the records file: how many games got past the opening, and every
// finished game in the order they ended.
struct RecordSave {
    int32_t game_start_num = 0;
    std::vector<PlayRecord> playRecords;

    bool operator==(const RecordSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, RecordSave& s) {
    ar.Field("game_start_num", s.game_start_num);
    ar.Field("playRecords", s.playRecords);
}

void Capture(RecordSave& s);
// A negative count is not trusted: it comes back as 0 (the opening plays again, nothing is lost).
void Restore(const RecordSave& s);

}  // namespace gunworks
