#pragma once
#include <map>
#include <string>
#include <string_view>

namespace engine {

// The sound clips of the game by cue number.
//
// Text form, one clip a line: the cue number, then the file path (relative paths are taken from the
// folder given to Parse). Blank lines and lines starting with '#' are skipped:
//     4   sounds/click.wav
//     10  sounds/ending_loop.ogg
// The table ships with the game, so a malformed line throws std::runtime_error naming the source and line.
class ClipTable {
  public:
    void Set(int cue, std::string path) { clips_[cue] = std::move(path); }
    // Empty for a cue with no clip.
    const std::string& Path(int cue) const;
    bool Has(int cue) const { return clips_.count(cue) != 0; }
    size_t Size() const { return clips_.size(); }
    const std::map<int, std::string>& Clips() const { return clips_; }

    static ClipTable Parse(std::string_view text, std::string_view sourceName,
                           const std::string& baseDir = {});
    static ClipTable LoadFile(const std::string& path, const std::string& baseDir = {});

  private:
    std::map<int, std::string> clips_;
};

}  // namespace engine
