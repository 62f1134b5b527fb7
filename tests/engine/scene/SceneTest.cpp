#include <gtest/gtest.h>

#include <string>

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

// A stretched axis held to its largest size sits in its span where the pivot says: the middle by
// default, an end when the pivot is at that end; under the limit it fills its span less the insets.
TEST(Scene, MaxSizeKeepsAStretchedAxisAtItsPivot) {
    Scene scene;
    struct Case {
        float pivotX, span, wantX, wantW;
    };
    const Case cases[] = {
        {0.5f, 720, 240, 240}, {0.0f, 720, 20, 240}, {1.0f, 720, 460, 240}, {0.0f, 200, 20, 160}};
    int row = 0;
    for (const Case& c : cases) {
        scene.SetCanvasSize({c.span, 400});
        Node& n = scene.Root().AddChild("Row" + std::to_string(row++));
        n.rect.anchorMin = {0, 0};
        n.rect.anchorMax = {1, 0};
        n.rect.pivot = {c.pivotX, 0};
        n.rect.offsetMin = n.rect.offsetMax = {-20, 0};
        n.rect.size = {0, 50};
        n.rect.maxSize = {240, 0};
        const Rect r = n.ScreenRect();
        EXPECT_EQ(r.x, c.wantX) << "pivot " << c.pivotX << " span " << c.span;
        EXPECT_EQ(r.w, c.wantW) << "pivot " << c.pivotX << " span " << c.span;
    }
}

// A picture capped at 600 x 300 narrows with the canvas and keeps its 2:1 shape, its top where the
// layout puts it.
TEST(Scene, AspectMakesAFixedHeightFollowAStretchedWidth) {
    Scene scene;
    for (auto [canvas, wantW] : {std::pair{720.0f, 600.0f}, {480.0f, 448.0f}}) {
        scene.SetCanvasSize({canvas, 853});
        Node& n = scene.Root().AddChild("Mark" + std::to_string(static_cast<int>(canvas)));
        n.rect.anchorMin = {0, 0};
        n.rect.anchorMax = {1, 0};
        n.rect.pivot = {0.5f, 0};
        n.rect.offsetMin = n.rect.offsetMax = {-16, 0};
        n.rect.anchoredPosition = {0, 100};
        n.rect.size = {0, 300};
        n.rect.maxSize = {600, 0};
        n.rect.aspect = 2.0f;
        const Rect r = n.ScreenRect();
        EXPECT_EQ(r.w, wantW) << canvas;
        EXPECT_EQ(r.h, wantW / 2) << canvas;
        EXPECT_EQ(r.y, 100) << canvas;
    }
}
