/*
 * Copies game_start_num and the finished games between journal and save struct; Restore replaces
 * the journal's list whole, so loading twice adds no duplicates.
 */
#include "game/journal/RecordSave.h"

#include <algorithm>

#include "game/journal/JournalHelper.h"

namespace gunworks {

void Capture(RecordSave& s) {
    const JournalHelper& j = JournalHelper::Instance();
    s.game_start_num = j.game_start_num;
    s.playRecords = j.playRecords;
}

void Restore(const RecordSave& s) {
    JournalHelper& j = JournalHelper::Instance();
    j.game_start_num = std::max(s.game_start_num, 0);
    j.playRecords = s.playRecords;
}

}  // namespace gunworks
