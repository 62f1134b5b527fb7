#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gunworks {

// One notice of the history as the game file keeps it: how to write it again (entry, arg, tail, or
// the text as it stood), the panel it came from and its play time.
struct NoticeRecord {
    int32_t entry = -1;
    std::string arg;
    std::string tail;
    std::string text;
    int32_t source = -1;
    float playTime = 0.0f;

    bool operator==(const NoticeRecord&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, NoticeRecord& r) {
    ar.Field("entry", r.entry);
    ar.Field("arg", r.arg);
    ar.Field("tail", r.tail);
    ar.Field("text", r.text);
    ar.Field("source", r.source);
    ar.Field("playTime", r.playTime);
}

// The notice history's share of the game file, oldest notice first. A file written before the
// history existed has none of it and loads with an empty history.
struct NoticeHistorySave {
    std::vector<NoticeRecord> noticeHistory;

    bool operator==(const NoticeHistorySave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, NoticeHistorySave& s) {
    ar.Field("noticeHistory", s.noticeHistory);
}

void Capture(NoticeHistorySave& s);
// Only the newest notices up to the history's capacity come back; a source that names no panel opens
// nothing, an entry past the game's text shows its saved text, and a play time that is negative or not
// a number reads as 0.
void Restore(const NoticeHistorySave& s);

}  // namespace gunworks
