#include "game/map/MapSave.h"

#include "game/buildings/BuildHelper.h"
#include "game/map/RandomGeneration.h"

namespace gunworks {

void Capture(MapSave& s) {
    const RandomGeneration& map = RandomGeneration::Instance();
    s.seed = map.seed;
    s.buildingMap = map.buildingMap;
    s.width = map.width;
    s.height = map.height;
}

namespace {

bool SizeTheGameMakes(int32_t w, int32_t h) {
    return w == h && (w == RandomGeneration::smallSize || w == RandomGeneration::mediumSize ||
                      w == RandomGeneration::largeSize);
}

}  // namespace

// The building map is the game: one of a size the game never makes cannot be played and loads as no
// game; a cell that holds no building number is free ground. The size follows the map.
void Restore(const MapSave& s) {
    RandomGeneration& map = RandomGeneration::Instance();
    map.seed = s.seed;
    map.buildingMap = s.buildingMap;
    if (map.buildingMap && !SizeTheGameMakes(map.buildingMap->Width(), map.buildingMap->Height()))
        map.buildingMap.reset();
    if (map.buildingMap) {
        auto& cells = *map.buildingMap;
        for (int32_t y = 0; y < cells.Height(); ++y)
            for (int32_t x = 0; x < cells.Width(); ++x) {
                int32_t& n = cells.At(x, y);
                if (n != RandomGeneration::centerBuildNum && (n < -1 || n >= BuildHelper::NumberOfBuilding))
                    n = -1;
            }
        map.width = cells.Width();
        map.height = cells.Height();
        return;
    }
    const bool sizeTheGameMakes =
        s.width <= RandomGeneration::largeSize && s.height <= RandomGeneration::largeSize;
    map.width = sizeTheGameMakes ? s.width : 0;
    map.height = sizeTheGameMakes ? s.height : 0;
}

}  // namespace gunworks
