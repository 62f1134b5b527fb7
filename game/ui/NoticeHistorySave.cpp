/*
 * Copies the notice history to and from its saved records, field by field and oldest first.
 */
#include "game/ui/NoticeHistorySave.h"

#include <cmath>

#include "game/ui/NoticeHistory.h"

namespace gunworks {

void Capture(NoticeHistorySave& s) {
    s.noticeHistory.clear();
    for (const NoticeHistory::Entry& e : NoticeHistory::Instance().Entries())
        s.noticeHistory.push_back({e.line.entry, e.line.arg, e.line.tail, e.line.text, e.source, e.playTime});
}

void Restore(const NoticeHistorySave& s) {
    const size_t n = s.noticeHistory.size();
    // With 250 records reading starts at 50; the comparison keeps the unsigned subtraction from
    // wrapping on shorter lists.
    const size_t first = n > NoticeHistory::kCapacity ? n - NoticeHistory::kCapacity : 0;
    std::vector<NoticeHistory::Entry> entries;
    for (size_t i = first; i < n; ++i) {
        const NoticeRecord& r = s.noticeHistory[i];
        // Infinity is turned away here as well.
        const bool timeOk = std::isfinite(r.playTime) && r.playTime >= 0.0f;
        entries.push_back(
            {{r.entry < 0 ? -1 : r.entry, r.arg, r.tail, r.text}, r.source, timeOk ? r.playTime : 0.0f});
    }
    NoticeHistory::Instance().SetEntries(std::move(entries));
}

}  // namespace gunworks
