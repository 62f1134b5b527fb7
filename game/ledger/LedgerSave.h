#pragma once
#include <cstdint>
#include <string>

namespace gunworks {

// PlayerHelper's share of the game file: the company's stocks, money and identity.
struct LedgerSave {
    float stone = 0.0f;
    float coal = 0.0f;
    float copper = 0.0f;
    float iron = 0.0f;
    float food = 0.0f;
    float research = 0.0f;
    float totalMoney = 0.0f;
    float money = 0.0f;
    int32_t PlayerNum = 0;
    std::string nameString;

    bool operator==(const LedgerSave&) const = default;
};

template <class Ar>
void Serialize(Ar& ar, LedgerSave& s) {
    ar.Field("stone", s.stone);
    ar.Field("coal", s.coal);
    ar.Field("copper", s.copper);
    ar.Field("iron", s.iron);
    ar.Field("food", s.food);
    ar.Field("research", s.research);
    ar.Field("totalMoney", s.totalMoney);
    ar.Field("money", s.money);
    ar.Field("PlayerNum", s.PlayerNum);
    ar.Field("nameString", s.nameString);
}

// From the running game's PlayerHelper.
void Capture(LedgerSave& s);
// Into it: the stocks through their setters (which clamp at 0), totalMoney, money through its
// setter (whose game-over check does nothing while the game loads), then the name and the logo.
void Restore(const LedgerSave& s);

}  // namespace gunworks
