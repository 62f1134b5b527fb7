#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/Node.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Main.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/CutScene_CloudMove.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

class CutSceneCloudsTest : public GameFixture {
  protected:
    // The clouds of the scene, as the layout has them.
    std::vector<engine::Node*> Clouds(const engine::Node& scene) {
        std::vector<engine::Node*> out;
        std::vector<const engine::Node*> todo{&scene};
        while (!todo.empty()) {
            const engine::Node* n = todo.back();
            todo.pop_back();
            for (auto& c : n->Children()) {
                if (c->Get<CutScene_CloudMove>()) out.push_back(c.get());
                todo.push_back(c.get());
            }
        }
        return out;
    }
};

// A cloud starting at x = 20 drifts 20 units a second of real time, with the game paused and the
// clock stopped, and is back at (20, 0) once it reaches -660.8: after about 34 s.
TEST_F(CutSceneCloudsTest, ACloudWrapsAfterAbout34SecondsWhateverThePause) {
    FinishLoading();
    JournalHelper& journal = JournalHelper::Instance();
    ASSERT_EQ(Clouds(*journal.cutScenes[0]).size(), 2u);
    ASSERT_EQ(Clouds(*journal.cutScenes[1]).size(), 1u);
    engine::Node* cloud = journal.cutScenes[0]->Find("Clouds/High/Strip");
    ASSERT_NE(cloud, nullptr);
    ASSERT_NE(cloud->Get<CutScene_CloudMove>(), nullptr);
    EXPECT_FLOAT_EQ(cloud->rect.anchoredPosition.x, 20.0f);

    journal.FirstEventCutScene_Show();
    Main::Instance().pause = true;
    ASSERT_TRUE(ButtonHelper::Instance().EventCutSceneCanvas->ActiveInHierarchy());
    RunSeconds(10.0f);
    EXPECT_NEAR(cloud->rect.anchoredPosition.x, 20.0f - 200.0f, 0.5f);
    RunSeconds(23.9f);
    const float before = cloud->rect.anchoredPosition.x;
    EXPECT_LT(before, -650.0f);
    EXPECT_GT(before, CutScene_CloudMove::kWrapX);
    RunSeconds(0.3f);
    EXPECT_GT(cloud->rect.anchoredPosition.x, 10.0f);
    EXPECT_LE(cloud->rect.anchoredPosition.x, 20.0f);
    EXPECT_FLOAT_EQ(cloud->rect.anchoredPosition.y, 0.0f);

    // A hidden scene's clouds stand still.
    engine::Node* ending = Clouds(*journal.cutScenes[1])[0];
    const float endingX = ending->rect.anchoredPosition.x;
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(ending->rect.anchoredPosition.x, endingX);
}

// On the widest canvas the interface size gives (a wide window at 90 %), every strip still reaches
// past the right edge when it is furthest left, and its jump back is a whole number of repeats of
// its art (the cloud art is 3404 units wide and repeats every fifth of that), so the wrap is not seen.
TEST(CutSceneClouds, EveryStripCoversTheWidestCanvasAndJumpsByWholeRepeats) {
    HeadlessGame g;
    g.settings.SetInt("uiScale", 90);
    g.scene.SetCanvasSize({2276.0f, 1280.0f});
    g.Boot();
    g.RunSeconds(1.1f);
    JournalHelper& journal = JournalHelper::Instance();
    const engine::Vec2 canvas = g.scene.CanvasSize();
    ASSERT_GT(canvas.x, 2500.0f);
    constexpr float kArtWidth = 3404.0f, kArtRepeat = kArtWidth / 5.0f;
    for (engine::Node* scene : journal.cutScenes) {
        for (const char* path : {"Clouds/High/Strip", "Clouds/Low/Strip", "Backdrop/Clouds/High/Strip"}) {
            engine::Node* strip = scene->Find(path);
            if (!strip) continue;
            const float repeats = (CutScene_CloudMove::kStartX - CutScene_CloudMove::kWrapX) /
                                  (kArtRepeat * strip->rect.size.x / kArtWidth);
            EXPECT_NEAR(repeats, std::round(repeats), 0.01f) << strip->Path();
            strip->rect.anchoredPosition.x = CutScene_CloudMove::kWrapX + 0.01f;
            const engine::Rect r = strip->ScreenRect();
            EXPECT_GE(r.x + r.w, canvas.x) << strip->Path();
        }
    }
}

}  // namespace
}  // namespace gunworks::testing
