/*
 * Times the saving and loading of a game-sized record, both through the container with its file
 * and in memory without the disk. MakeSave builds the data from a fixed seed, and the two
 * Serialize templates give a single field list for writing and reading. The benchmarks that use
 * the file share one path within a process, so each writes its own file first and removes the
 * folder at the end.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/random/Random.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveFile.h"

namespace {

// A full game's worth of save data: the largest map and 200 goods of 15 fields each.
struct BenchGoods {
    std::string name;
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
    float f = 0, g = 0, h = 0, i = 0, j = 0;
    bool k = false, l = false;
    std::vector<int32_t> parts;
    std::optional<std::vector<float>> stats;
};
// Ar decides whether a field is written or read, so x cannot be const. A field left out here would
// be neither saved nor loaded.
template <class Ar>
void Serialize(Ar& ar, BenchGoods& x) {
    ar.Field("name", x.name);
    ar.Field("a", x.a);
    ar.Field("b", x.b);
    ar.Field("c", x.c);
    ar.Field("d", x.d);
    ar.Field("e", x.e);
    ar.Field("f", x.f);
    ar.Field("g", x.g);
    ar.Field("h", x.h);
    ar.Field("i", x.i);
    ar.Field("j", x.j);
    ar.Field("k", x.k);
    ar.Field("l", x.l);
    ar.Field("parts", x.parts);
    ar.Field("stats", x.stats);
}

struct BenchSave {
    float money = 0;
    int32_t seed = 0;
    std::optional<engine::Grid<int32_t>> buildingMap;
    std::vector<BenchGoods> goodsInfos;
};
template <class Ar>
void Serialize(Ar& ar, BenchSave& s) {
    ar.Field("money", s.money);
    ar.Field("seed", s.seed);
    ar.Field("buildingMap", s.buildingMap);
    ar.Field("goodsInfos", s.goodsInfos);
}

BenchSave MakeSave() {
    engine::Random r(1);
    BenchSave s;
    s.money = 123456.5f;
    s.seed = 42;
    s.buildingMap = engine::Grid<int32_t>(75, 75);
    // All 75 * 75 = 5625 cells get a value, so the map takes its full size in the save.
    for (int32_t& cell : s.buildingMap->Cells()) cell = r.Range(-1, 40);
    for (int n = 0; n < 200; ++n) {
        // Fields not set below keep their zero or false defaults and still pass through Serialize.
        BenchGoods g;
        g.name = "Model " + std::to_string(n);
        g.a = r.Range(0, 1000);
        g.f = r.Value();
        g.k = n % 2 == 0;
        // Braced lists are evaluated left to right, so the draws from r come in a fixed order.
        g.parts = {r.Range(0, 9), r.Range(0, 9), r.Range(0, 9), r.Range(0, 9), r.Range(0, 9)};
        g.stats = std::vector<float>{r.Value(), r.Value(), r.Value(), r.Value()};
        s.goodsInfos.push_back(std::move(g));
    }
    return s;
}

// The container's cost does not depend on the key; the benchmark brings its own.
engine::SaveKey BenchKey() {
    return *engine::SaveKey::FromBase64("YmVuY2hrZXk=", "YmVuY2hfaXY=");
}

std::filesystem::path BenchFile() {
    // The process id keeps two runs at the same time apart.
    auto dir = std::filesystem::temp_directory_path() / ("gunworks-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / "playerInfo.dat";
}

}  // namespace

static void BM_SaveFullGame(benchmark::State& state) {
    BenchSave save = MakeSave();
    engine::SaveContainer container(BenchFile(), BenchKey(), 1);
    for (auto _ : state) {
        if (!container.Save(save)) state.SkipWithError("write failed");
    }
    // Must come before the folder is removed, as the size is read from the file.
    state.counters["bytes"] = double(std::filesystem::file_size(container.File()));
    std::filesystem::remove_all(container.File().parent_path());
}
BENCHMARK(BM_SaveFullGame)->Unit(benchmark::kMicrosecond);

static void BM_LoadFullGame(benchmark::State& state) {
    engine::SaveContainer container(BenchFile(), BenchKey(), 1);
    // Written outside the timed loop, so that each pass finds a main file to load.
    container.Save(MakeSave());
    for (auto _ : state) {
        // A new object for each pass, so every load starts from an empty list and an unset map.
        // Building and destroying it is part of the measured time.
        BenchSave loaded;
        if (container.Load(loaded) != engine::SaveContainer::Source::Main) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove_all(container.File().parent_path());
}
BENCHMARK(BM_LoadFullGame)->Unit(benchmark::kMicrosecond);

// The floor under a load: reading the file's bytes, as the load does first, and nothing else.
static void BM_ReadSaveFile(benchmark::State& state) {
    engine::SaveContainer container(BenchFile(), BenchKey(), 1);
    container.Save(MakeSave());
    for (auto _ : state) benchmark::DoNotOptimize(engine::ReadWholeFile(container.File()));
    state.counters["bytes"] = double(std::filesystem::file_size(container.File()));
    std::filesystem::remove_all(container.File().parent_path());
}
BENCHMARK(BM_ReadSaveFile)->Unit(benchmark::kMicrosecond);

// The parts of a save without the disk: serialize, encrypt (and back).
static void BM_SerializeAndEncrypt(benchmark::State& state) {
    BenchSave save = MakeSave();
    engine::SaveKey key = BenchKey();
    // Write is called inside the loop, so serializing is timed together with the encryption.
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::EncodeSave(key, 1, engine::BinaryWriter::Write(save)));
}
BENCHMARK(BM_SerializeAndEncrypt)->Unit(benchmark::kMicrosecond);

static void BM_DecryptAndParse(benchmark::State& state) {
    engine::SaveKey key = BenchKey();
    // Encoded once before the loop; each pass decodes the same bytes with the same key and number.
    std::string file = engine::EncodeSave(key, 1, engine::BinaryWriter::Write(MakeSave()));
    for (auto _ : state) {
        BenchSave loaded;
        engine::BinaryReader::Read(*engine::DecodeSave(key, 1, file), loaded);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_DecryptAndParse)->Unit(benchmark::kMicrosecond);
