#include "game/ui/CameraHelper.h"

#include <cmath>

#include "engine/format/Format.h"
#include "engine/input/Input.h"
#include "engine/widgets/Label.h"

namespace gunworks {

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

engine::Vec2 CameraHelper::GetWorldPosition(const engine::InputState& input) const {
    engine::Vec2 screen = input.TouchCount() > 0 ? input.Touches()[0].position : input.MousePosition();
    return mainCam ? mainCam->ScreenToWorld(screen) : screen;
}

void CameraHelper::SetCamZoom(float newOrthSize) {
    const float limit = mapWidth < 26 ? 15.0f : zoomMax;
    float h = newOrthSize;
    if (h > limit)
        h = limit;
    else if (h < zoomMin)
        h = zoomMin;
    halfHeight = h;
    halfWidth = h * Aspect();
    if (mainCam) mainCam->halfHeight = h;
}

void CameraHelper::CamLimit() {
    engine::Vec2 p = mainCam ? mainCam->position : engine::Vec2{};
    // The lower limit wins when the view is wider than the box.
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    p.x = clamp(p.x, minBound.x + halfWidth, maxBound.x - halfWidth);
    p.y = clamp(p.y, minBound.y + halfHeight, maxBound.y - halfHeight);
    if (mainCam) mainCam->position = p;
    coordinatesText = engine::FormatFixed(p.x, 1) + "\n" + engine::FormatFixed(p.y, 1);
    if (textCoordinates) textCoordinates->SetText(coordinatesText);
}

void CameraHelper::CamPositionReset() {
    if (mainCam) mainCam->position = {0.0f, 0.0f};
    halfHeight = 10.0f;
    halfWidth = halfHeight * Aspect();
    if (mainCam) mainCam->halfHeight = halfHeight;
}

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
    minBound = {std::fmin(box.min.x, box.max.x), std::fmin(box.min.y, box.max.y)};
    maxBound = {std::fmax(box.min.x, box.max.x), std::fmax(box.min.y, box.max.y)};
}

void CameraHelper::Update(const engine::InputState& input, float frameSeconds, const Context& context) {
    if (context.loading || !context.hasMap || context.newGamePanelShown) return;
    mapWidth = context.mapWidth;
    const int count = input.TouchCount();
    if (count == 0 && isZooming) isZooming = false;
    auto overUI = [&](engine::Vec2 p) { return context.isPointerOverUI && context.isPointerOverUI(p); };

    if (count == 1) {
        if (isZooming) return;
        const engine::Touch& touch = input.Touches()[0];
        if (!overUI(touch.position) && touch.phase == engine::TouchPhase::Moved && mainCam) {
            engine::Vec2 w = GetWorldPosition(input);
            mainCam->position = mainCam->position - (w - prevPos);
            CamLimit();
            if (context.dialogueNum == 0.5f && context.nextDialogueInvoke) context.nextDialogueInvoke(1);
        }
        // After the move, so the touched map point stays under the finger.
        prevPos = GetWorldPosition(input);
    } else if (count == 2) {
        const engine::Touch& a = input.Touches()[0];
        const engine::Touch& b = input.Touches()[1];
        if (overUI(a.position) || overUI(b.position)) return;
        const float d = std::hypot(a.position.x - b.position.x, a.position.y - b.position.y);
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
        prevDistance = 0.0f;
    }
}

}  // namespace gunworks
