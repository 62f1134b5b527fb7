#include "app/DumpSave.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/storage/SaveFile.h"
#include "game/lifecycle/SaveFiles.h"

namespace gunworks {

int DumpSaveFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::string error;
    std::vector<engine::SaveKey> keys;
    for (auto key : {GameFileKey(&error), RecordFileKey(&error)}) {
        if (!key) {
            err << "gunworks: " << error << "\n";
            return 1;
        }
        keys.push_back(*key);
    }
    // A tool that only reads: either file's newest version is accepted under either key.
    auto doc = engine::DumpSave(file, keys, std::max(kGameFileVersion, kRecordFileVersion), &error);
    if (!doc) {
        err << "gunworks: cannot read the save " << error << "\n";
        return 1;
    }
    out << doc->dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return 0;
}

}  // namespace gunworks
