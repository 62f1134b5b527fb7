#include "game/saves/AutosaveHelper.h"

#include <fmt/core.h>

#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/AutosaveRing.h"
#include "engine/text/RichText.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "game/data/TextHelper.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/IntMeasuring.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/lifecycle/SaveFiles.h"
#include "game/lifecycle/SaveSections.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks {

namespace {

// Entries of the Content list.
constexpr size_t kAutosaveInPlay = 65;  // the mark of the autosave the game was loaded from
// The panel in mainmenu.xml names its fixed words itself: 63 the message, 64 the start-fresh button
// and 66 the title.

const std::string kPanel = "/MainMenuCanvas/AutosavePanel";

std::filesystem::path CurrentFile() {
    return AutosaveHelper::GameFilePath();
}

std::optional<engine::AutosaveRing> Ring() {
    auto key = GameFileKey();
    if (!key) return std::nullopt;
    return engine::AutosaveRing(CurrentFile(), *key, kGameFileVersion, AutosaveHelper::kSlots);
}

// When a file was last written, on the device's calendar.
engine::LocalDateTime WrittenAt(const std::filesystem::path& file) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(file, ec);
    if (ec) return {};
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            std::chrono::file_clock::to_sys(written)));
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// An autosave must read as a game file and hold a game: a save made on the main menu with no game
// in progress is nothing to go back to.
engine::AutosaveRing::Accept HoldsAGame(PlayerData& into) {
    return [&into](std::string_view payload, std::string* why) {
        into = PlayerData{};
        if (!engine::BinaryReader::Read(payload, into, why)) return false;
        if (into.map.buildingMap) return true;
        if (why) *why = "no game in progress";
        return false;
    };
}

std::string ContentText(size_t entry) {
    const auto& content = TextHelper::Instance().String_Content;
    return entry < content.size() ? content[entry] : std::string();
}

}  // namespace

std::string AutosaveSummary::ToText() const {
    nlohmann::json j = {{"company", company},
                        {"money", money},
                        {"playtime", playtime},
                        {"seed", seed},
                        {"date", {date.year, date.month, date.day, date.hour, date.minute, date.second}}};
    // Replace, not throw, on a name that is not valid UTF-8: the summary is only ever shown.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<AutosaveSummary> AutosaveSummary::FromText(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    AutosaveSummary s;
    auto number = [&](const char* name, double lo, double hi, double& out) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_number()) return false;
        out = it->get<double>();
        return out >= lo && out <= hi;
    };
    auto it = j.find("company");
    if (it == j.end() || !it->is_string()) return std::nullopt;
    s.company = it->get<std::string>();
    double seed = 0;
    if (!number("money", -1e30, 1e30, s.money) || !number("playtime", 0, 1e12, s.playtime) ||
        !number("seed", -2147483648.0, 2147483647.0, seed))
        return std::nullopt;
    s.seed = static_cast<int32_t>(seed);
    auto d = j.find("date");
    if (d == j.end() || !d->is_array() || d->size() != 6) return std::nullopt;
    int parts[6];
    const int lo[6] = {1, 1, 1, 0, 0, 0}, hi[6] = {9999, 12, 31, 23, 59, 60};
    for (int i = 0; i < 6; ++i) {
        if (!(*d)[i].is_number_integer()) return std::nullopt;
        const int64_t v = (*d)[i].get<int64_t>();
        if (v < lo[i] || v > hi[i]) return std::nullopt;
        parts[i] = static_cast<int>(v);
    }
    s.date = {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
    return s;
}

AutosaveSummary AutosaveSummary::Of(const PlayerData& data, const engine::LocalDateTime& date) {
    AutosaveSummary s;
    s.company = data.ledger.nameString;
    s.money = data.ledger.money;
    s.playtime = data.playTime.playtime;
    s.seed = data.map.seed;
    s.date = date;
    return s;
}

std::string AutosaveHelper::SummaryLine(const AutosaveSummary& s, bool inPlay) {
    std::string line = "<color=#FFCB17>" + engine::EscapeRichText(s.company) + "</color>";
    if (inPlay) line += "  <size=80%>(" + ContentText(kAutosaveInPlay) + ")</size>";
    line += "\n<sprite index=6> " + IntMeasuring::IntConversion(engine::Truncate(s.money)) + "   " +
            engine::FormatHoursMinutesSeconds(s.playtime) + "   " +
            engine::FormatShortDateTime(s.date, JournalHelper::DeviceCulture());
    return line;
}

void AutosaveHelper::Bind(engine::Binder& b) {
    panel = &b.Need<engine::Node>(kPanel);
    message = &b.Need<engine::Label>(kPanel + "/Message");
    rows.clear();
    rowTexts.clear();
    for (int i = 0; i < kSlots; ++i) {
        const std::string row = kPanel + "/Row" + std::to_string(i);
        rows.push_back(&b.Wire(row, [this, i] {
            if (static_cast<size_t>(i) < slots.size()) Restore(slots[i]);
        }));
        rowTexts.push_back(&b.Need<engine::Label>(row + "/Text"));
    }
    b.Wire(kPanel + "/StartFreshButton", [this] { StartFresh(); });
    b.Wire(kPanel + "/CloseButton", [this] { PanelClose(); });
    b.Console()
        .Field("spacing", spacing)
        .Field("damaged", damaged)
        .Field("restoredSlot", restoredSlot)
        .Field("rotations", rotations)
        .Field("lines", lines)
        .Field("slots", slots)
        .Field("lastProblem", lastProblem)
        .ReadOnly("savedAt",
                  [this] {
                      if (!written) return std::string();
                      const engine::LocalDateTime& d = written->summary.date;
                      return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", d.year, d.month, d.day, d.hour,
                                         d.minute, d.second);
                  })
        .Field("panel", panel)
        .Field("message", message)
        .Field("rows", rows)
        .Field("rowTexts", rowTexts)
        .Operation("BeforeSave", [this] { BeforeSave(); })
        .Operation("PanelShow", [this] { PanelShow(); })
        .Operation("PanelClose", [this] { PanelClose(); })
        .Operation("Restore", [this](int32_t slot) { Restore(slot); })
        .Operation("StartFresh", [this] { StartFresh(); })
        .Operation("Refresh", [this] { Refresh(); });
}

void AutosaveHelper::BeforeSave() {
    auto ring = Ring();
    std::error_code ec;
    if (!ring || !std::filesystem::exists(CurrentFile(), ec)) return;
    std::string why;
    auto bytes = engine::ReadWholeFile(CurrentFile(), &why);
    auto notKept = [&](const std::string& reason) {
        lastProblem = "the saved game is not kept as an autosave: " + reason;
        fmt::print(stderr, "autosave: {}\n", lastProblem);
    };
    if (!bytes) return notKept(why);
    // What the file holds: known without decrypting it when it is the file this run wrote last (its
    // tag says so); else read from the file itself.
    std::optional<AutosaveSummary> previous;
    if (written && written->tag == engine::AutosaveRing::Tag(*bytes)) {
        if (!written->holdsAGame) return;  // saved on the main menu: no game to keep
        previous = written->summary;
    } else {
        PlayerData data;
        if (!ring->Verify(*bytes, HoldsAGame(data), &why)) {
            // A file with no game is simply not worth keeping; a damaged one is never kept.
            if (why != "no game in progress") notKept(why);
            return;
        }
        previous = AutosaveSummary::Of(data, WrittenAt(CurrentFile()));
    }
    // Only a new step of the game is worth a slot: the same company saved again within `spacing`
    // game seconds (a menu opened twice) keeps the slots as they are.
    const auto entries = ring->List({}, false);
    if (!entries.empty()) {
        std::optional<AutosaveSummary> newest = AutosaveSummary::FromText(entries.front().summary);
        if (!newest) {
            PlayerData data;
            if (ring->Read(entries.front().slot, HoldsAGame(data))) newest = AutosaveSummary::Of(data, {});
        }
        if (newest) {
            const bool sameGame = newest->seed == previous->seed && newest->company == previous->company;
            const double ahead = previous->playtime - newest->playtime;
            if (sameGame && ahead >= 0.0 && ahead < spacing) return;
        }
    }
    // The whole file is checked before it is kept, whatever its tag said.
    PlayerData check;
    if (ring->RotateInBytes(*bytes, previous->ToText(), HoldsAGame(check), &why))
        ++rotations;
    else
        notKept(why);
}

std::filesystem::path AutosaveHelper::GameFilePath() {
    return platform().dataDir / kGameFileName;
}

void AutosaveHelper::Saved(const PlayerData& data) {
    Written w;
    w.summary = AutosaveSummary::Of(data, platform().clock.LocalNow());
    w.holdsAGame = data.map.buildingMap.has_value();
    auto bytes = engine::ReadWholeFile(CurrentFile());
    if (!bytes) return written.reset();
    w.tag = engine::AutosaveRing::Tag(*bytes);
    written = std::move(w);
}

bool AutosaveHelper::FallBack(PlayerData& data) {
    auto ring = Ring();
    if (!ring) return false;
    PlayerData loaded;
    for (const auto& e : ring->List(HoldsAGame(loaded))) {
        if (!e.good || !ring->Read(e.slot, HoldsAGame(loaded))) continue;
        data = std::move(loaded);
        restoredSlot = static_cast<int>(e.slot);
        fmt::print(stderr, "save: the game was loaded from autosave {}\n", e.slot + 1);
        return true;
    }
    return false;
}

void AutosaveHelper::Refresh() {
    lines.clear();
    slots.clear();
    auto ring = Ring();
    if (ring) {
        PlayerData scratch;
        for (const auto& e : ring->List(HoldsAGame(scratch))) {
            if (!e.good) continue;
            // A summary that is missing or unreadable is made again from the save itself.
            auto summary = AutosaveSummary::FromText(e.summary);
            if (!summary) {
                PlayerData data;
                ring->Read(e.slot, HoldsAGame(data));
                summary = AutosaveSummary::Of(data, WrittenAt(ring->SlotFile(e.slot)));
            }
            lines.push_back(SummaryLine(*summary, static_cast<int>(e.slot) == restoredSlot));
            slots.push_back(static_cast<int32_t>(e.slot));
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool shown = i < lines.size();
        rows[i]->node().SetActive(shown);
        rowTexts[i]->SetText(shown ? lines[i] : std::string());
    }
}

void AutosaveHelper::PanelShow() {
    Refresh();
    if (panel) panel->SetActive(true);
}

void AutosaveHelper::PanelClose() {
    if (panel) panel->SetActive(false);
}

void AutosaveHelper::Restore(int slot) {
    auto ring = Ring();
    PlayerData check;
    std::string why;
    std::optional<std::string> bytes;
    if (ring && slot >= 0 && slot < kSlots) {
        bytes = engine::ReadWholeFile(ring->SlotFile(static_cast<size_t>(slot)), &why);
        if (bytes && !ring->Verify(*bytes, HoldsAGame(check), &why)) bytes.reset();
    } else {
        why = "no such autosave";
    }
    if (!bytes) {
        lastProblem = "autosave " + std::to_string(slot + 1) + " cannot be restored: " + why;
        fmt::print(stderr, "autosave: {}\n", lastProblem);
        return Refresh();
    }
    auto fail = [&](const std::string& reason) {
        lastProblem = "autosave " + std::to_string(slot + 1) + " cannot be restored: " + reason;
        fmt::print(stderr, "autosave: {}\n", lastProblem);
    };
    // Every write comes before the reset, and each can fail with nothing lost: the autosave is staged
    // beside the game file first; then the game on hand (the good one of the game file and its
    // backup, which the reset deletes) is kept as an autosave. Past the reset there is only a rename.
    const std::filesystem::path staged = std::filesystem::path(CurrentFile()) += ".restore";
    if (!engine::AtomicWrite(staged, *bytes, &why, false)) return fail(why);
    for (const std::filesystem::path& file : {CurrentFile(), engine::BackupPathOf(CurrentFile())}) {
        auto onHand = engine::ReadWholeFile(file);
        PlayerData data;
        if (!onHand || !ring->Verify(*onHand, HoldsAGame(data))) continue;
        if (!ring->RotateInBytes(*onHand, AutosaveSummary::Of(data, WrittenAt(file)).ToText(), HoldsAGame(check),
                                 &why)) {
            std::error_code ec;
            std::filesystem::remove(staged, ec);
            return fail("the game on hand cannot be kept: " + why);
        }
        ++rotations;
        break;
    }
    PanelClose();
    Main& main = Main::Instance();
    // The game on hand goes as a new game would make it go, then the autosave becomes the current
    // file and the game loads from it as at start-up.
    main.ResetGame();
    std::error_code ec;
    std::filesystem::rename(staged, CurrentFile(), ec);
    if (ec) fail(ec.message());
    main.ReloadGame();
    // The slot it came from, as the ring stands now.
    restoredSlot = -1;
    for (const auto& e : ring->List({}, false)) {
        auto now = engine::ReadWholeFile(ring->SlotFile(e.slot));
        if (now && *now == *bytes) restoredSlot = static_cast<int>(e.slot);
    }
}

void AutosaveHelper::StartFresh() {
    PanelClose();
    ButtonHelper::Instance().NewGamePanelShow(true);
}

}  // namespace gunworks
