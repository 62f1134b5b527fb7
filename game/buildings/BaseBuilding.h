#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/world/TileLayer.h"

namespace engine {
class Sprite;
class World;
}  // namespace engine

namespace gunworks {

// A building standing on the map (or a template of one). Its world object is a sprite at its cell's
// world point with a one-cell collider on the "Building" layer, so a tap can find it again.
class BaseBuilding {
  public:
    virtual ~BaseBuilding();

    // The building number, index of every per-building table.
    int32_t buildingNum = 0;
    // The output factor that working power plants in reach raise.
    float currentEfficiency = 1.0f;

    // The cell it stands on and its world point (the cell's corner plus the tile anchor).
    engine::Cell cell{};
    engine::Vec2 position{};
    // The object is active until it is demolished.
    bool active = true;
    // The world object; none for a template.
    engine::Sprite* sprite = nullptr;
    engine::World* world = nullptr;

    // A fresh building of the same class and template values, with no world object.
    std::unique_ptr<BaseBuilding> CloneTemplate() const;

  protected:
    BaseBuilding() = default;
    BaseBuilding(const BaseBuilding&) = default;
};

// Mines, the farm and the lab: a base output per second.
class ResourceBuilding : public BaseBuilding {
  public:
    ResourceBuilding() = default;
    float outPut = 0.0f;
};

// The house: a base population supply.
class PopBuilding : public BaseBuilding {
  public:
    PopBuilding() = default;
    int32_t popSupply = 0;
};

// The power plant: adds `multiply` to the efficiency of every mine within `range`.
class AoEBuilding : public BaseBuilding {
  public:
    AoEBuilding() = default;
    int32_t range = 1;
    float multiply = 1.0f;
};

// The class of each building number: 4 is the power plant, 6 the house, the rest produce.
inline bool IsResourceBuilding(int32_t n) {
    return n >= 0 && n < 8 && n != 4 && n != 6;
}

}  // namespace gunworks
