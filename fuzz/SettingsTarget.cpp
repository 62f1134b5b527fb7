// The settings file, read as the program reads it at start.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/Settings.h"
#include "fuzz/Targets.h"

namespace gunworks::fuzz {

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The keys the game keeps, and two it does not.
constexpr const char* kKeys[] = {"language", "volumeBGM", "volumeSoundFx", "lastWrittenName", "", "x", "a"};

}  // namespace

// Bytes as settings.json. The store either takes the file or sets it aside whole as
// settings.json.damaged (never loses it); either way a value it then stores survives a reload, and
// the values it held before are still there after it.
int FuzzSettings(const uint8_t* data, size_t size) {
    const fs::path dir = Scratch() / "settings";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "settings.json";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    engine::SettingsStore store(file);
    if (!fs::exists(file)) {
        if (Contents(dir / "settings.json.damaged") != bytes)
            Broken("a damaged settings file was not kept whole");
    } else if (Contents(file) != bytes) {
        Broken("a settings file that was taken changed on reading");
    }
    struct Read {
        bool has;
        int32_t i;
        float f;
        std::string s;
        bool operator==(const Read& o) const {
            return has == o.has && i == o.i && (f == o.f || (f != f && o.f != o.f)) && s == o.s;
        }
    };
    auto read = [](const engine::SettingsStore& s, const char* key) {
        return Read{s.HasKey(key), s.GetInt(key, -7), s.GetFloat(key, -7.0f), s.GetString(key, "?")};
    };
    std::vector<Read> before;
    for (const char* key : kKeys) {
        before.push_back(read(store, key));
        // Every float the store gives can be stored again: JSON has no place for one that is not finite.
        if (!std::isfinite(before.back().f)) Broken("the store gave a float that is not finite");
    }

    if (!store.SetInt("fuzzTouched", 1)) Broken("the scratch folder cannot be written");
    const engine::SettingsStore reloaded(file);
    if (reloaded.GetInt("fuzzTouched") != 1) Broken("a stored value did not survive a reload");
    for (size_t i = 0; i < std::size(kKeys); ++i)
        if (!(read(reloaded, kKeys[i]) == before[i])) Broken("a value changed when the file was rewritten");
    return 0;
}

}  // namespace gunworks::fuzz
