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
            .Field("index", &R::index)
            .Field("playTime", &R::playTime);
    }
};
