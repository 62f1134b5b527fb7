#include "game/ledger/LedgerSave.h"

#include <cmath>

#include "game/ledger/PlayerHelper.h"

namespace gunworks {

void Capture(LedgerSave& s) {
    const PlayerHelper& ledger = PlayerHelper::Instance();
    s.stone = ledger.Stone();
    s.coal = ledger.Coal();
    s.copper = ledger.Copper();
    s.iron = ledger.Iron();
    s.food = ledger.Food();
    s.research = ledger.Research();
    s.totalMoney = ledger.totalMoney;
    s.money = ledger.Money();
    s.PlayerNum = ledger.PlayerNum;
    s.nameString = ledger.nameString;
}

namespace {

// A saved amount that is not a number (or is infinite) loads as 0: every sum it would enter would be
// lost with it, and a stock must compare with a price.
float Finite(float saved) {
    return std::isfinite(saved) ? saved : 0.0f;
}

}  // namespace

void Restore(const LedgerSave& s) {
    PlayerHelper& ledger = PlayerHelper::Instance();
    ledger.SetStone(Finite(s.stone));
    ledger.SetCoal(Finite(s.coal));
    ledger.SetCopper(Finite(s.copper));
    ledger.SetIron(Finite(s.iron));
    ledger.SetFood(Finite(s.food));
    ledger.SetResearch(Finite(s.research));
    ledger.totalMoney = Finite(s.totalMoney);
    ledger.SetMoney(Finite(s.money));
    ledger.nameString = s.nameString;
    ledger.PlayerNum = s.PlayerNum;
}

}  // namespace gunworks
