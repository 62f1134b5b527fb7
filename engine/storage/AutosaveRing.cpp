#include "engine/storage/AutosaveRing.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/storage/AtomicFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

void RemoveQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// Renames `from` over `to`; a missing `from` removes `to`, so a slot never keeps a summary that
// belonged to the file before it.
bool MoveOver(const fs::path& from, const fs::path& to, std::string* error) {
    if (!Exists(from)) {
        RemoveQuietly(to);
        return true;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    if (error) *error = "cannot rename " + from.string() + " to " + to.string() + ": " + std::strerror(errno);
    return false;
}

constexpr std::string_view kTagPrefix = "save ";

}  // namespace

fs::path AutosaveRing::SlotFile(size_t slot) const {
    return WithSuffix(file_, ".auto" + std::to_string(slot + 1));
}

fs::path AutosaveRing::SummaryFile(size_t slot) const {
    return WithSuffix(file_, ".auto" + std::to_string(slot + 1) + ".txt");
}

std::string AutosaveRing::Tag(std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string tag = std::string(kTagPrefix) + std::to_string(bytes.size()) + " ";
    for (unsigned char c : bytes.substr(bytes.size() > 16 ? bytes.size() - 16 : 0)) {
        tag.push_back(kHex[c >> 4]);
        tag.push_back(kHex[c & 15]);
    }
    return tag;
}

std::optional<std::string> AutosaveRing::Verify(std::string_view bytes, const Accept& accept,
                                                std::string* reason) const {
    std::string why;
    auto payload = DecodeSave(key_, maxVersion_, bytes, &why);
    if (payload && accept && !accept(*payload, &why)) payload.reset();
    if (!payload && reason) *reason = why;
    return payload;
}

// The summary file is the summary on its first line and the tag of its autosave on the second.
std::string AutosaveRing::SummaryOf(size_t slot, std::string_view bytes) const {
    std::string text = ReadWholeFile(SummaryFile(slot), nullptr, kMaxSummaryBytes).value_or("");
    const size_t end = text.find('\n');
    if (end == std::string::npos) return {};
    std::string_view tag = std::string_view(text).substr(end + 1);
    while (!tag.empty() && (tag.back() == '\n' || tag.back() == '\r')) tag.remove_suffix(1);
    if (tag != Tag(bytes)) return {};
    text.resize(end);
    return text;
}

bool AutosaveRing::RotateIn(const fs::path& source, std::string_view summary, const Accept& accept,
                            std::string* error) const {
    std::string why;
    auto bytes = ReadWholeFile(source, &why);
    if (!bytes) {
        if (error) *error = source.string() + ": " + why;
        return false;
    }
    if (!RotateInBytes(*bytes, summary, accept, &why)) {
        if (error) *error = source.string() + ": " + why;
        return false;
    }
    return true;
}

bool AutosaveRing::RotateInBytes(std::string_view bytes, std::string_view summary, const Accept& accept,
                                 std::string* error) const {
    std::string why;
    if (!Verify(bytes, accept, &why)) {
        if (error) *error = "not rotated in: " + why;
        return false;
    }
    if (count_ == 0) return true;
    // The slots that stay, newest first: those that no longer verify, and a copy of the file coming
    // in (the same game saved again after it was restored), are dropped rather than carried along.
    std::vector<size_t> kept;
    for (size_t slot = 0; slot < count_ && kept.size() + 1 < count_; ++slot) {
        auto old = ReadWholeFile(SlotFile(slot), nullptr);
        if (!old || *old == bytes || !Verify(*old, accept)) continue;
        kept.push_back(slot);
    }

    // The new autosave and its summary under staging names: the only writes of a rotation.
    const fs::path staged = WithSuffix(file_, ".auto.new"), stagedSummary = WithSuffix(file_, ".auto.new.txt");
    std::string line(summary);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    if (!AtomicWrite(staged, bytes, &why, false) ||
        !AtomicWrite(stagedSummary, line + "\n" + Tag(bytes) + "\n", &why, false)) {
        RemoveQuietly(staged);
        RemoveQuietly(stagedSummary);
        if (error) *error = "no autosave made: " + why;
        return false;
    }

    // Then renames only. Slot kept[i] becomes slot i + 1. Those that stay where they were numbered
    // (a run 0, 1, .. at the front) move one older, the oldest first; the rest move newer, into
    // slots that are free or hold a file being dropped.
    auto move = [&](size_t from, size_t to) {
        if (from == to) return true;
        return MoveOver(SlotFile(from), SlotFile(to), &why) && MoveOver(SummaryFile(from), SummaryFile(to), &why);
    };
    size_t run = 0;
    while (run < kept.size() && kept[run] == run) ++run;
    bool moved = true;
    for (size_t i = run; moved && i-- > 0;) moved = move(kept[i], i + 1);
    for (size_t i = run; moved && i < kept.size(); ++i) moved = move(kept[i], i + 1);
    moved = moved && MoveOver(staged, SlotFile(0), &why) && MoveOver(stagedSummary, SummaryFile(0), &why);
    if (!moved) {
        RemoveQuietly(staged);
        RemoveQuietly(stagedSummary);
        if (error) *error = why;
        return false;
    }
    for (size_t slot = kept.size() + 1; slot < count_; ++slot) {
        RemoveQuietly(SlotFile(slot));
        RemoveQuietly(SummaryFile(slot));
    }
    return true;
}

std::vector<AutosaveRing::Entry> AutosaveRing::List(const Accept& accept, bool verify) const {
    std::vector<Entry> out;
    for (size_t slot = 0; slot < count_; ++slot) {
        if (!Exists(SlotFile(slot))) continue;
        Entry e;
        e.slot = slot;
        auto bytes = ReadWholeFile(SlotFile(slot), &e.problem);
        if (bytes) {
            e.summary = SummaryOf(slot, *bytes);
            e.good = !verify || Verify(*bytes, accept, &e.problem).has_value();
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::optional<std::string> AutosaveRing::Read(size_t slot, const Accept& accept, std::string* reason) const {
    if (slot >= count_) {
        if (reason) *reason = "no such autosave";
        return std::nullopt;
    }
    auto bytes = ReadWholeFile(SlotFile(slot), reason);
    if (!bytes) return std::nullopt;
    return Verify(*bytes, accept, reason);
}

bool AutosaveRing::CopyTo(size_t slot, const fs::path& target, const Accept& accept, std::string* error) const {
    std::string why;
    auto bytes = slot < count_ ? ReadWholeFile(SlotFile(slot), &why) : std::nullopt;
    if (slot >= count_) why = "no such autosave";
    if (!bytes || !Verify(*bytes, accept, &why)) {
        if (error) *error = "autosave " + std::to_string(slot + 1) + " cannot be restored: " + why;
        return false;
    }
    return AtomicWrite(target, *bytes, error, true);
}

}  // namespace engine
