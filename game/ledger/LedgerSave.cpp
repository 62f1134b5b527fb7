/*
 * Copies PlayerHelper's stocks, money and identity into the save struct and back. Restore changes
 * values only; the labels and logo follow later, when the loading screen ends and runs
 * SetCorporationInfo and ResourceUIDisplay.
 */
#include "game/ledger/LedgerSave.h"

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

void Restore(const LedgerSave& s) {
    PlayerHelper& ledger = PlayerHelper::Instance();
    ledger.SetStone(s.stone);
    ledger.SetCoal(s.coal);
    ledger.SetCopper(s.copper);
    ledger.SetIron(s.iron);
    ledger.SetFood(s.food);
    ledger.SetResearch(s.research);
    ledger.totalMoney = s.totalMoney;
    ledger.SetMoney(s.money);
    ledger.nameString = s.nameString;
    // Stored without a range check; SetCorporationInfo tests it before indexing Logos.
    ledger.PlayerNum = s.PlayerNum;
}

}  // namespace gunworks
