/*
 * Runs a small interactive screen whose widgets, touches and console operations all work on the
 * same public members. Bind has to come before the other calls, since it fills in the widget
 * pointers they use and starts the loading routine; until that routine ends, Step advances no
 * clock and TouchMap ignores touches. Dragging and pinching change camera and zoom, which TouchMap
 * uses to turn a screen point into a board cell. PlaceCameraOnCell works the same sum backwards,
 * choosing the camera so that a given point falls on a given cell.
 */
#include "app/demo/DemoScreen.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/input/EventSystem.h"
#include "engine/layout/Binder.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AtomicFile.h"
#include "engine/widgets/Widgets.h"

namespace gunworks::demo {

namespace {

// Click of the play button, and of a cell placed on the board.
constexpr int kClickCue = 0;
constexpr int kBuildCue = 1;

}  // namespace

DemoScreen::DemoScreen(Services services) : s_(std::move(services)) {
    // The vector starts empty, unlike the fixed array of tiles, and TouchMap and FindFreeCell
    // index it without checking its size.
    buildingMap.assign(kBoardSize, std::vector<int32_t>(kBoardSize, 0));
}

DemoScreen::~DemoScreen() {
    // Loading runs with this object as its owner and writes to its members when it resumes, so it
    // must stop before they go. The console's callbacks hold the same pointer.
    s_.scheduler.StopAll(this);
    s_.console.Unregister("Demo");
}

void DemoScreen::Bind() {
    engine::Scene& scene = s_.scene;
    engine::Binder widgets(scene, s_.console, nullptr, "Demo");
    title = &widgets.Need<engine::Label>("/Demo/Title").node();
    playButton = &widgets.Need<engine::Button>("/Demo/PlayButton");
    volumeSlider = &widgets.Need<engine::Slider>("/Demo/Volume");
    soundToggle = &widgets.Need<engine::Toggle>("/Demo/Sound");
    sizeDropdown = &widgets.Need<engine::Dropdown>("/Demo/Size");
    nameInput = &widgets.Need<engine::TextInput>("/Demo/Name");
    list = &widgets.Need<engine::ScrollView>("/Demo/List");
    story = &widgets.Need<engine::Typewriter>("/Demo/Story");

    // The board lies behind the interface: the background lets touches through to it.
    if (auto* bg = scene.Find("/Demo/Background"))
        if (auto* img = bg->Get<engine::Image>()) img->raycastTarget = false;
    map = &scene.Root().AddChild("Map");
    map->SetSiblingIndex(0);
    map->rect.anchorMin = {0, 0};
    map->rect.anchorMax = {1, 1};
    auto& area = map->Add<engine::PointerArea>();
    area.onClick.AddListener([this](const engine::PointerEvent& e) { TouchMap(e.position); });
    area.onDrag.AddListener([this](const engine::PointerEvent& e) {
        if (s_.input.TouchCount() > 1) return;  // two fingers zoom instead
        // Dividing by the zoom keeps the board under the finger: at zoom 2, a drag of 10 to the
        // right moves the camera 5 world units left.
        camera = camera - e.delta * (1.0f / zoom);
    });

    // The seed comes from the clock as the game's map seed does, so --seed fixes it.
    seed = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(s_.clock.NowTicks())));
    // Taken as unsigned, a negative seed still gives 0 to 4, so the tile kinds stay in that range.
    // With mix 1, cell (2, 3) gets (6 + 6 + 1) % 5 = 3.
    const uint32_t mix = static_cast<uint32_t>(seed) % 5u;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) tiles[x][y] = static_cast<int32_t>((x * 3u + y * 2u + mix) % 5u);

    // Copies the widgets' starting values, so the fields are right before the first change event.
    volume = volumeSlider->Value();
    soundOn = soundToggle->IsOn();
    sizeIndex = sizeDropdown->Value();
    playButton->onClick.AddListener([this] {
        ++playCount;
        if (soundOn) s_.audio.PlayOnce(kClickCue, volume / 10.0f);
    });
    volumeSlider->onValueChanged.AddListener([this](float v) {
        volume = v;
        // The slider runs from 0 to 10, so 7 becomes a group volume of 0.7.
        s_.audio.SetGroupVolume(engine::VolumeGroup::Effects, v / 10.0f);
    });
    soundToggle->onValueChanged.AddListener([this](bool on) { soundOn = on; });
    sizeDropdown->onValueChanged.AddListener([this](int i) { sizeIndex = i; });
    // Names take letters, digits and spaces; a leading space is refused.
    nameInput->validator = [](const std::string& text, size_t index, char32_t c) -> char32_t {
        if (c == U' ') return index == 0 || text.empty() ? 0 : c;
        // Returning 0 refuses the character. Everything beyond ASCII passes, so Korean names can
        // be typed, while a hyphen is refused.
        if (c < 0x80 && !std::isalnum(static_cast<int>(c))) return 0;
        return c;
    };
    // The name changes only when editing ends; a save in the middle of typing writes the previous
    // one.
    nameInput->onEndEdit.AddListener([this](const std::string& text) { companyName = text; });

    widgets.Console()
        .Field("loading", loading)
        .Field("loadingText", loadingText)
        .Field("seed", seed)
        .Field("playCount", playCount)
        .Field("volume", volume)
        .Field("soundOn", soundOn)
        .Field("sizeIndex", sizeIndex)
        .Field("companyName", companyName)
        .Field("gameSpeed", gameSpeed)
        .Field("gameTime", gameTime)
        .Field("playTime", playTime)
        .Field("backPresses", backPresses)
        .Field("lastCellX", lastCellX)
        .Field("lastCellY", lastCellY)
        .Field("builtCount", builtCount)
        .Field("zoom", zoom)
        .Property(
            "cameraX", [this] { return camera.x; }, [this](float v) { camera.x = v; })
        .Property(
            "cameraY", [this] { return camera.y; }, [this](float v) { camera.y = v; })
        .Field("tiles", tiles)
        .Field("buildingMap", buildingMap)
        .Field("rowTexts", rowTexts)
        .Field("rows", rows)
        .Field("focusEvents", focusEvents)
        .Field("title", title)
        .Field("playButton", playButton)
        .Field("volumeSlider", volumeSlider)
        .Field("soundToggle", soundToggle)
        .Field("sizeDropdown", sizeDropdown)
        .Field("nameInput", nameInput)
        .Field("list", list)
        .Field("story", story)
        .Property(
            "Volume", [this] { return Volume(); }, [this](int32_t v) { SetVolume(v); })
        .Operation("SetSpeed", [this](float v) { SetSpeed(v); })
        .Operation("AddRow", [this](std::string text) { AddRow(text); })
        .Operation("ClearRows", [this] { ClearRows(); })
        .Operation("Save", [this] { Save(); })
        .Operation("ShowTitle", [this](bool show) { title->SetActive(show); });

    // Comes after the widget lookups because Loading ends by playing story.
    s_.scheduler.Start(Loading(), this);
}

// The start-up screen: LOADING with 3, 2, 1, 2, 3 dots, 0.2 s each, then the demo runs.
engine::Routine DemoScreen::Loading() {
    SetSpeed(1.0f);
    for (int i = 0; i < 5; ++i) {
        // The distance from the middle step sets the dots: i = 0 gives |0 - 2| + 1 = 3, and i = 2
        // gives 1.
        loadingText = "LOADING" + std::string(static_cast<size_t>(std::abs(i - 2) + 1), '.');
        co_await engine::WaitSeconds(0.2f);
    }
    loadingText.clear();
    loading = false;
    story->Play("Welcome, founder. <#FFB000>Build</color> your first plant.");
}

void DemoScreen::Step(float dt) {
    const bool back = s_.input.BackHeld();
    // Counts the change from released to held, so a button held over many frames is one press.
    if (back && !backWasHeld_) ++backPresses;
    backWasHeld_ = back;

    // Two fingers: the change of their distance zooms the board.
    if (s_.input.TouchCount() == 2) {
        const auto& t = s_.input.Touches();
        const engine::Vec2 d = t[0].position - t[1].position;
        const float dist = std::sqrt(d.x * d.x + d.y * d.y);
        // Scales by the ratio of the distances: fingers going from 100 to 150 apart take zoom 1 to
        // 1.5, and zoom 3 to 4 because of the limit. The first frame of a pinch has no earlier
        // distance and only records one.
        if (lastPinch_ > 0.0f && dist > 0.0f) zoom = std::clamp(zoom * dist / lastPinch_, 0.25f, 4.0f);
        lastPinch_ = dist;
    } else {
        // Forgets the old distance, or the next pinch would jump by comparing itself with the last
        // one.
        lastPinch_ = 0.0f;
    }

    // The back button and the pinch are followed above even while loading; only the clocks wait.
    if (loading) return;
    playTime += dt;
    // At speed 0 gameTime stands still while playTime goes on.
    gameTime += dt * gameSpeed;
}

// Leaves only the speeds 0, 1 and 2: a value such as 3 or 0.5 becomes 1.
void DemoScreen::SetSpeed(float speed) {
    gameSpeed = speed == 0.0f || speed == 2.0f ? speed : 1.0f;
}

void DemoScreen::AddRow(const std::string& text) {
    engine::Node* content = list->Content();
    engine::Node& row = s_.scene.Instantiate("DemoRow", *content);
    row.name = "Added" + std::to_string(rows.size());
    // Uses the count before this row is added: with two rows present, the new one is Added2 at 800
    // and the content grows to 900. The push_back below must therefore stay last.
    row.rect.anchoredPosition = {0.0f, 600.0f + 100.0f * static_cast<float>(rows.size())};
    if (auto* l = row.Get<engine::Label>()) l->SetText(text);
    content->rect.size.y = 600.0f + 100.0f * static_cast<float>(rows.size() + 1);
    rows.push_back(&row);
    rowTexts.push_back(text);
}

// Removes just the rows AddRow made and drops their pointers with them. The height returns to the
// 600 it has without added rows, and names start again at Added0.
void DemoScreen::ClearRows() {
    for (engine::Node* n : rows) s_.scene.Destroy(*n);
    rows.clear();
    rowTexts.clear();
    list->Content()->rect.size.y = 600.0f;
}

// Reads the slider itself, not the volume field, and rounds halves up: 6.5 gives 7.
int32_t DemoScreen::Volume() const {
    return static_cast<int32_t>(std::lround(volumeSlider->Value()));
}

// The slider's range is the rule: a script's value is clamped as a drag would be.
void DemoScreen::SetVolume(int32_t v) {
    volumeSlider->Set(static_cast<float>(std::clamp(v, 0, 10)));
}

// Keeps four values only; the board, the rows and the clocks are not written. A failure is printed
// and returned, but OnAppEvent carries on regardless.
bool DemoScreen::Save() {
    nlohmann::json j{
        {"companyName", companyName}, {"playCount", playCount}, {"volume", volume}, {"sizeIndex", sizeIndex}};
    std::string error;
    if (!engine::AtomicWrite(s_.dataDir / "demo.json", j.dump(2), &error, false)) {
        fmt::print(stderr, "demo: cannot save: {}\n", error);
        return false;
    }
    return true;
}

void DemoScreen::OnAppEvent(engine::AppEvent e) {
    switch (e) {
        case engine::AppEvent::Quit:
            Save();
            break;
        case engine::AppEvent::FocusLost:
            // Losing and regaining focus both count, so one trip to the background adds 2.
            ++focusEvents;
            Save();
            break;
        case engine::AppEvent::FocusGained:
            ++focusEvents;
            SetSpeed(0.0f);  // back from the background, the clock stands until the player picks a speed
            break;
    }
}

// Cell (2, 3) has its centre at (200, 280).
engine::Vec2 DemoScreen::CellCentre(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f) * kCellSize, (static_cast<float>(y) + 0.5f) * kCellSize};
}

void DemoScreen::TouchMap(engine::Vec2 screen) {
    if (loading) return;
    const engine::Vec2 world = camera + screen * (1.0f / zoom);
    // Floor, not a cast: a touch at world x -10 gives -0.125, which a cast would turn into column
    // 0, while floor gives -1 and the touch is refused below.
    const int x = static_cast<int>(std::floor(world.x / kCellSize));
    const int y = static_cast<int>(std::floor(world.y / kCellSize));
    if (x < 0 || y < 0 || x >= kBoardSize || y >= kBoardSize) return;
    lastCellX = x;
    lastCellY = y;
    // Touching an occupied cell still updates the last cell, but neither counts nor sounds again.
    if (buildingMap[x][y] == 0) {
        buildingMap[x][y] = 1;
        ++builtCount;
        if (soundOn) s_.audio.PlayOnce(kBuildCue, 1.0f);
    }
}

// Both failures fill error and leave the camera where it was.
std::optional<engine::Vec2> DemoScreen::PlaceCameraOnCell(int x, int y, std::string& error) {
    if (x < 0 || y < 0 || x >= kBoardSize || y >= kBoardSize) {
        error = fmt::format("outside the {0} x {0} board", kBoardSize);
        return std::nullopt;
    }
    // The first point of a coarse grid over the canvas that no interface element covers.
    const engine::Vec2 canvas = s_.scene.CanvasSize();
    for (float py = kCellSize * 0.5f; py < canvas.y; py += kCellSize * 0.25f)
        for (float px = kCellSize * 0.25f; px < canvas.x; px += kCellSize * 0.25f) {
            const engine::Vec2 p{px, py};
            // The hit must be the map node itself, so that a touch at this point reaches TouchMap
            // and not a widget.
            if (s_.events.HitTest(p) != map) continue;
            // Solves TouchMap's sum for the camera: for cell (2, 3), point (20, 40) and zoom 1 it
            // becomes (180, 240), and 180 + 20 is the centre's x of 200 again.
            camera = CellCentre(x, y) - p * (1.0f / zoom);
            return p;
        }
    error = "no point of the screen free of the interface";
    return std::nullopt;
}

// Searches column by column, so the lowest x wins, then the lowest y. A kind that no empty cell
// has gives nullopt.
std::optional<std::pair<int, int>> DemoScreen::FindFreeCell(int kind) const {
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y)
            if (tiles[x][y] == kind && buildingMap[x][y] == 0) return std::pair{x, y};
    return std::nullopt;
}

}  // namespace gunworks::demo
