/*
 * Checks that destroying a node takes effect in two stages and that anchored rects resolve against
 * the parent's rect.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

using namespace engine;

TEST(Scene, DestroyedNodeReadsInactiveUntilFrameEnds) {
    Scene scene;
    Node& panel = scene.Root().AddChild("Panel");
    Node& child = panel.AddChild("Child");
    Node& grandChild = child.AddChild("Grand");
    scene.Destroy(grandChild);
    // The grandchild is already marked, so EndFrame meets a destroyed node inside another
    // destroyed one.
    scene.Destroy(child);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(panel.ChildCount(), 1u);
    scene.EndFrame();
    EXPECT_EQ(panel.ChildCount(), 0u);
    EXPECT_EQ(scene.Find("/Panel/Child"), nullptr);
}

TEST(Scene, AnchoredRectsFollowParent) {
    Scene scene;
    Node& full = scene.Root().AddChild("Full");
    full.rect.anchorMin = {0, 0};
    full.rect.anchorMax = {1, 1};
    Node& box = full.AddChild("Box");
    box.rect.anchorMin = box.rect.anchorMax = {1, 0};
    box.rect.pivot = {1, 0};
    box.rect.size = {100, 50};
    box.rect.anchoredPosition = {-10, 20};
    EXPECT_EQ(full.ScreenRect(), (Rect{0, 0, 720, 1280}));
    // The anchor is the parent's right edge, x 720; the offset of -10 gives 710, and pivot 1 puts
    // the box's right edge there: 710 - 100 = 610.
    EXPECT_EQ(box.ScreenRect(), (Rect{610, 20, 100, 50}));
}
