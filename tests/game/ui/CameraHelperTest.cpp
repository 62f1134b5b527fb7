/*
 * Tests how CameraHelper moves and zooms a camera: zoom limits, clamping to the map's bounds,
 * reset, dragging and pinching. It runs on a bare camera without the game fixture. Gesture tests
 * imitate frames in a fixed order: BeginFrame, then the touch events, then Update with the elapsed
 * time and a context saying what blocks or accompanies the gesture. The helper remembers the
 * gesture between updates, so leaving out or reordering a frame changes the result.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "game/ui/CameraHelper.h"

namespace gunworks {
namespace {

// The helper points at the camera beside it, so a Cam must stay where it was built: a copy's
// helper would still drive the first camera. The camera is handed over before Start, and the
// bounds are chosen after it.
struct Cam {
    engine::Camera camera;
    CameraHelper helper;
    CameraHelper::Context context;
    Cam(int size = 50) {
        helper.mainCam = &camera;
        helper.Start();
        helper.CameraBound_MapResize(size);
        context.hasMap = true;
        context.mapWidth = size;
    }
};

// Half-height stays at 5 or more. Map size 25 caps it at 15 and size 50 at 20, while 26 already
// lets 16 through.
TEST(CameraHelperTest, ZoomLimits) {
    struct Case {
        int size;
        float asked;
        float result;
    } cases[] = {{25, 16, 15}, {25, 15, 15},  {26, 16, 16}, {50, 25, 20},
                 {75, 20, 20}, {50, 4.9f, 5}, {25, -1, 5},  {50, 7.5f, 7.5f}};
    for (const Case& c : cases) {
        Cam cam(c.size);
        // The context's map size is passed only to Update, which this test does not call, so the
        // helper's own field is set here.
        cam.helper.mapWidth = c.size;
        cam.helper.SetCamZoom(c.asked);
        EXPECT_EQ(cam.helper.halfHeight, c.result) << c.size << " " << c.asked;
        // The width follows the 720 x 1280 screen: half-height 20 gives 11.25.
        EXPECT_FLOAT_EQ(cam.helper.halfWidth, c.result * 720.0f / 1280.0f);
        EXPECT_EQ(cam.camera.halfHeight, c.result);
    }
}

TEST(CameraHelperTest, ClampAtBoundsAndCoordinatesText) {
    Cam cam(25);  // bound -16.5 .. 16.5
    engine::Node root;
    cam.helper.textCoordinates = &root.AddChild("coords").Add<engine::Label>();
    cam.helper.SetCamZoom(5.0f);
    const float hw = cam.helper.halfWidth;
    struct Case {
        engine::Vec2 in;
        engine::Vec2 out;
    } cases[] = {{{0, 0}, {0, 0}},
                 {{100, 100}, {16.5f - hw, 11.5f}},
                 {{-100, -100}, {-16.5f + hw, -11.5f}},
                 {{3.25f, -2.04f}, {3.25f, -2.04f}}};
    for (const Case& c : cases) {
        cam.camera.position = c.in;
        cam.helper.CamLimit();
        EXPECT_EQ(cam.camera.position, c.out);
    }
    // Shows the last case. The tie 3.25 rounds away from zero to 3.3, where plain printf
    // formatting commonly gives 3.2.
    EXPECT_EQ(cam.helper.textCoordinates->Text(), "3.3\n-2.0");
    // A view larger than the box: below the lower limit takes it, otherwise above the upper one does.
    cam.helper.minBound = {-2, -2};
    cam.helper.maxBound = {2, 2};
    cam.camera.position = {-50, 0};
    cam.helper.CamLimit();
    // The limits have crossed: in y the lower is -2 + 5 = 3 and the upper 2 - 5 = -3. From 0 the
    // lower one wins and the upper must not be applied after it, or the result would be -3.
    // std::clamp is no substitute, as it requires ordered limits.
    EXPECT_EQ(cam.camera.position, (engine::Vec2{-2 + hw, 3}));
    cam.camera.position = {50, 50};
    cam.helper.CamLimit();
    EXPECT_EQ(cam.camera.position, (engine::Vec2{2 - hw, -3}));
}

TEST(CameraHelperTest, ResetAndBounds) {
    Cam cam(75);
    EXPECT_EQ(cam.helper.currentBound, cam.helper.bound[2]);
    // Half the map plus a margin of 4: 37.5 + 4 = 41.5.
    EXPECT_EQ(cam.helper.minBound, (engine::Vec2{-41.5f, -41.5f}));
    cam.helper.CameraBound_MapResize(30);
    EXPECT_EQ(cam.helper.currentBound, cam.helper.bound[0]);
    cam.camera.position = {9, 9};
    cam.helper.SetCamZoom(17);
    cam.helper.CamPositionReset();
    EXPECT_EQ(cam.camera.position, (engine::Vec2{0, 0}));
    EXPECT_EQ(cam.helper.halfHeight, 10.0f);
}

TEST(CameraHelperTest, DragMovesTheMapWithTheFinger) {
    Cam cam(75);
    engine::InputState input;
    input.BeginFrame();
    input.TouchDown(1, {360, 640});
    cam.helper.Update(input, 0.016f, cam.context);
    const engine::Vec2 grabbed = cam.camera.ScreenToWorld({360, 640});
    input.BeginFrame();
    input.TouchMove(1, {300, 700});
    int advanced = 0;
    cam.context.dialogueNum = 0.5f;
    cam.context.nextDialogueInvoke = [&](int n) { advanced = n; };
    cam.helper.Update(input, 0.016f, cam.context);
    // The grabbed map point is under the finger again.
    const engine::Vec2 now = cam.camera.ScreenToWorld({300, 700});
    EXPECT_NEAR(now.x, grabbed.x, 1e-4f);
    EXPECT_NEAR(now.y, grabbed.y, 1e-4f);
    // A drag during dialogue 0.5 also moves the dialogue on, passing 1 to the callback.
    EXPECT_EQ(advanced, 1);

    // Over the interface, loading, or with the panel open, nothing moves.
    for (int variant = 0; variant < 3; ++variant) {
        // A fresh copy each time, so only one blocker is set per variant.
        CameraHelper::Context ctx = cam.context;
        if (variant == 0) ctx.isPointerOverUI = [](engine::Vec2) { return true; };
        if (variant == 1) ctx.loading = true;
        if (variant == 2) ctx.newGamePanelShown = true;
        const engine::Vec2 before = cam.camera.position;
        input.BeginFrame();
        input.TouchMove(1, {200, 500});
        cam.helper.Update(input, 0.016f, ctx);
        EXPECT_EQ(cam.camera.position, before) << variant;
    }
}

// The interface is the band above y = 200. A drag belongs to where it began: from the band onto the
// map it never pans; one the camera did not see begin (the new-game page was open) is judged where it
// is first seen.
TEST(CameraHelperTest, ADragThatBeginsOnTheInterfaceNeverPans) {
    struct Case {
        engine::Vec2 from;
        bool seenBeginning;
        bool pans;
    } cases[] = {{{360, 100}, true, false}, {{360, 400}, true, true}, {{360, 150}, false, true}};
    for (const Case& c : cases) {
        Cam cam(75);
        cam.context.isPointerOverUI = [](engine::Vec2 p) { return p.y < 200.0f; };
        engine::InputState input;
        input.BeginFrame();
        input.TouchDown(engine::InputState::kMouseTouchId, c.from);
        CameraHelper::Context first = cam.context;
        // The open page hides the first touch from the camera.
        first.newGamePanelShown = !c.seenBeginning;
        cam.helper.Update(input, 0.016f, first);
        for (int step = 1; step <= 8; ++step) {
            input.BeginFrame();
            // From y = 100 the finger leaves the band on the second step, at 220. From 150 the
            // first position the camera sees is 210, already on the map, so that drag pans.
            input.TouchMove(engine::InputState::kMouseTouchId, c.from + engine::Vec2{0, 60.0f * step});
            cam.helper.Update(input, 0.016f, cam.context);
        }
        EXPECT_EQ(cam.camera.position != engine::Vec2{}, c.pans) << c.from.y << " " << c.seenBeginning;
    }
}

TEST(CameraHelperTest, PinchZoomsUntilTheLimitAndBlocksPanning) {
    Cam cam(50);
    engine::InputState input;
    input.BeginFrame();
    input.TouchDown(1, {300, 600});
    input.TouchDown(2, {400, 600});
    cam.helper.Update(input, 0.1f, cam.context);
    EXPECT_EQ(cam.helper.prevDistance, 100.0f);
    EXPECT_EQ(cam.helper.halfHeight, 10.0f);
    input.BeginFrame();
    input.TouchMove(2, {500, 600});
    // Held apart, the zoom keeps running at 12 per second until half-height 5.
    cam.helper.Update(input, 0.1f, cam.context);
    // Spreading the fingers zooms in: 10 - 12 * 0.1 = 8.8.
    EXPECT_FLOAT_EQ(cam.helper.halfHeight, 8.8f);
    // The fingers rest, yet each frame takes off another 1.2, so the limit is reached on the
    // fourth and holds after that.
    for (int i = 0; i < 10; ++i) {
        input.BeginFrame();
        cam.helper.Update(input, 0.1f, cam.context);
    }
    EXPECT_EQ(cam.helper.halfHeight, 5.0f);
    EXPECT_TRUE(cam.helper.isZooming);
    // Lift one finger and drag: no pan until both have been lifted.
    input.BeginFrame();
    // The remaining finger must not turn into a drag, or the map would jump at the end of a pinch.
    input.TouchUp(2, {500, 600});
    cam.helper.Update(input, 0.1f, cam.context);
    input.BeginFrame();
    const engine::Vec2 before = cam.camera.position;
    input.TouchMove(1, {100, 100});
    cam.helper.Update(input, 0.1f, cam.context);
    EXPECT_EQ(cam.camera.position, before);
    input.BeginFrame();
    input.TouchUp(1, {100, 100});
    cam.helper.Update(input, 0.1f, cam.context);
    input.BeginFrame();
    // A frame without touches ends the pinch and clears the stored distance, so the next one
    // starts from its own.
    cam.helper.Update(input, 0.1f, cam.context);
    EXPECT_FALSE(cam.helper.isZooming);
    EXPECT_EQ(cam.helper.prevDistance, 0.0f);
}

}  // namespace
}  // namespace gunworks
