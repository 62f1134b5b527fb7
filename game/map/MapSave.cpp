/*
 * Copies the map's seed, size and building grid between RandomGeneration and the save struct.
 * Restore draws nothing; Map_Init grows the tiles again.
 */
#include "game/map/MapSave.h"

#include "game/map/RandomGeneration.h"

namespace gunworks {

void Capture(MapSave& s) {
    const RandomGeneration& map = RandomGeneration::Instance();
    s.seed = map.seed;
    s.buildingMap = map.buildingMap;
    s.width = map.width;
    s.height = map.height;
}

void Restore(const MapSave& s) {
    RandomGeneration& map = RandomGeneration::Instance();
    map.seed = s.seed;
    map.buildingMap = s.buildingMap;
    // Zero, negative or unequal sides pass this test; Map_Init replaces them with smallSize.
    const bool sizeTheGameMakes =
        s.width <= RandomGeneration::largeSize && s.height <= RandomGeneration::largeSize;
    map.width = sizeTheGameMakes ? s.width : 0;
    map.height = sizeTheGameMakes ? s.height : 0;
}

}  // namespace gunworks
