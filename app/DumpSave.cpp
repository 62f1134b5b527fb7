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
    if (!engine::DumpSave(file, keys, std::max(kGameFileVersion, kRecordFileVersion), out, &error)) {
        err << "gunworks: cannot read the save " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace gunworks
