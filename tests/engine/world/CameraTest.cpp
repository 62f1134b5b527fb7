/*
 * Checks that screen pixels and world units convert both ways through a camera whose half height
 * is set and whose half width follows the screen's shape. One test sends the corners and centre to
 * the world and back; the other covers a landscape screen and an empty one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/world/Camera.h"

using namespace engine;

TEST(Camera, ScreenCornersAndCentre) {
    Camera cam;
    cam.position = {3.0f, -2.0f};
    cam.halfHeight = 10.0f;
    cam.screenSize = {720.0f, 1280.0f};
    // Half width is 10 * 720 / 1280 = 5.625, so the view spans x -2.625 to 8.625.
    const float hw = 10.0f * 720.0f / 1280.0f;
    struct Case {
        Vec2 screen;
        Vec2 world;
    };
    // Screen y grows down, world y up: the top-left pixel corner is the world's upper-left.
    const Case cases[] = {
        {{0.0f, 0.0f}, {3.0f - hw, 8.0f}},      {{720.0f, 0.0f}, {3.0f + hw, 8.0f}},
        {{0.0f, 1280.0f}, {3.0f - hw, -12.0f}}, {{720.0f, 1280.0f}, {3.0f + hw, -12.0f}},
        {{360.0f, 640.0f}, {3.0f, -2.0f}},
    };
    for (const Case& c : cases) {
        Vec2 w = cam.ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        Vec2 back = cam.WorldToScreen(w);
        // Looser than the world check: one unit is 64 pixels, so rounding errors grow on the way
        // back.
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
    }
    WorldRect r = cam.VisibleRect();
    EXPECT_NEAR(r.min.x, 3.0f - hw, 1e-5f);
    EXPECT_NEAR(r.max.y, 8.0f, 1e-5f);
    // 1280 pixels over 2 * 10 units of height.
    EXPECT_FLOAT_EQ(cam.PixelsPerUnit(), 64.0f);
}

TEST(Camera, ZoomKeepsCentreAndEmptyScreenIsSafe) {
    Camera cam;
    cam.halfHeight = 5.0f;
    cam.screenSize = {1000.0f, 500.0f};  // landscape: wider than high
    EXPECT_FLOAT_EQ(cam.HalfWidth(), 10.0f);
    EXPECT_EQ(cam.ScreenToWorld({500.0f, 250.0f}), (Vec2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(cam.ScreenToWorld({1000.0f, 0.0f}).x, 10.0f);
    cam.screenSize = {0.0f, 0.0f};  // a minimized window: no division by zero
    EXPECT_EQ(cam.ScreenToWorld({10.0f, 10.0f}), cam.position);
    // Only finiteness is required here, not a particular point.
    Vec2 s = cam.WorldToScreen({1.0f, 1.0f});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}
