/*
 * Settles which folder the game stores its files in, makes sure it exists, and turns plain file
 * names into paths inside it. PathFromArguments falls back on DefaultPath, and an empty path from
 * there is reported by Open. Exists and Delete go through PathOf, so a bad name throws before the
 * disk is touched, while disk errors come back as a return value.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::optional<DataFolder> DataFolder::Open(const fs::path& dir, std::string* error) {
    if (dir.empty()) {
        if (error) *error = "no data folder: give --data-dir DIR, or set HOME";
        return std::nullopt;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // ec is tested first because is_directory writes to it again, which would lose the reason the
    // creation failed.
    if (ec || !fs::is_directory(dir, ec)) {
        if (error)
            *error = "cannot use data folder " + dir.string() + ": " + (ec ? ec.message() : "not a folder");
        return std::nullopt;
    }
    return DataFolder(dir);
}

fs::path DataFolder::DefaultPath() {
    // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "gunworks";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "gunworks";
    // An empty path means no usable variable was found; Open turns it into the message for the
    // player.
    return {};
}

// The scan runs to the end, so the last flag wins: "--data-dir a --data-dir=b" gives b.
std::optional<fs::path> DataFolder::PathFromArguments(int argc, const char* const* argv, std::string* error) {
    constexpr std::string_view kFlag = "--data-dir";
    std::optional<fs::path> chosen;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == kFlag) {
            if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1]) {
                if (error) *error = "--data-dir needs a folder after it";
                return std::nullopt;
            }
            chosen = argv[++i];
        } else if (arg.starts_with(kFlag) && arg.size() > kFlag.size() && arg[kFlag.size()] == '=') {
            // The flag is 10 characters, so '=' must sit at index 10 and the folder starts at 11;
            // "--data-directory" has 'e' there and is passed over.
            std::string_view value = arg.substr(kFlag.size() + 1);
            if (value.empty()) {
                if (error) *error = "--data-dir= needs a folder after it";
                return std::nullopt;
            }
            chosen = fs::path(value);
        }
    }
    return chosen ? *chosen : DefaultPath();
}

fs::path DataFolder::PathOf(std::string_view name) const {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        throw std::invalid_argument("not a plain file name in the data folder: '" + std::string(name) + "'");
    return root_ / fs::path(name);
}

bool DataFolder::Exists(std::string_view name) const {
    std::error_code ec;
    return fs::exists(PathOf(name), ec);
}

bool DataFolder::Delete(std::string_view name, std::string* error) const {
    std::error_code ec;
    fs::path path = PathOf(name);
    fs::remove(path, ec);  // false without an error when the file is not there
    if (ec) {
        if (error) *error = "cannot delete " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace engine
