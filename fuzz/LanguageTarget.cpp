// The language file: every list of the game's text, in each language, read as a start reads it.
#include <fstream>
#include <string>
#include <system_error>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Label.h"
#include "engine/xml/XmlSource.h"
#include "fuzz/Targets.h"
#include "game/data/TextHelper.h"
#include "game/lifecycle/Game.h"

namespace gunworks::fuzz {

namespace fs = std::filesystem;

namespace {

// The game's screens, each file under a node of its own: their labels name the entries they show.
engine::Scene& Screens() {
    static engine::Scene* scene = [] {
        auto* s = new engine::Scene;
        int i = 0;
        for (const std::string& file : Game::LayoutFiles())
            engine::LayoutLoader(*s).LoadFile(fs::path(GUNWORKS_ASSET_DIR) / "layout" / file,
                                              &s->Root().AddChild("File" + std::to_string(i++)));
        return s;
    }();
    return *scene;
}

}  // namespace

// Bytes as Language.xml, read in English and in Korean with the game's screens to fill. A fault must
// be an XmlError naming the file; a text that reads fills every fixed label with its entry.
int FuzzLanguage(const uint8_t* data, size_t size) {
    const fs::path dir = Scratch() / "language";
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::ofstream(dir / "Language.xml", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    for (const char* locale : {"en_US.UTF-8", "ko_KR.UTF-8"}) {
        TextHelper text;
        text.assetDir = dir;
        text.systemLanguage = [locale] { return std::string(locale); };
        text.screens = &Screens().Root();
        try {
            text.Text_Init();
        } catch (const engine::XmlError&) {
            continue;
        }
        for (size_t i = 0; i < text.FixedTexts.size(); ++i)
            if (text.FixedTexts[i] && text.FixedTexts[i]->Text() != text.String_Notice[i])
                Broken("a fixed label does not show its entry");
    }
    return 0;
}

}  // namespace gunworks::fuzz
