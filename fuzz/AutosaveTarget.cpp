// The summary file beside an autosave, read as the main menu's panel reads it.
#include <fstream>
#include <string>
#include <system_error>

#include "engine/storage/AutosaveRing.h"
#include "engine/storage/SaveFile.h"
#include "fuzz/Targets.h"
#include "game/lifecycle/SaveFiles.h"
#include "game/saves/AutosaveHelper.h"

namespace gunworks::fuzz {

namespace fs = std::filesystem;

// Bytes as the summary of a good autosave. The ring gives its first line only when the second names
// that autosave, and never more than its cap; a summary the game takes writes back as the same
// summary; an autosave stays good whatever its summary says.
int FuzzAutosaveSummary(const uint8_t* data, size_t size) {
    const fs::path dir = Scratch() / "autosave";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const engine::SaveKey key = *GameFileKey();
    const engine::AutosaveRing ring(dir / "playerInfo.dat", key, kGameFileVersion);
    const std::string save = engine::EncodeSave(key, kGameFileVersion, "payload");
    std::ofstream(ring.SlotFile(0), std::ios::binary) << save;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(ring.SummaryFile(0), std::ios::binary) << bytes;

    const auto entries = ring.List();
    if (entries.size() != 1 || !entries[0].good) Broken("an autosave went bad for its summary");
    const std::string& shown = entries[0].summary;
    if (!shown.empty()) {
        if (shown.size() > engine::AutosaveRing::kMaxSummaryBytes || bytes.compare(0, shown.size(), shown) != 0 ||
            shown.find('\n') != std::string::npos)
            Broken("the summary given is not the file's first line");
        if (bytes.find(engine::AutosaveRing::Tag(save)) == std::string::npos)
            Broken("a summary was given without its autosave's tag");
    }
    if (auto summary = AutosaveSummary::FromText(bytes)) {
        auto again = AutosaveSummary::FromText(summary->ToText());
        if (!again || again->money != summary->money || again->playtime != summary->playtime ||
            again->seed != summary->seed || !(again->date == summary->date))
            Broken("a summary taken does not write back as itself");
    }
    return 0;
}

}  // namespace gunworks::fuzz
