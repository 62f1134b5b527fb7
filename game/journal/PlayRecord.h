#pragma once
#include <cstdint>
#include <string>

#include "engine/console/Binding.h"
#include "engine/core/Clock.h"

namespace gunworks {

// A finished game, won or lost, as the records keep it.
struct PlayRecord {
    std::string companyName;
    int32_t logoNum = 0;
    // The number of rival companies in that game.
    int32_t difficulty = 0;
    int32_t score = 0;
    bool clear = false;
    engine::LocalDateTime date;
    // The number of records before it + 1.
    int32_t index = 0;
    // Seconds played.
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

namespace engine {

// The local date and time a record keeps, field by field.
template <class Ar>
void Serialize(Ar& ar, LocalDateTime& d) {
    ar.Field("year", d.year);
    ar.Field("month", d.month);
    ar.Field("day", d.day);
    ar.Field("hour", d.hour);
    ar.Field("minute", d.minute);
    ar.Field("second", d.second);
}

}  // namespace engine

template <>
struct engine::ConsoleRecord<engine::LocalDateTime> {
    static void Describe(RecordSchema<engine::LocalDateTime>& s) {
        using D = engine::LocalDateTime;
        s.Field("year", &D::year)
            .Field("month", &D::month)
            .Field("day", &D::day)
            .Field("hour", &D::hour)
            .Field("minute", &D::minute)
            .Field("second", &D::second);
    }
};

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
