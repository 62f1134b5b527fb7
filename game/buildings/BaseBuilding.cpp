/*
 * Takes a building's sprite out of the world when the building ends, and makes new buildings from
 * templates by their class.
 */
#include "game/buildings/BaseBuilding.h"

#include "engine/world/World.h"

namespace gunworks {

BaseBuilding::~BaseBuilding() {
    if (world && sprite) world->DestroySprite(*sprite);
}

// Copies just the class's base values and the number. Cell, position, sprite and world keep their
// defaults for the caller to fill, so a copy never shares its template's sprite.
std::unique_ptr<BaseBuilding> BaseBuilding::CloneTemplate() const {
    std::unique_ptr<BaseBuilding> copy;
    if (auto* r = dynamic_cast<const ResourceBuilding*>(this)) {
        auto b = std::make_unique<ResourceBuilding>();
        b->outPut = r->outPut;
        copy = std::move(b);
    } else if (auto* p = dynamic_cast<const PopBuilding*>(this)) {
        auto b = std::make_unique<PopBuilding>();
        b->popSupply = p->popSupply;
        copy = std::move(b);
    } else if (auto* a = dynamic_cast<const AoEBuilding*>(this)) {
        auto b = std::make_unique<AoEBuilding>();
        b->range = a->range;
        b->multiply = a->multiply;
        copy = std::move(b);
    } else {
        return nullptr;
    }
    copy->buildingNum = buildingNum;
    copy->currentEfficiency = 1.0f;
    return copy;
}

}  // namespace gunworks
