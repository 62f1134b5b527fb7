#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder the game keeps its saves and settings in. Files inside it are named by the game
// ("playerInfo.dat", "settings.json"), never by the player, so a name is a plain file name.
class DataFolder {
  public:
    // Opens `dir`, creating it (and its parents) when missing. On failure returns nothing and says why.
    static std::optional<DataFolder> Open(const std::filesystem::path& dir, std::string* error = nullptr);

    // $XDG_DATA_HOME/gunworks, else $HOME/.local/share/gunworks; empty when neither is set.
    static std::filesystem::path DefaultPath();

    // The folder named by `--data-dir DIR` or `--data-dir=DIR`, else DefaultPath(). Other arguments
    // are left to their owners. A flag with no folder after it gives nothing and an error.
    static std::optional<std::filesystem::path> PathFromArguments(int argc, const char* const* argv,
                                                                  std::string* error = nullptr);

    const std::filesystem::path& Root() const { return root_; }

    // The full path of a file in the folder. Throws std::invalid_argument for a name that is empty,
    // holds a separator or is "." or "..": such a name is a mistake in the game, not outside input.
    std::filesystem::path PathOf(std::string_view name) const;

    bool Exists(std::string_view name) const;
    // Removes the file; a file that is not there is no error. False (and why) if it stays.
    bool Delete(std::string_view name, std::string* error = nullptr) const;

  private:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path root_;
};

}  // namespace engine
