/*
 * Copies the play time between journal and save struct; Restore turns an infinite, NaN or negative
 * time into 0.
 */
#include "game/journal/PlayTimeSave.h"

#include <cmath>

#include "game/journal/JournalHelper.h"

namespace gunworks {

void Capture(PlayTimeSave& s) {
    s.playtime = JournalHelper::Instance().playtime;
}

void Restore(const PlayTimeSave& s) {
    JournalHelper::Instance().playtime = std::isfinite(s.playtime) && s.playtime >= 0.0f ? s.playtime : 0.0f;
}

}  // namespace gunworks
