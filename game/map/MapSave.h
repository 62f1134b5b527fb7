#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Grid.h"

namespace gunworks {

// RandomGeneration's share of the game file. The deposits are grown again from the seed, so only
// the seed, the size and the building map are kept; no building map means no game in progress.
struct MapSave {
    int32_t seed = 0;
    std::optional<engine::Grid<int32_t>> buildingMap;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const MapSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, MapSave& s) {
    ar.Field("seed", s.seed);
    ar.Field("buildingMap", s.buildingMap);
    ar.Field("width", s.width);
    ar.Field("height", s.height);
}

// From the running game's RandomGeneration.
void Capture(MapSave& s);
// Into it. A size larger than any map the game makes is not trusted (the map would be grown at that
// size): it comes back as 0, which the map's start-up treats as a bad size and replaces.
void Restore(const MapSave& s);

}  // namespace gunworks
