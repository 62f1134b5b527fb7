#pragma once
#include <initializer_list>

#include "game/buildings/BuildHelper.h"
#include "game/buildings/ProductionManager.h"
#include "game/events/EventManager.h"
#include "game/ledger/PlayerHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {

// A new company on the 50 x 50 map of seed 12345, with helpers to hold policies, set buffs and put
// buildings straight onto free cells of a tile kind (as a loaded map would).
class BuildingFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FinishLoading();
        StartNewGame();
    }
    BuildHelper& build() { return BuildHelper::Instance(); }
    ProductionManager& production() { return ProductionManager::Instance(); }
    PlayerHelper& ledger() { return PlayerHelper::Instance(); }
    ResearchHelper& research() { return ResearchHelper::Instance(); }

    void Hold(std::initializer_list<int32_t> policies) {
        auto& slots = PolicyManager::Instance().policyNumbers;
        std::fill(slots.begin(), slots.end(), 0);
        size_t i = 0;
        for (int32_t p : policies) slots.at(i++) = p;
    }
    void SetBuff(int i, float effect, float time) { EventManager::Instance().eventBuffs[i] = {effect, time}; }

    // Building n on the first free cell of tile kind `kind` (plain ground unless given).
    BaseBuilding& Place(int32_t n, int32_t kind) {
        RandomGeneration& map = RandomGeneration::Instance();
        auto cell = map.FindFreeCell(kind);
        if (!cell) throw std::runtime_error("no free cell of that kind");
        return PlaceAt(n, *cell);
    }
    BaseBuilding& PlaceAt(int32_t n, engine::Cell cell) {
        RandomGeneration::Instance().buildingMap->At(cell.x, cell.y) = n;
        build().MapGenerationBuilding(cell.x, cell.y, n);
        return *build().BuildingList[n].back();
    }
};

}  // namespace gunworks::testing
