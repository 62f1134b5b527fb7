#pragma once
#include <cstdint>
#include <vector>

namespace gunworks {

// One rival company as the game file keeps it: all eight fields of the record.
struct RivalRecordSave {
    int32_t Tech = 0;
    int32_t Money = 0;
    int32_t AI_Num = 0;
    float Potential = 1.0f;
    float BuildMaterials = 0.0f;
    std::vector<int32_t> OwnedBuilding{2, 1, 2};
    std::vector<float> OwnedResource{0.0f, 0.0f, 0.0f};
    int32_t rivalType = 0;

    bool operator==(const RivalRecordSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, RivalRecordSave& s) {
    ar.Field("Tech", s.Tech);
    ar.Field("Money", s.Money);
    ar.Field("AI_Num", s.AI_Num);
    ar.Field("Potential", s.Potential);
    ar.Field("BuildMaterials", s.BuildMaterials);
    ar.Field("OwnedBuilding", s.OwnedBuilding);
    ar.Field("OwnedResource", s.OwnedResource);
    ar.Field("rivalType", s.rivalType);
}

// RivalHelper's share of the game file: the number of rivals and their records. The tick's timer,
// the units on the market and the technology price are made again at load.
struct RivalSave {
    int32_t NumberOfRivals = 0;
    std::vector<RivalRecordSave> rivals;

    bool operator==(const RivalSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, RivalSave& s) {
    ar.Field("NumberOfRivals", s.NumberOfRivals);
    ar.Field("rivals", s.rivals);
}

// From the running game's RivalHelper.
void Capture(RivalSave& s);
// Into it. A count outside 0..5 is brought into it; a record is kept only with a logo of its own
// (a logo number that exists, not the player's, not another rival's), and its figures are brought
// into range: technology 0..80, a known profile, three building counts and stocks that are finite
// and not negative, a finite potential.
void Restore(const RivalSave& s);

}  // namespace gunworks
