#include "app/DumpSave.h"

#include <ostream>
#include <vector>

#include "engine/storage/SaveFile.h"

namespace gunworks {

int DumpSaveFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::string error;
    std::vector<engine::SaveKey> keys;
    for (auto key : {engine::GameFileKey(&error), engine::RecordFileKey(&error)}) {
        if (!key) {
            err << "gunworks: " << error << "\n";
            return 1;
        }
        keys.push_back(*key);
    }
    auto doc = engine::DumpSave(file, keys, kSaveFormatVersion, &error);
    if (!doc) {
        err << "gunworks: cannot read the save " << error << "\n";
        return 1;
    }
    out << doc->dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return 0;
}

}  // namespace gunworks
