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
//     music sounds/theme.ogg
// The word "music" in place of a number names the music clip, kept under kMusicCue.
// The table ships with the game, so a malformed line throws std::runtime_error naming the source and line.
class ClipTable {
  public:
    // The cue number the "music" line is kept under, above every effect cue.
    static constexpr int kMusicCue = 1000;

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
