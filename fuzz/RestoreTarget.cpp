// A damaged game file restored into a running game, the way a start-up reads it: the game is booted
// once, and each input becomes its data folder's game file, read by Main's own load and the start-up
// and loading steps that follow it. The company is then continued and played for a game second at
// speed 2, checked against the game's invariants, and saved: the save must go through and read back
// as the game it holds. Between inputs the game is reset as a new company resets it, and the play
// records go back to those of the boot: every restored game that ends adds one, and a list grown by
// thousands of inputs made each new record cost more and the run several times slower.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "app/Headless.h"
#include "engine/storage/Archive.h"
#include "engine/storage/SaveFile.h"
#include "fuzz/Targets.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Invariants.h"
#include "game/lifecycle/Main.h"
#include "game/lifecycle/SaveFiles.h"
#include "game/lifecycle/SaveSections.h"
#include "game/ui/AlarmHelper.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks::fuzz {

namespace fs = std::filesystem;

namespace {

// The steps of a start-up that read the saved game and build on it: all but reading the play
// records (kept from the boot) and starting the loading screen's routine, whose end is run at once.
void LoadAsAStartDoes() {
    for (const Main::Step& s : Main::StartUpSteps()) {
        const std::string_view name = s.name;
        if (name == "Main.LoadRecord" || name == "Main.Loading") continue;
        s.run();
    }
    for (const Main::Step& s : Main::LoadingEndSteps()) s.run();
}

struct RunningGame {
    fs::path dir = Scratch() / "restore";
    HeadlessApp* app = nullptr;
    size_t bootRecords = 0;
    RunningGame() {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        Options options;
        options.headless = true;
        options.seed = 12345;
        // Never freed: the game lives as long as the fuzzing process.
        app = new HeadlessApp(options, dir);
        app->Start();
        for (int i = 0; i < 70; ++i) app->RunFrame();
        bootRecords = JournalHelper::Instance().playRecords.size();
    }
    void ForgetRecordsSinceBoot() {
        JournalHelper& journal = JournalHelper::Instance();
        if (journal.playRecords.size() <= bootRecords) return;
        journal.playRecords.resize(bootRecords);
        journal.Record_Init_Create();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->RunFrame();
    }
};

void Check(const char* when) {
    const auto broken = CheckInvariants();
    if (broken.empty()) return;
    std::printf("fuzz: %s: %s\n", when, broken.front().c_str());
    Broken("a restored game broke an invariant");
}

}  // namespace

// The first byte says how the rest is used: (bit 0 clear) as the payload of a game file written
// here with the game's key and version, so the restore itself is reached; (bit 0 set) as the file
// on disk as it stands.
int FuzzSaveRestore(const uint8_t* data, size_t size) {
    static RunningGame game;
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    Main& main = Main::Instance();
    main.saveProblems.clear();
    main.saveProblemNoticed = false;
    AlarmHelper::Instance().Skip_Notice(true);

    game.ForgetRecordsSinceBoot();
    // A new company's reset, which also deletes the game file; what was set aside goes too.
    main.ResetGame();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(game.dir, ec))
        if (e.path().filename().string().rfind("playerInfo", 0) == 0) fs::remove(e.path(), ec);

    const std::string file =
        (data[0] & 1) == 0 ? engine::EncodeSave(*GameFileKey(), kGameFileVersion, rest) : std::string(rest);
    std::ofstream(game.dir / "playerInfo.dat", std::ios::binary | std::ios::trunc)
        .write(file.data(), static_cast<std::streamsize>(file.size()));

    LoadAsAStartDoes();
    Check("after the load");
    ButtonHelper& buttons = ButtonHelper::Instance();
    buttons.ContinueGame();
    buttons.GameSpeedChange(2.0f);
    game.Frames(30);
    Check("after a second of play");

    main.SaveData();
    if (main.gameSaveFailing) Broken("a restored game could not be saved");
    PlayerData saved, now;
    SaveSections::Capture(now);
    if (GameFile(game.dir)->Load(saved) != engine::SaveContainer::Source::Main)
        Broken("the save of a restored game does not load");
    if (!(saved == now)) {
        // Names the first field that differs, for the one who mends it.
        std::ostringstream a, b;
        engine::WritePayloadJson(engine::BinaryWriter::Write(saved), a);
        engine::WritePayloadJson(engine::BinaryWriter::Write(now), b);
        std::istringstream la(a.str()), lb(b.str());
        for (std::string x, y; std::getline(la, x) && std::getline(lb, y);)
            if (x != y || std::getenv("FUZZ_DEBUG")) {
                std::printf("fuzz: saved %s\nfuzz: in game %s\n", x.c_str(), y.c_str());
                if (!std::getenv("FUZZ_DEBUG")) break;
            }
        Broken("the save of a restored game loads as another game");
    }

    buttons.MainMenuExit(false);
    game.Frames(1);
    return 0;
}

}  // namespace gunworks::fuzz
