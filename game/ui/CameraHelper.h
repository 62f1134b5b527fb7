#pragma once
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/world/Camera.h"
#include "engine/world/WorldRect.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class InputState;
class Label;
struct ScenarioHost;
}  // namespace engine

namespace gunworks {

// The map camera: one-finger pan, two-finger pinch zoom, kept inside a box sized to the map.
class CameraHelper : public Manager<CameraHelper> {
  public:
    // The game's camera and the coordinates label; registers with the console.
    void Bind(engine::Binder& b) override;
    // The per-frame step with the game's input and state.
    void Update(float frameSeconds) override;
    // What the step asks of the running game: loading, a map, the new-game panel, the interface.
    struct Context;
    Context GameContext() const;
    // Puts the camera (set, not dragged) so that cell (x, y) lies under a screen point no interface
    // element covers, and returns that point; nothing, with `error` set, for a cell off the map.
    std::optional<engine::Vec2> PlaceCameraOnCell(int x, int y, std::string& error);

    static constexpr float camZoomSpeed = 12.0f;
    static constexpr float zoomMin = 5.0f;
    static constexpr float zoomMax = 20.0f;
    // The camera's depth; the 2-D camera has none of its own, so it is only reported.
    static constexpr float depth = -10.0f;
    // Margin around the map in the bounding boxes, in world units (cells).
    static constexpr float boundMargin = 4.0f;

    engine::Camera* mainCam = nullptr;
    engine::WorldRect currentBound{};
    // Small, medium and large map (25, 50, 75 cells), each the map's extent plus boundMargin.
    std::array<engine::WorldRect, 3> bound = {MapBound(25), MapBound(50), MapBound(75)};
    engine::Label* textCoordinates = nullptr;
    engine::Vec2 minBound{};
    engine::Vec2 maxBound{};
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    engine::Vec2 prevPos{};
    float prevDistance = 0.0f;
    bool isZooming = false;
    // The one-finger drag under way: its touch, and whether it began over the interface. A drag
    // belongs to where it began, so one that starts on a button never pans, wherever it goes.
    static constexpr int kNoDrag = std::numeric_limits<int>::min();
    int dragTouchId = kNoDrag;
    bool dragBeganOverUI = false;

    // The map's extent (its origin as map generation places it) plus the margin.
    static engine::WorldRect MapBound(int size);

    // What the per-frame step asks of the rest of the game.
    struct Context {
        bool loading = false;
        bool hasMap = false;
        bool newGamePanelShown = false;
        int mapWidth = 0;
        float dialogueNum = 0.0f;
        // Whether an interface element lies under a screen point.
        std::function<bool(engine::Vec2)> isPointerOverUI;
        // Advances the tutorial dialogue (1 after the first drag, 2 after the first pinch).
        std::function<void(int)> nextDialogueInvoke;
    };

    // Before the first frame: the half sizes from the camera.
    void Start() override;
    void Update(const engine::InputState& input, float frameSeconds, const Context& context);

    engine::Vec2 GetWorldPosition(const engine::InputState& input) const;
    void CamLimit();
    void SetCamZoom(float newOrthSize);
    void CamPositionReset();
    void CameraBound_MapResize(int size);
    void SetBound(const engine::WorldRect& box);

    // The map width the zoom limit follows (the small map zooms out less far).
    int mapWidth = 0;
    // The coordinates label's text, also kept when no label is bound.
    std::string coordinatesText;

  private:
    float Aspect() const;
};

// The scenario host's map hooks (touch-cell, touch-free-cell) over the running game.
void InstallMapScenarioHooks(engine::ScenarioHost& host);

}  // namespace gunworks
