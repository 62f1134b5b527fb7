#pragma once
#include <cstdint>
#include <string>

#include "engine/console/Binding.h"

namespace gunworks {

// One finished game, won or lost, as the records panel lists it. `date` is the local date and time
// the game ended ("YYYY-MM-DD HH:MM:SS"); `playTime` the seconds played.
struct PlayRecord {
    std::string companyName;
    int32_t logoNum = 0;
    int32_t difficulty = 0;
    int32_t score = 0;
    bool clear = false;
    std::string date;
    int32_t index = 0;
    float playTime = 0.0f;

    bool operator==(const PlayRecord&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, PlayRecord& r) {
    ar.Field("companyName", r.companyName);
    ar.Field("logoNum", r.logoNum);
    ar.Field("difficulty", r.difficulty);
    ar.Field("score", r.score);
    ar.Field("clear", r.clear);
    ar.Field("date", r.date);
    ar.Field("index", r.index);
    ar.Field("playTime", r.playTime);
}

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::PlayRecord> {
    static void Describe(RecordSchema<gunworks::PlayRecord>& s) {
        using R = gunworks::PlayRecord;
        s.Field("companyName", &R::companyName)
            .Field("logoNum", &R::logoNum)
            .Field("difficulty", &R::difficulty)
            .Field("score", &R::score)
            .Field("clear", &R::clear)
            .Field("date", &R::date)
            .Field("index", &R::index)
            .Field("playTime", &R::playTime);
    }
};
