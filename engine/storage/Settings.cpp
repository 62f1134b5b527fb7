/*
 * Keeps settings by key in one in-memory JSON object and mirrors it to a file. The constructor
 * loads the file once; after that the getters read only memory, while an accepted change goes into
 * memory first and Save then rewrites the whole object. Load adopts a parsed document only after
 * Fault passes it, so values_ stays an object and the setters can index it by key.
 */
#include "engine/storage/Settings.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "engine/storage/AtomicFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Why `doc` is not a settings object, or empty when it is one.
std::string Fault(const nlohmann::json& doc) {
    if (!doc.is_object()) return "not a JSON object";
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) continue;
        if (value.is_number_float()) {
            // A float is read as a float: one beyond its range would come back as infinity.
            if (!(std::fabs(value.get<double>()) <= std::numeric_limits<float>::max()))
                return "value of '" + key + "' is out of range";
            continue;
        }
        if (value.is_number_integer()) {
            auto v = value.get<int64_t>();
            // get<int64_t> wraps an unsigned value above the int64_t maximum: 18446744073709551615
            // becomes -1 and would pass the int32_t check below, so the unsigned value is compared
            // first.
            if (value.is_number_unsigned() &&
                value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
                return "value of '" + key + "' is out of range";
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return "value of '" + key + "' is out of range";
            continue;
        }
        // Booleans, null, arrays and nested objects end up here; one such entry rejects the whole
        // document, not just its key.
        return "value of '" + key + "' is neither a number nor text";
    }
    return {};
}

}  // namespace

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {
    Load();
}

void SettingsStore::Load() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::string error;
    auto text = ReadWholeFile(file_, &error, size_t{1} << 20);
    std::string fault;
    if (!text) {
        fault = error;
    } else {
        // With exceptions off, bad syntax yields a discarded value, which is tested before Fault
        // so that the note names the syntax as the cause.
        auto doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
        fault = doc.is_discarded() ? "not valid JSON" : Fault(doc);
        if (fault.empty()) {
            values_ = std::move(doc);
            return;
        }
    }
    // Every damaged file is kept: the first as FILE.damaged, later ones as FILE.damaged.2, .3, ...
    fs::path aside = file_;
    aside += ".damaged";
    // symlink_status does not follow links, so a dangling link counts as a taken name. With
    // FILE.damaged and FILE.damaged.2 present, n reaches 3 and FILE.damaged.3 is chosen. An error
    // also ends the loop.
    for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found && !ec; ++n) {
        aside = file_;
        aside += ".damaged." + std::to_string(n);
    }
    fs::rename(file_, aside, ec);
    fmt::print(stderr, "settings: {} ({}); using defaults, {}\n", file_.string(), fault,
               ec ? "and could not set it aside: " + ec.message() : "kept it as " + aside.string());
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    // The value fits int32_t, since Fault bounds loaded integers and SetInt stores nothing wider.
    // A stored 2.0 is a float and gives the fallback.
    return it != values_.end() && it->is_number_integer() ? it->get<int32_t>() : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

bool SettingsStore::SetInt(std::string_view key, int32_t value) {
    values_[std::string(key)] = value;
    return Save();
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    // Tested before values_ changes: dump writes NaN and infinity as null, and Fault would then
    // reject the whole file at the next load.
    if (!std::isfinite(value)) {
        lastError_ = "setting '" + std::string(key) + "' to a value that is not a finite number";
        return false;
    }
    values_[std::string(key)] = value;
    return Save();
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    return Save();
}

bool SettingsStore::DeleteKey(std::string_view key) {
    values_.erase(std::string(key));
    return Save();
}

bool SettingsStore::DeleteAll() {
    // An empty object rather than null, because a file holding just null would fail Fault.
    values_ = nlohmann::json::object();
    return Save();
}

bool SettingsStore::Save() {
    // Text that is not valid UTF-8 is written with replacement characters rather than refused.
    std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!AtomicWrite(file_, text, &error, /*keepBackup=*/false)) {
        lastError_ = error;
        fmt::print(stderr, "settings: {}\n", error);
        return false;
    }
    // A refused SetFloat returns before Save, so its message stays until a later Save clears or
    // replaces it.
    lastError_.clear();
    return true;
}

}  // namespace engine
