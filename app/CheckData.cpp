#include "app/CheckData.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "engine/audio/ClipTable.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Clock.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/AssetCheck.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Offscreen.h"
#include "engine/xml/XmlSource.h"
#include "game/data/TextHelper.h"
#include "game/data/XmlHelper.h"

namespace gunworks {

namespace fs = std::filesystem;

namespace {

// A fault found by the check; the message already names the file (and line).
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Fault(fmt::format("{}: cannot be read", file.string()));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> FilesWith(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
    if (ec) throw Fault(fmt::format("{}: cannot list the folder ({})", dir.string(), ec.message()));
    std::sort(files.begin(), files.end());
    return files;
}

// The sound list, then every clip in it decoded as the mixer plays it.
int CheckSounds(const fs::path& audioDir) {
    const fs::path list = audioDir / "clips.txt";
    // The table's own reader reports a malformed line with its number.
    const engine::ClipTable table = engine::ClipTable::LoadFile(list.string(), audioDir.string());
    // Which line named each clip, for a clip that will not decode.
    std::map<std::string, int> lineOf;
    {
        std::istringstream in(ReadText(list));
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::istringstream words(line);
            std::string cue, file;
            if (!(words >> cue >> file) || cue[0] == '#') continue;
            lineOf[(audioDir / file).string()] = n;
        }
    }
    engine::sdl::ClipDecoder decoder;
    if (!decoder.Ready()) throw Fault(fmt::format("{}: {}", list.string(), decoder.Error()));
    int clips = 0;
    for (const auto& [cue, path] : table.Clips()) {
        std::string why;
        if (!fs::is_regular_file(path)) why = "no such file";
        if (why.empty() && !decoder.Decode(path, &why) && why.empty()) why = "cannot be decoded";
        if (!why.empty()) {
            auto it = lineOf.find(path);
            throw Fault(
                fmt::format("{}:{}: {}: {}", list.string(), it == lineOf.end() ? 0 : it->second, path, why));
        }
        ++clips;
    }
    return 1 + clips;
}

int CheckLayouts(const fs::path& dir) {
    int files = 0;
    for (const fs::path& p : FilesWith(dir, ".xml")) {
        engine::Scene scene;
        engine::LayoutLoader(scene).LoadFile(p);
        ++files;
    }
    return files;
}

std::shared_ptr<const engine::sdl::FontLibrary> CheckFonts(const fs::path& fontDir) {
    auto fonts = std::make_shared<const engine::sdl::FontLibrary>(fontDir.string());
    for (auto weight : {engine::sdl::FontWeight::Regular, engine::sdl::FontWeight::Bold})
        if (!fonts->Get(32, weight))
            throw Fault(fmt::format("{}: the {} face cannot be opened at 32 px", fontDir.string(),
                                    weight == engine::sdl::FontWeight::Bold ? "bold" : "regular"));
    return fonts;
}

int CheckArt(const fs::path& dir, std::shared_ptr<const engine::sdl::FontLibrary> fonts) {
    engine::sdl::Offscreen screen(16, 16, std::move(fonts), dir.string());
    engine::sdl::ImageCache& images = screen.painter().Images();
    int files = 0;
    for (const fs::path& p : FilesWith(dir, ".svg")) {
        const engine::XmlSource svg(p);
        pugi::xml_node root = svg.Document().document_element();
        if (std::string_view(root.name()) != "svg")
            svg.Fail(root, fmt::format("the root element is <{}>, not <svg>", root.name()));
        const std::string name = p.stem().string();
        const engine::Vec2 natural = images.NaturalSize(name);
        if (natural.x <= 0.0f || natural.y <= 0.0f)
            svg.Fail(root, "declares no size (width and height, or a viewBox)");
        const engine::sdl::ImageTexture& t =
            images.Get(name, static_cast<int>(natural.x), static_cast<int>(natural.y));
        if (t.placeholder || !t.texture) throw Fault(fmt::format("{}: cannot be rasterized", p.string()));
        ++files;
    }
    images.Clear();
    return files;
}

int CheckGameData(const fs::path& dir) {
    int files = 0;
    for (const fs::path& p : FilesWith(dir, ".xml")) {
        const engine::XmlSource wellFormed(p);
        ++files;
    }
    // The game's loaders check what each table and text list must hold; they name file and line.
    XmlHelper xml;
    xml.assetDir = dir;
    XmlHelper::BuildingPrices buildingPrices{};
    XmlHelper::ResearchPrices researchPrices{};
    XmlHelper::GunResearchPrices gunResearchPrices{};
    auto partsValues = std::make_unique<XmlHelper::PartsValues>();
    auto partsRequired = std::make_unique<XmlHelper::PartsRequired>();
    // The events manager makes 20 empty lists per choice before it reads the table.
    XmlHelper::EventEffects effects(20), effects2(20);
    xml.LoadXml_BuildingPrice(buildingPrices);
    xml.LoadXml_ResearchPrice(researchPrices, gunResearchPrices);
    xml.LoadXml_GunPartsInfoNew(*partsValues, *partsRequired);
    xml.LoadXml_EventEffect(effects, effects2);
    for (const char* locale : {"en_US.UTF-8", "ko_KR.UTF-8"}) {
        TextHelper text;
        text.assetDir = dir;
        text.systemLanguage = [locale] { return std::string(locale); };
        text.Text_Init();
    }
    return files;
}

// A fresh data folder for one boot, removed afterwards.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        static int count = 0;
        path = fs::temp_directory_path() /
               fmt::format("gunworks-check-{}-{}", static_cast<long>(::getpid()), count++);
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The game booted headless as a start boots it, once in each language, over a fresh data folder:
// every manager binds its widgets by path against the layouts (a renamed node stops the check with
// the file and line of the node it should be under), every layout's text entries are checked
// against the text, and the loading screen runs to the main menu.
void CheckGameBoot(const fs::path& assetDir) {
    for (const char* language : {"English", "Korean"}) {
        ScratchFolder data;
        engine::FixedStepClock clock(1.0f / 60.0f, int64_t{1});
        engine::HeadlessAudio sound(false);
        AppServices services(clock, sound, data.path);
        services.WireFrameLoop([&services] { services.input.BeginFrame(); });
        services.MakeGame(language, assetDir);
        engine::ScenarioHost host;
        services.StartScreen(AppScreen::Game, host);
        for (int frame = 0; frame < 90; ++frame) services.loop.RunFrame();
        services.CloseScreen();
    }
}

}  // namespace

int CheckData(std::ostream& out, std::ostream& err, const fs::path& assetDir, const fs::path& fontDir) {
    int files = 0;
    try {
        files += CheckSounds(assetDir / "audio");
        files += CheckLayouts(assetDir / "layout");
        auto fonts = CheckFonts(fontDir);
        files += 2;
        files += CheckArt(assetDir / "art", fonts);
        files += CheckGameData(assetDir / "data");
        CheckGameBoot(assetDir);
    } catch (const std::exception& e) {
        err << "gunworks: " << e.what() << "\n";
        return 1;
    }
    out << "checked " << files << " asset files\n";
    return 0;
}

}  // namespace gunworks
