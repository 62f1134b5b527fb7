/*
 * Turns touches into movement of the map camera and keeps that camera inside a box around the map.
 * Each frame the short Update gathers the game's state into a Context and passes it to the longer
 * one, which pans for one finger and zooms for two. Both paths end in CamLimit, which depends on
 * the half sizes left by SetCamZoom and the box left by SetBound, so those must be current first.
 * Scripts can also place the camera directly over a cell, without a drag.
 */
#include "game/ui/CameraHelper.h"

#include <cmath>

#include "engine/console/Console.h"
#include "engine/console/ScenarioRunner.h"
#include "engine/format/Format.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Label.h"
#include "game/dialogue/Talker.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/map/RandomGeneration.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks {

// Size 25 gives a = -12.5 and b = 12.5, so the box runs from -16.5 to 16.5. Size 50 gives a =
// -25.5 and b = 24.5, so the box runs from -29.5 to 28.5, half a cell off centre.
engine::WorldRect CameraHelper::MapBound(int size) {
    // Map generation puts cell (0, 0)'s corner at (a, a).
    const float a = size % 2 != 0 ? -static_cast<float>(size) / 2.0f : -static_cast<float>(size + 1) / 2.0f;
    const float b = a + static_cast<float>(size);
    return {{a - boundMargin, a - boundMargin}, {b + boundMargin, b + boundMargin}};
}

float CameraHelper::Aspect() const {
    return mainCam ? mainCam->Aspect() : 720.0f / 1280.0f;
}

void CameraHelper::Start() {
    halfHeight = mainCam ? mainCam->halfHeight : 10.0f;
    halfWidth = halfHeight * Aspect();
}

// A touch takes precedence over the mouse. With no camera bound the screen point is returned
// unconverted.
engine::Vec2 CameraHelper::GetWorldPosition(const engine::InputState& input) const {
    engine::Vec2 screen = input.TouchCount() > 0 ? input.Touches()[0].position : input.MousePosition();
    return mainCam ? mainCam->ScreenToWorld(screen) : screen;
}

void CameraHelper::SetCamZoom(float newOrthSize) {
    // The tighter limit also applies while mapWidth is still 0, before a map has set it.
    const float limit = mapWidth < 26 ? 15.0f : zoomMax;
    float h = newOrthSize;
    if (h > limit)
        h = limit;
    else if (h < zoomMin)
        h = zoomMin;
    // Both half sizes change together because CamLimit reads them. The position is not clamped
    // here, so a caller that zooms out near an edge needs CamLimit afterwards.
    halfHeight = h;
    halfWidth = h * Aspect();
    if (mainCam) mainCam->halfHeight = h;
}

void CameraHelper::CamLimit() {
    engine::Vec2 p = mainCam ? mainCam->position : engine::Vec2{};
    // The lower limit wins when the view is wider than the box.
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    // The view's edge, not its centre, must stay in the box. On a 25-cell map with halfHeight 15,
    // y may run from -16.5 + 15 = -1.5 to 16.5 - 15 = 1.5.
    p.x = clamp(p.x, minBound.x + halfWidth, maxBound.x - halfWidth);
    p.y = clamp(p.y, minBound.y + halfHeight, maxBound.y - halfHeight);
    if (mainCam) mainCam->position = p;
    coordinatesText = engine::FormatFixed(p.x, 1) + "\n" + engine::FormatFixed(p.y, 1);
    if (textCoordinates) textCoordinates->SetText(coordinatesText);
}

// The height of 10 lies within the zoom range of every map size, so it needs no clamping.
void CameraHelper::CamPositionReset() {
    if (mainCam) mainCam->position = {0.0f, 0.0f};
    halfHeight = 10.0f;
    halfWidth = halfHeight * Aspect();
    if (mainCam) mainCam->halfHeight = halfHeight;
}

// Sizes other than 50 and 75 take the small map's box. The camera stays where it is until the next
// CamLimit.
void CameraHelper::CameraBound_MapResize(int size) {
    mapWidth = size;
    if (size == 50)
        SetBound(bound[1]);
    else if (size == 75)
        SetBound(bound[2]);
    else
        SetBound(bound[0]);
}

void CameraHelper::SetBound(const engine::WorldRect& box) {
    currentBound = box;
    // Sorting each axis lets the box's corners come in either order, while currentBound keeps them
    // as given.
    minBound = {std::fmin(box.min.x, box.max.x), std::fmin(box.min.y, box.max.y)};
    maxBound = {std::fmax(box.min.x, box.max.x), std::fmax(box.min.y, box.max.y)};
}

void CameraHelper::Update(const engine::InputState& input, float frameSeconds, const Context& context) {
    if (context.loading || !context.hasMap || context.newGamePanelShown) {
        // A finger that is down now was not seen to begin: it is judged where it is first seen.
        dragTouchId = kNoDrag;
        return;
    }
    // Refreshed before any zoom, since SetCamZoom picks its upper limit from it.
    mapWidth = context.mapWidth;
    const int count = input.TouchCount();
    if (count == 0 && isZooming) isZooming = false;
    if (count != 1) dragTouchId = kNoDrag;
    auto overUI = [&](engine::Vec2 p) { return context.isPointerOverUI && context.isPointerOverUI(p); };

    if (count == 1) {
        // After a pinch, the finger left on the screen does not pan until all fingers lift.
        // prevPos was not updated during the pinch, so panning from it would make the map jump.
        if (isZooming) return;
        const engine::Touch& touch = input.Touches()[0];
        // The id check catches a touch whose first frame was missed, such as one that landed while
        // the game was loading.
        if (touch.began || touch.id != dragTouchId) {
            dragTouchId = touch.id;
            dragBeganOverUI = overUI(touch.position);
        }
        if (!dragBeganOverUI && !overUI(touch.position) && touch.phase == engine::TouchPhase::Moved &&
            mainCam) {
            engine::Vec2 w = GetWorldPosition(input);
            // The camera moves against the finger: if the touched point goes from x = 1 to x = 3,
            // the camera shifts by -2 and the map appears to follow.
            mainCam->position = mainCam->position - (w - prevPos);
            CamLimit();
            // The exact comparison works because 0.5 and 1.5 have exact float values.
            if (context.dialogueNum == 0.5f && context.nextDialogueInvoke) context.nextDialogueInvoke(1);
        }
        // After the move, so the touched map point stays under the finger.
        prevPos = GetWorldPosition(input);
    } else if (count == 2) {
        const engine::Touch& a = input.Touches()[0];
        const engine::Touch& b = input.Touches()[1];
        if (overUI(a.position) || overUI(b.position)) return;
        const float d = std::hypot(a.position.x - b.position.x, a.position.y - b.position.y);
        // Zero means no starting distance yet, so this frame records it and zooming can begin on
        // the next.
        if (prevDistance == 0.0f) {
            prevDistance = d;
            return;
        }
        isZooming = true;
        // The zoom runs as long as the fingers stay apart from (or closer than) where they landed.
        if (prevDistance - d < 0.0f)
            SetCamZoom(halfHeight - frameSeconds * camZoomSpeed);
        else if (prevDistance - d > 0.0f)
            SetCamZoom(halfHeight + frameSeconds * camZoomSpeed);
        CamLimit();
        if (context.dialogueNum == 1.5f && context.nextDialogueInvoke) context.nextDialogueInvoke(2);
    } else {
        // Reached with no touches or with three or more; the next pinch then measures its own
        // starting distance.
        prevDistance = 0.0f;
    }
}

void CameraHelper::Bind(engine::Binder& b) {
    mainCam = &platform().camera;
    // Set before Start runs its Aspect calculation, which asks the camera for its proportions.
    mainCam->screenSize = platform().scene.CanvasSize();
    textCoordinates = &b.Need<engine::Label>("/InGameCanvas/Body/BottomPanel/MapPanel/MapInfo/Coordinates");

    b.Console()
        .ReadOnly("camZoomSpeed", [] { return camZoomSpeed; })
        .ReadOnly("zoomMin", [] { return zoomMin; })
        .ReadOnly("zoomMax", [] { return zoomMax; })
        .ReadOnly("depth", [] { return depth; })
        .Field("textCoordinates", textCoordinates)
        .Field("coordinatesText", coordinatesText)
        .Field("minBound.x", minBound.x)
        .Field("minBound.y", minBound.y)
        .Field("maxBound.x", maxBound.x)
        .Field("maxBound.y", maxBound.y)
        .Field("halfWidth", halfWidth)
        .Field("halfHeight", halfHeight)
        .Field("prevPos.x", prevPos.x)
        .Field("prevPos.y", prevPos.y)
        .Field("prevDistance", prevDistance)
        .Field("isZooming", isZooming)
        .Field("mapWidth", mapWidth)
        .Field("trans.position.x", mainCam->position.x)
        .Field("trans.position.y", mainCam->position.y)
        .Field("mainCam.orthographicSize", mainCam->halfHeight)
        .Operation("CamLimit", [this] { CamLimit(); })
        .Operation("SetCamZoom", [this](float s) { SetCamZoom(s); })
        .Operation("CamPositionReset", [this] { CamPositionReset(); })
        .Operation("CameraBound_MapResize", [this](int size) { CameraBound_MapResize(size); })
        .Operation("PlaceCameraOnCell", [this](int x, int y) {
            std::string error;
            return PlaceCameraOnCell(x, y, error).has_value();
        });
}

CameraHelper::Context CameraHelper::GameContext() const {
    Context c;
    const RandomGeneration& map = RandomGeneration::Instance();
    const ButtonHelper& buttons = ButtonHelper::Instance();
    c.loading = Main::Instance().loading;
    c.hasMap = map.buildingMap.has_value();
    // An unbound panel counts as not shown, so it does not block the camera.
    c.newGamePanelShown = buttons.newgame_panel && buttons.newgame_panel->ActiveInHierarchy();
    c.mapWidth = map.width;
    c.dialogueNum = Talker::Instance().dialogueNum;
    c.nextDialogueInvoke = [](int num) { Talker::Instance().NextDialogueInvoke(num); };
    engine::EventSystem* events = &platform().events;
    c.isPointerOverUI = [events](engine::Vec2 p) { return events->IsPointerOverUI(p); };
    return c;
}

void CameraHelper::Update(float frameSeconds) {
    Update(platform().input, frameSeconds, GameContext());
}

std::optional<engine::Vec2> CameraHelper::PlaceCameraOnCell(int x, int y, std::string& error) {
    if (!mainCam) {
        error = "no camera bound";
        return std::nullopt;
    }
    const RandomGeneration& map = RandomGeneration::Instance();
    if (!map.buildingMap || !map.tileMap) {
        error = "no map (no game has started)";
        return std::nullopt;
    }
    if (x < 0 || y < 0 || x >= map.width || y >= map.height) {
        error = "outside the " + std::to_string(map.width) + " x " + std::to_string(map.height) + " map";
        return std::nullopt;
    }
    const engine::Vec2 cell = map.tileMap->CellToWorld({x, y});
    // The free point nearest the middle of the screen's uncovered part: scan rows from the centre out.
    const engine::EventSystem& events = platform().events;
    const engine::Vec2 canvas = platform().scene.CanvasSize();
    constexpr float step = 20.0f;
    // On a 720 x 1280 canvas the rows tried are y = 384, 404, 364, 424 and so on, and within each
    // row x = 360, 380, 340 and so on.
    for (float dy = 0.0f; dy < canvas.y; dy += step)
        for (float sign : {1.0f, -1.0f}) {
            const float py = canvas.y * 0.3f + sign * dy;
            // Skips rather than stops, because the row on the other side of the start may still be
            // on the screen.
            if (py <= 0.0f || py >= canvas.y) continue;
            for (float px = canvas.x * 0.5f, dx = 0.0f; dx < canvas.x * 0.5f; dx += step)
                for (float sx : {1.0f, -1.0f}) {
                    const engine::Vec2 p{px + sx * dx, py};
                    if (p.x <= 0.0f || p.x >= canvas.x || events.IsPointerOverUI(p)) continue;
                    // Subtracting the position leaves the point's offset from the camera. If that
                    // offset is (1, -2) and the cell is at (5, 5), the camera goes to (4, 7).
                    // CamLimit is not applied, as clamping could pull the cell away from the
                    // returned point.
                    mainCam->position = cell - (mainCam->ScreenToWorld(p) - mainCam->position);
                    return p;
                }
        }
    error = "no point of the screen free of the interface";
    return std::nullopt;
}

void InstallMapScenarioHooks(engine::ScenarioHost& host) {
    host.placeCameraOnCell = [](int x, int y, std::string& error) -> std::optional<engine::Vec2> {
        // Checked on each call, so the hooks can be installed before a game exists.
        if (!Game::Exists()) {
            error = "no running game (no game has started)";
            return std::nullopt;
        }
        return CameraHelper::Instance().PlaceCameraOnCell(x, y, error);
    };
    // An empty result covers both no running game and no matching cell, since this hook has no
    // error text.
    host.findFreeCell = [](int kind) -> std::optional<std::pair<int, int>> {
        if (!Game::Exists()) return std::nullopt;
        auto cell = RandomGeneration::Instance().FindFreeCell(kind);
        if (!cell) return std::nullopt;
        return std::pair{cell->x, cell->y};
    };
}

}  // namespace gunworks
