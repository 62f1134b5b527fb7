/*
 * Reads the text of a sound list into a map from cue number to clip path. LoadFile takes the whole
 * file into memory and hands it to Parse, which goes line by line and either returns the full
 * table or throws at the first bad line, so a half-read table never gets out.
 */
#include "engine/audio/ClipTable.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

const std::string& ClipTable::Path(int cue) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    auto it = clips_.find(cue);
    return it == clips_.end() ? kNone : it->second;
}

namespace {

std::string_view Trim(std::string_view s) {
    const char* space = " \t\r\n";
    size_t b = s.find_first_not_of(space);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(space) - b + 1);
}

}  // namespace

ClipTable ClipTable::Parse(std::string_view text, std::string_view sourceName, const std::string& baseDir) {
    ClipTable table;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // On a last line without a newline, end is npos and end + 1 would wrap to 0, reading the
        // same text forever; emptying text ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank lines and remarks are skipped, so errors give the true line in the
        // source.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        auto fail = [&](std::string_view why) {
            return std::runtime_error(fmt::format("{}:{}: {}: \"{}\"", sourceName, lineNumber, why, line));
        };
        int cue = 0;
        const char* next = line.data();
        constexpr std::string_view kMusic = "music";
        if (line.substr(0, kMusic.size()) == kMusic) {
            cue = kMusicCue;
            next += kMusic.size();
        } else {
            auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), cue);
            // 1000 is refused as a number, so the music cue can be set only by its word.
            if (ec != std::errc{} || cue < 0 || cue >= kMusicCue)
                throw fail("expected a cue number from 0 to 999, or music");
            next = end;
        }
        // What follows the number or word must start with a blank: "4x a.wav" parses as 4 and
        // leaves "x a.wav", which is refused, and so is "musical a.ogg".
        std::string_view rest(next, line.data() + line.size() - next);
        if (rest.empty() || (rest.front() != ' ' && rest.front() != '\t'))
            throw fail("expected a cue number, then a path");
        std::string_view path = Trim(rest);
        if (path.empty()) throw fail("missing the clip path");
        if (table.Has(cue)) throw fail(fmt::format("cue {} is listed twice", cue));
        std::string full(path);
        if (!baseDir.empty() && full.front() != '/') full = baseDir + "/" + full;
        table.Set(cue, std::move(full));
    }
    return table;
}

ClipTable ClipTable::LoadFile(const std::string& path, const std::string& baseDir) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot read the sound list", path));
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary text lives until Parse returns, and the table holds its own copies of the
    // paths.
    return Parse(text.str(), path, baseDir);
}

}  // namespace engine
