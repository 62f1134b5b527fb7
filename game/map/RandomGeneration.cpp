/*
 * Grows a square tile map from a seed and keeps the building map and five highlight layers in step
 * with it. New and loaded games both go through GenerateMap, which seeds the generator, paints the
 * ground, grows four deposit layers over it, reads the tiles back into cellmap, loads or creates
 * the building map, and builds the masks last. Later changes to buildingMap reach the masks
 * through MaskTilemapUpdate, which compares it with the snapshot left by the previous build. Bind
 * supplies the generator, the clock and the layers, so it has to run before a generation that
 * should show anything.
 */
#include "game/map/RandomGeneration.h"

#include <cmath>

#include "engine/console/Console.h"
#include "engine/core/Clock.h"
#include "engine/layout/Binder.h"
#include "engine/random/Random.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "engine/world/Sprite.h"
#include "engine/world/World.h"
#include "game/buildings/BuildHelper.h"
#include "game/lifecycle/Game.h"
#include "game/ui/CameraHelper.h"

namespace gunworks {

namespace {

// Console view of one highlight layer. It keeps the address of the pointer slot rather than the
// layer itself, so a read follows whatever the slot holds at that moment; an empty slot reads as
// hidden with 0 tiles.
class MaskLayerBinding final : public engine::Binding {
  public:
    explicit MaskLayerBinding(engine::TileLayer* const* layer) : layer_(layer) {}
    std::string TypeName() const override { return "tile layer"; }
    engine::BindingPtr Member(std::string_view name) const override {
        engine::TileLayer* const* l = layer_;
        if (name == "visible")
            return std::make_unique<engine::console_detail::FunctionBinding<bool>>(
                [l] { return *l && (*l)->visible; }, nullptr);
        if (name == "TileCount")
            return std::make_unique<engine::console_detail::FunctionBinding<int>>(
                [l] { return *l ? (*l)->TileCount() : 0; }, nullptr);
        throw engine::ConsoleError("visible or TileCount", std::string(name));
    }

  private:
    engine::TileLayer* const* layer_;
};

// Console view of the whole array of highlight layers, by index. It does not own the array, which
// has to outlive the binding and every element binding taken from it.
class MaskLayersBinding final : public engine::Binding {
  public:
    explicit MaskLayersBinding(const std::array<engine::TileLayer*, 5>* layers) : layers_(layers) {}
    std::string TypeName() const override { return "tile layer[5]"; }
    std::optional<size_t> Count() const override { return layers_->size(); }
    engine::BindingPtr Index(int64_t i) const override {
        // Tested on the signed value, before the cast: -1 turned into size_t would become a huge
        // index.
        if (i < 0 || i >= static_cast<int64_t>(layers_->size()))
            throw engine::ConsoleError("an index from 0 to 4", std::to_string(i));
        return std::make_unique<MaskLayerBinding>(&(*layers_)[static_cast<size_t>(i)]);
    }

  private:
    const std::array<engine::TileLayer*, 5>* layers_;
};

// Sprite names of the map art.
constexpr std::array<const char*, 5> kTileSprites = {"tile_ground", "tile_coal", "tile_iron", "tile_copper",
                                                     "tile_stone"};
}  // namespace

// Tile names are paired with sprites by position, so the order of tiles has to match kTileSprites.
// The masks are numbered by cellmap kind, not by that order: MapMask0 belongs to kind 0.
void RandomGeneration::CreateLayers(engine::World& world) {
    for (size_t i = 0; i < tiles.size(); ++i) world.Tiles().Define(tiles[i], kTileSprites[i]);
    world.Tiles().Define(tileMask, "tile_can_build");
    tileMap = &world.AddLayer("Map");
    maskBuiltFrom.clear();
    for (size_t a = 0; a < tileMapMask.size(); ++a) {
        tileMapMask[a] = &world.AddLayer("MapMask" + std::to_string(a));
        // Build mode shows the layer of the building's tile kinds.
        tileMapMask[a]->visible = false;
    }
}

// World coordinate of the map's lower edge on both axes, chosen so that the world origin falls in
// the middle of a cell for odd and even sizes alike. Size 25 gives -12.5, so cell 12 spans -0.5 to
// 0.5; size 50 gives -25.5, so cell 25 does.
float RandomGeneration::MapOrigin(int32_t size) {
    return size % 2 != 0 ? -static_cast<float>(size) / 2.0f : -static_cast<float>(size + 1) / 2.0f;
}

void RandomGeneration::GenerateMap_NewGame(int32_t newSeed, int32_t mapsize) {
    seed = newSeed;
    // The game only asks for 25, 50 or 75; anything unusable falls back to the small map.
    if (mapsize <= 0) mapsize = smallSize;
    width = height = mapsize;
    GenerateMap();
}

// Regrows the terrain of a loaded game from its seed and size. Without a building map there is no
// game and nothing is drawn. A size that is not positive or not square becomes the small one, and
// BuildingInfoLoad then drops a building map that does not fit it.
void RandomGeneration::Map_Init() {
    if (!buildingMap) return;
    if (width <= 0 || height != width) width = height = smallSize;
    GenerateMap();
}

// Clears the picture only; the building map, cellmap and seed stay.
void RandomGeneration::TileMapReset() {
    if (headquarters) headquarters->active = false;
    if (tileMap) tileMap->ClearAllTiles();
    for (engine::TileLayer* layer : tileMapMask)
        if (layer) layer->ClearAllTiles();
    // The layers no longer match the snapshot. Emptying it makes the next MaskTilemapUpdate do a
    // full rebuild instead of skipping cells that look unchanged.
    maskBuiltFrom.clear();
}

// Kind of the tile at a cell: 0 to 3 for the four deposits, 4 for any other tile, -1 for no tile
// or no layer. These are not the states DrawTiles takes, where 0 is the ground and 1 to 4 are the
// deposit layers.
int32_t RandomGeneration::GetWhatTileIntByName(engine::Cell position) const {
    if (!tileMap || !tileMap->HasTile(position)) return -1;
    const std::string& name = tileMap->GetTile(position);
    if (name == "BlockCoal") return 0;
    if (name == "BlockIron") return 1;
    if (name == "BlockCopper") return 2;
    if (name == "BlockStone") return 3;
    return 4;
}

// Replaces the seed member itself, so the size-and-seed text and a later save hold the number that
// grew the map. Seeding before the first draw is what makes the same seed and size give the same
// terrain.
void RandomGeneration::SetSeed() {
    // A seed of 0 is never used as such: the low 32 bits of the clock take its place.
    if (seed == 0 && clock)
        seed = static_cast<int32_t>(static_cast<uint32_t>(clock->NowTicks() & 0xFFFFFFFF));
    if (random) random->Seed(seed);
}

// Expects width and height to be set already, equal and positive. The order of the steps matters:
// each one reads what the earlier ones left in the tile layer, cellmap or buildingMap.
void RandomGeneration::GenerateMap() {
    SetSeed();
    cellmap = CellMap(width, height, 0);
    const float a = MapOrigin(width);
    if (tileMap) {
        tileMap->Resize(width, height);
        tileMap->origin = {a, a};
        tileIds = {};
        // Ids are looked up once here, so DrawTiles does not search by name for each cell.
        for (size_t i = 0; i < tiles.size(); ++i) tileIds[i] = tileMap->Tiles().Find(tiles[i]);
    }
    for (engine::TileLayer* layer : tileMapMask) {
        if (!layer) continue;
        layer->Resize(width, height);
        layer->origin = {a, a};
        maskId = layer->Tiles().Find(tileMask);
    }
    CameraHelper::Instance().CameraBound_MapResize(width);
    sizeAndSeedText = "MapSize : " + std::to_string(width) + "x" + std::to_string(height) +
                      "\nSeed : " + std::to_string(seed);
    if (sizeAndSeedShow) sizeAndSeedShow->SetText(sizeAndSeedText);

    // cellmap is still all 0 here, so this paints the ground on every cell. The deposits follow in
    // the order 1 to 4, and where two overlap the later one replaces the earlier.
    DrawTiles(cellmap, 0);
    for (int32_t s = 1; s <= 4; ++s) Sub_Create(s);
    // From here on cellmap holds kinds instead of zeros; the masks and FindFreeCell depend on
    // that.
    CellMapAdjust();
    BuildingInfoLoad();
    tileMapMaskEmpty.assign(tiles.size(), false);
    MaskTilemapCreation();
    // Later draws of the game do not follow from the map seed.
    if (random && clock) random->Seed(clock->MillisecondsSinceStart());
}

// Grows one deposit layer on a grid of its own, where a cell is either `state` or 0, and paints
// only its live cells, leaving earlier tiles visible elsewhere. Each layer continues the same
// random sequence, so changing the order or number of draws changes every layer after it.
void RandomGeneration::Sub_Create(int32_t state) {
    CellMap grid = InitialiseMap(CellMap(width, height, 0), state);
    for (int32_t i = 0; i < numberOfSteps; ++i) grid = DoSimulationStep(grid, death, birth, state);
    DrawTiles(grid, state);
}

RandomGeneration::CellMap RandomGeneration::InitialiseMap(CellMap map, int32_t state) {
    // x outer, y inner: exactly width x height draws per layer, in this order.
    for (int32_t x = 0; x < map.Width(); ++x)
        for (int32_t y = 0; y < map.Height(); ++y) {
            // Without a generator 1.0 stands in, which is not below any chance up to 1, so the
            // layer starts empty.
            const float r = random ? random->Value() : 1.0f;
            map.At(x, y) = r < chanceToStartAlive ? state : 0;
        }
    return map;
}

// Returns 0 to 8. Off-map neighbours count as equal, so a corner cell starts from 5 and any other
// edge cell from 3 on a map at least two cells wide and high. For an empty cell the result is its
// number of empty neighbours, not of live ones.
int32_t RandomGeneration::CountAliveNeighbours(const CellMap& map, int32_t x, int32_t y,
                                               int32_t /*state*/) const {
    // A neighbour counts when it is off the map or holds the cell's own value.
    const int32_t own = map.At(x, y);
    const int32_t w = map.Width();
    if (x > 0 && y > 0 && x < w - 1 && y < map.Height() - 1) {
        // Inside the border: no bounds checks, and sums instead of branches (the grid is noise,
        // so branches would mispredict half the time).
        const int32_t* up = &map.At(x - 1, y - 1);
        // Moving down one row by adding the width relies on the grid storing its cells row by row
        // without gaps.
        const int32_t* mid = up + w;
        const int32_t* down = mid + w;
        return (up[0] == own) + (up[1] == own) + (up[2] == own) + (mid[0] == own) + (mid[2] == own) +
               (down[0] == own) + (down[1] == own) + (down[2] == own);
    }
    int32_t count = 0;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int32_t nx = x + dx, ny = y + dy;
            if (!map.Contains(nx, ny) || map.At(nx, ny) == own) ++count;
        }
    return count;
}

// A live cell stays with at least deathLimit neighbours of its own value; an empty cell turns live
// with more than birthLimit empty ones. With a birthLimit of 4, an empty cell with 5 empty
// neighbours turns live and one with 4 stays empty. Results go to a second grid, since writing in
// place would alter the counts of cells not yet visited.
RandomGeneration::CellMap RandomGeneration::DoSimulationStep(const CellMap& oldMap, int32_t deathLimit,
                                                             int32_t birthLimit, int32_t states) const {
    // Each new cell depends only on the old grid, so the cells may be visited row by row.
    CellMap next(oldMap.Width(), oldMap.Height(), 0);
    for (int32_t y = 0; y < oldMap.Height(); ++y)
        for (int32_t x = 0; x < oldMap.Width(); ++x) {
            const int32_t n = CountAliveNeighbours(oldMap, x, y, states);
            // With a death limit of 9 and 8 neighbours, a live cell always dies: the layer flickers
            // into scattered patches rather than settling into caves.
            if (oldMap.At(x, y) == states)
                next.At(x, y) = n < deathLimit ? 0 : states;
            else
                next.At(x, y) = n > birthLimit ? states : 0;
        }
    return next;
}

void RandomGeneration::DrawTiles(const CellMap& createMap, int32_t state) {
    if (!tileMap) return;
    for (int32_t x = 0; x < createMap.Width(); ++x)
        for (int32_t y = 0; y < createMap.Height(); ++y)
            if (createMap.At(x, y) == state) tileMap->SetTile(engine::Cell{x, y}, tileIds[state]);
}

// Reads the finished tile layer back, so each cell gets the kind of the topmost deposit drawn
// there. With no tile layer every cell becomes -1, which matches no mask.
void RandomGeneration::CellMapAdjust() {
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y) cellmap.At(x, y) = GetWhatTileIntByName({x, y});
}

// Brings the building map in line with the terrain: a fitting one has its buildings placed again,
// otherwise a new one is made with only the centre reserved. In it -1 is free ground and
// centerBuildNum the headquarters block, which BuildHelper is not asked to place.
void RandomGeneration::BuildingInfoLoad() {
    // A saved map of another size cannot be trusted cell by cell: the game starts over with a
    // fresh building map instead of reading past its edges.
    if (buildingMap && (buildingMap->Width() != width || buildingMap->Height() != height))
        buildingMap.reset();
    if (buildingMap) {
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y) {
                const int32_t value = buildingMap->At(x, y);
                if (value != -1 && value != centerBuildNum)
                    BuildHelper::Instance().MapGenerationBuilding(x, y, value);
            }
    } else {
        CellMap map(width, height, -1);
        const float a = MapOrigin(width);
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                // The nine whole-number points around the world origin each fall in the middle of
                // a cell. At size 25 they reserve cells 11 to 13 on both axes, at size 50 cells 24
                // to 26.
                engine::Vec2 p{static_cast<float>(i), static_cast<float>(j)};
                engine::Cell c = tileMap ? tileMap->WorldToCell(p)
                                         : engine::Cell{static_cast<int>(std::floor(p.x - a)),
                                                        static_cast<int>(std::floor(p.y - a))};
                if (map.Contains(c.x, c.y)) map.At(c.x, c.y) = centerBuildNum;
            }
        buildingMap = std::move(map);
    }
    // Integer division comes first: width 25 gives -(12 * 26) = -312, width 50 gives -(25 * 51) =
    // -1275.
    headquartersSortingOrder = -((width / 2) * (width + 1));
    if (headquarters) {
        headquarters->sortingOrder = headquartersSortingOrder;
        headquarters->active = true;
    }
}

// Full rebuild of the masks, free-cell counts and empty flags. A cell is marked in the layer of
// its kind only while it is free, so at most one layer marks it. Counts are kept even for a
// missing layer.
void RandomGeneration::MaskTilemapCreation() {
    tileMapMaskEmpty.resize(tiles.size(), false);
    maskFreeCount.assign(tiles.size(), 0);
    for (size_t a = 0; a < tiles.size(); ++a) {
        engine::TileLayer* layer = tileMapMask[a];
        int count = 0;
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y) {
                const bool free = buildingMap && buildingMap->Contains(x, y) && buildingMap->At(x, y) == -1;
                if (free && cellmap.Contains(x, y) && cellmap.At(x, y) == static_cast<int32_t>(a)) {
                    if (layer) layer->SetTile(engine::Cell{x, y}, maskId);
                    ++count;
                } else if (layer) {
                    layer->ClearTile({x, y});
                }
            }
        maskFreeCount[a] = count;
        tileMapMaskEmpty[a] = count == 0;
    }
    // Only a building map of the layers' own size can be followed cell by cell.
    if (buildingMap && buildingMap->Width() == width && buildingMap->Height() == height &&
        cellmap.Width() == width && cellmap.Height() == height)
        maskBuiltFrom = buildingMap->Cells();
    else
        maskBuiltFrom.clear();
}

// Redraws one cell in all the layers. It checks neither buildingMap nor the coordinates;
// MaskTilemapUpdate has verified both before calling.
void RandomGeneration::MaskCellSet(int32_t x, int32_t y) {
    const bool free = buildingMap->At(x, y) == -1;
    const int32_t kind = cellmap.At(x, y);
    for (size_t a = 0; a < tiles.size(); ++a) {
        const bool marked = free && kind == static_cast<int32_t>(a);
        if (engine::TileLayer* layer = tileMapMask[a]) {
            if (marked)
                layer->SetTile(engine::Cell{x, y}, maskId);
            else
                layer->ClearTile({x, y});
        }
    }
}

// Touches only the cells whose building number changed since the last build, and falls back to the
// full rebuild when snapshot, sizes or counts do not fit together. It compares buildingMap alone,
// so a change in cellmap needs MaskTilemapCreation.
void RandomGeneration::MaskTilemapUpdate() {
    if (!buildingMap || maskBuiltFrom.empty() || maskBuiltFrom.size() != buildingMap->Cells().size() ||
        buildingMap->Width() != width || buildingMap->Height() != height || cellmap.Width() != width ||
        cellmap.Height() != height || maskFreeCount.size() != tiles.size())
        return MaskTilemapCreation();
    const std::vector<int32_t>& now = buildingMap->Cells();
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] == maskBuiltFrom[i]) continue;
        // Inverse of i = y * width + x: at width 25, index 312 is cell (12, 12).
        const int32_t x = static_cast<int32_t>(i % static_cast<size_t>(width));
        const int32_t y = static_cast<int32_t>(i / static_cast<size_t>(width));
        const bool wasFree = maskBuiltFrom[i] == -1, isFree = now[i] == -1;
        const int32_t kind = cellmap.At(x, y);
        // Only a switch between free and occupied moves the count. One building number replaced by
        // another leaves it as it was.
        if (wasFree != isFree && kind >= 0 && kind < static_cast<int32_t>(tiles.size()))
            maskFreeCount[static_cast<size_t>(kind)] += isFree ? 1 : -1;
        MaskCellSet(x, y);
        maskBuiltFrom[i] = now[i];
    }
    tileMapMaskEmpty.resize(tiles.size(), false);
    for (size_t a = 0; a < tiles.size(); ++a) tileMapMaskEmpty[a] = maskFreeCount[a] == 0;
}

// The world has to be still alive here, since the sprite is handed back to it.
RandomGeneration::~RandomGeneration() {
    if (world && headquarters) world->DestroySprite(*headquarters);
}

// Fetches the shared services, creates the layers and the hidden headquarters sprite, and exposes
// the state to the console. No map is generated here.
void RandomGeneration::Bind(engine::Binder& b) {
    random = &Game::Current().random();
    clock = &platform().clock;
    world = &platform().world;
    CreateLayers(*world);
    // The headquarters fills the reserved 3 x 3 block around the world origin; it shows once a map exists.
    headquarters = &world->CreateSprite("building_headquarters");
    headquarters->position = {0.0f, 0.0f};
    headquarters->size = {3.0f, 3.0f};
    headquarters->active = false;
    sizeAndSeedShow = &b.Need<engine::Label>("/InGameCanvas/Body/BottomPanel/MapPanel/MapInfo/SizeAndSeed");

    auto& scope = b.Console();
    scope.Field("seed", seed)
        .Field("width", width)
        .Field("height", height)
        .Field("tiles", tiles)
        .Field("tileMask", tileMask)
        .Field("tileMapMaskEmpty", tileMapMaskEmpty)
        .Field("sizeAndSeedShow", sizeAndSeedShow)
        .Field("sizeAndSeedText", sizeAndSeedText)
        .Field("headquartersSortingOrder", headquartersSortingOrder)
        .ReadOnly("chanceToStartAlive", [this] { return chanceToStartAlive; })
        .ReadOnly("numberOfSteps", [this] { return numberOfSteps; })
        .ReadOnly("death", [this] { return death; })
        .ReadOnly("birth", [this] { return birth; })
        .ReadOnly("centerBuildNum", [] { return centerBuildNum; })
        .ReadOnly("smallSize", [] { return smallSize; })
        .ReadOnly("mediumSize", [] { return mediumSize; })
        .ReadOnly("largeSize", [] { return largeSize; })
        .ReadOnly("hasBuildingMap", [this] { return buildingMap.has_value(); })
        .Operation("GenerateMap_NewGame", [this](int32_t s, int32_t size) { GenerateMap_NewGame(s, size); })
        .Operation("Map_Init", [this] { Map_Init(); })
        .Operation("TileMapReset", [this] { TileMapReset(); })
        .Operation("MaskTilemapCreation", [this] { MaskTilemapCreation(); })
        .Operation("MaskTilemapUpdate", [this] { MaskTilemapUpdate(); })
        .Operation("GetWhatTileIntByName", [this](int32_t x, int32_t y) {
            return GetWhatTileIntByName(engine::Cell{x, y});
        });
    // No map reads as a grid of no columns (buildingMap.Count 0).
    b.AddBinding("buildingMap", [this] {
        return engine::console_detail::Bind<CellMap>(
            [this] { return buildingMap ? &*buildingMap : nullptr; });
    });
    // A highlight layer reads as whether it shows and how many free cells it marks.
    b.AddBinding("tileMapMask", [this] { return std::make_unique<MaskLayersBinding>(&tileMapMask); });
    b.AddBinding("cellmap", [this] {
        return engine::console_detail::Bind<CellMap>([this] { return buildingMap ? &cellmap : nullptr; });
    });
}

// First free cell of a kind, numbered as in cellmap, scanning column by column: the lowest x wins,
// then the lowest y. Gives nothing when there is no building map or no such cell is left.
std::optional<engine::Cell> RandomGeneration::FindFreeCell(int32_t kind) const {
    if (!buildingMap) return std::nullopt;
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            if (buildingMap->Contains(x, y) && buildingMap->At(x, y) == -1 && cellmap.Contains(x, y) &&
                cellmap.At(x, y) == kind)
                return engine::Cell{x, y};
    return std::nullopt;
}

}  // namespace gunworks
