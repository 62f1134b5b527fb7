#include "game/lifecycle/Game.h"

#include <stdexcept>

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/loop/FrameLoop.h"
#include "engine/random/Random.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Scene.h"
#include "game/lifecycle/Main.h"
#include "game/lifecycle/Managers.h"

namespace gunworks {

namespace {

Game* current = nullptr;

// A layout file and the node it is loaded under.
struct LayoutFile {
    const char* file;
    const char* parent;
};

// Later files draw above earlier ones: the map's interface first, the menus over it, the main
// menu over the game, the cut scenes over both, the loading screen over everything.
constexpr LayoutFile kLayouts[] = {
    {"ingame.xml", ""},
    {"events.xml", "/InGameCanvas"},
    {"notices.xml", "/InGameCanvas"},
    {"noticehistory.xml", "/InGameCanvas"},
    {"dialogue.xml", "/InGameCanvas"},
    {"menus.xml", "/InGameCanvas"},
    {"mapview.xml", "/InGameCanvas/Body/BottomPanel/MapPanel"},
    {"research.xml", "/InGameCanvas/Body/BottomPanel/ResearchPanel/ProductionResearch"},
    {"firearm.xml", "/InGameCanvas/Body/BottomPanel/ResearchPanel/FirearmResearch"},
    {"goods.xml", "/InGameCanvas/Body/BottomPanel/MarketPanel"},
    {"gunmaking.xml", "/InGameCanvas/Body/BottomPanel/GunMakingPanel/Content"},
    {"manufacture.xml", "/InGameCanvas/Body/BottomPanel/GunMakingPanel/Content/Page/Content/Manufacture"},
    {"order.xml", "/InGameCanvas/Body/BottomPanel/MarketPanel/Content"},
    {"rivals.xml", "/InGameCanvas/Body/BottomPanel/MarketPanel"},
    {"journal.xml", "/InGameCanvas/Body/BottomPanel/JournalPanel/Pages/CompanyPage"},
    {"statistics.xml", "/InGameCanvas/Body/BottomPanel/JournalPanel/Pages/StatisticsPage"},
    {"policies.xml", "/InGameCanvas/Body/BottomPanel/PolicyPanel/Content"},
    {"mainmenu.xml", ""},
    {"newgame.xml", "/MainMenuCanvas"},
    {"records.xml", "/MainMenuCanvas/RecordPanel"},
    {"cutscenes.xml", ""},
    {"loading.xml", ""},
    {"helpbubble.xml", "/InGameCanvas"},
};

}  // namespace

const Platform& ManagerBase::platform() {
    return Game::Current().platform();
}

size_t ManagerSlot(const std::type_info& type) {
    const auto table = ManagerTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (*table[i].type == type) return i;
    throw std::logic_error(std::string("no manager row for ") + type.name());
}

ManagerBase& ManagerAt(size_t slot) {
    return Game::Current().ManagerAt(slot);
}

Game::Game(Platform platform)
    : platform_(std::move(platform)), previous_(current), random_(std::make_unique<engine::Random>()) {
    current = this;
    // Draws before the first map (the rivals of the first new game) follow the clock, not a fixed
    // start; a fixed clock (headless with a seed) makes them reproducible.
    random_->Seed(static_cast<int32_t>(static_cast<uint32_t>(platform_.clock.NowTicks() & 0xFFFFFFFF)));
    for (const ManagerRow& row : ManagerTable()) managers_.push_back(row.make());
}

Game::~Game() {
    // Routines, frame steps and console entries refer to the managers: they go first.
    for (auto& m : managers_) platform_.scheduler.StopAll(m.get());
    for (int id : steps_) platform_.loop.RemoveUpdatable(id);
    for (const ManagerRow& row : ManagerTable()) platform_.console.Unregister(row.name);
    for (engine::Node* n : loadedRoots_) platform_.scene.Destroy(*n);
    platform_.scene.EndFrame();
    // The managers go while this game is still current: what they release may ask for it.
    managers_.clear();
    current = previous_;
}

Game& Game::Current() {
    if (!current) throw std::logic_error("no game is running");
    return *current;
}

bool Game::Exists() {
    return current != nullptr;
}

const std::vector<std::string>& Game::LayoutFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v;
        for (const LayoutFile& l : kLayouts) v.push_back(l.file);
        return v;
    }();
    return files;
}

void Game::Awake() {
    for (auto& m : managers_) m->Awake();
}

void Game::Bind() {
    const std::filesystem::path layoutDir = platform_.assetDir / "layout";
    // Where each node was declared, so a node a manager cannot find is reported at a file and line.
    engine::LayoutSources sources;
    engine::LayoutLoader loader(platform_.scene, &sources);
    for (const LayoutFile& l : kLayouts) {
        engine::Node* parent = *l.parent ? platform_.scene.Find(l.parent) : &platform_.scene.Root();
        if (!parent)
            throw std::runtime_error(std::string("layout: ") + l.file + " goes under " + l.parent +
                                     ", which no earlier layout has");
        const size_t before = parent->ChildCount();
        loader.LoadFile(layoutDir / l.file, parent);
        if (parent->Parent() == nullptr)
            for (size_t i = before; i < parent->ChildCount(); ++i) loadedRoots_.push_back(parent->Child(i));
    }

    const auto table = ManagerTable();
    for (size_t i = 0; i < table.size(); ++i) {
        engine::Binder binder(platform_.scene, platform_.console, &platform_.audio, table[i].name, &sources);
        managers_[i]->Bind(binder);
        // The timed managers skip the frame themselves while the game is loading, paused or at speed 0;
        // the others (camera, back key) run on real time.
        if (table[i].stepped) {
            ManagerBase* m = managers_[i].get();
            steps_.push_back(platform_.loop.AddUpdatable([m](float dt) { m->Update(dt); }));
        }
    }
}

void Game::Start() {
    for (auto& m : managers_) m->Start();
}

void Game::Boot() {
    Awake();
    Bind();
    Start();
}

void Game::OnAppEvent(engine::AppEvent event) {
    Main& main = Main::Instance();
    switch (event) {
        case engine::AppEvent::Quit:
            main.OnApplicationQuit();
            break;
        case engine::AppEvent::FocusLost:
            main.OnApplicationFocus(false);
            break;
        case engine::AppEvent::FocusGained:
            main.OnApplicationFocus(true);
            break;
    }
}

}  // namespace gunworks
