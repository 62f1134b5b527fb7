#include "engine/storage/AutosaveRing.h"

#include <system_error>

#include "engine/storage/AtomicFile.h"

namespace engine {

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

void RemoveQuietly(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::remove(p, ec);
}

}  // namespace

std::filesystem::path AutosaveRing::SlotFile(size_t slot) const {
    return WithSuffix(file_, ".auto" + std::to_string(slot + 1));
}

std::filesystem::path AutosaveRing::SummaryFile(size_t slot) const {
    return WithSuffix(file_, ".auto" + std::to_string(slot + 1) + ".txt");
}

std::optional<std::string> AutosaveRing::Verify(std::string_view bytes, const Accept& accept,
                                                std::string* reason) const {
    std::string why;
    auto payload = DecodeSave(key_, maxVersion_, bytes, &why);
    if (payload && accept && !accept(*payload, &why)) payload.reset();
    if (!payload && reason) *reason = why;
    return payload;
}

bool AutosaveRing::RotateIn(const std::filesystem::path& source, std::string_view summary,
                            const Accept& accept, std::string* error) const {
    std::string why;
    auto bytes = ReadWholeFile(source, &why);
    if (!bytes) {
        if (error) *error = source.string() + ": " + why;
        return false;
    }
    if (!Verify(*bytes, accept, &why)) {
        if (error) *error = source.string() + " is not rotated in: " + why;
        return false;
    }
    // The good autosaves as they are now, newest first: those that no longer verify are dropped
    // rather than carried along.
    struct Kept {
        std::string bytes, summary;
    };
    std::vector<Kept> kept{{*bytes, std::string(summary)}};
    for (size_t slot = 0; slot < count_ && kept.size() < count_; ++slot) {
        auto old = ReadWholeFile(SlotFile(slot), nullptr);
        if (!old || !Verify(*old, accept)) continue;
        std::string text = ReadWholeFile(SummaryFile(slot), nullptr, kMaxSummaryBytes).value_or("");
        kept.push_back({std::move(*old), std::move(text)});
    }
    // Oldest slot first, so that a failure part-way leaves every file whole (at worst one copied twice).
    for (size_t slot = kept.size(); slot-- > 0;) {
        if (!AtomicWrite(SlotFile(slot), kept[slot].bytes, &why, false) ||
            !AtomicWrite(SummaryFile(slot), kept[slot].summary, &why, false)) {
            if (error) *error = why;
            return false;
        }
    }
    for (size_t slot = kept.size(); slot < count_; ++slot) {
        RemoveQuietly(SlotFile(slot));
        RemoveQuietly(SummaryFile(slot));
    }
    return true;
}

std::vector<AutosaveRing::Entry> AutosaveRing::List(const Accept& accept) const {
    std::vector<Entry> out;
    for (size_t slot = 0; slot < count_; ++slot) {
        std::error_code ec;
        if (!std::filesystem::exists(SlotFile(slot), ec)) continue;
        Entry e;
        e.slot = slot;
        e.good = Read(slot, accept, &e.problem).has_value();
        e.summary = ReadWholeFile(SummaryFile(slot), nullptr, kMaxSummaryBytes).value_or("");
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

bool AutosaveRing::CopyTo(size_t slot, const std::filesystem::path& target, const Accept& accept,
                          std::string* error) const {
    std::string why;
    auto bytes = slot < count_ ? ReadWholeFile(SlotFile(slot), &why) : std::nullopt;
    if (!bytes || !Verify(*bytes, accept, &why)) {
        if (error) *error = "autosave " + std::to_string(slot + 1) + " cannot be restored: " + why;
        return false;
    }
    return AtomicWrite(target, *bytes, error, true);
}

}  // namespace engine
