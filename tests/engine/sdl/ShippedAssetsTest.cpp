/*
 * Runs over the real art and audio folders and puts each matching file through the code the game
 * uses: pictures are drawn to a small offscreen target and their pixels counted, sounds are
 * loaded, played and stopped. A file added to either folder is covered without touching the tests.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/sdl/MixerAudio.h"
#include "tests/engine/sdl/SdlFixture.h"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

// Every SVG we ship rasterizes with SDL_image to a picture that is not empty: art that uses SVG
// features the rasterizer lacks shows up here, not as an invisible button in the game.
TEST(ShippedAssets, EveryArtFileRasterizes) {
    fs::path dir = fs::path(GUNWORKS_ASSET_DIR) / "art";
    ASSERT_TRUE(fs::is_directory(dir));
    Offscreen screen(96, 96, testing::Fonts());
    Painter& p = screen.painter();
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".svg") continue;
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        // Images are looked up by name without folder or extension, hence the stem.
        Vec2 natural = p.Images().NaturalSize(name);
        EXPECT_GT(natural.x, 0.0f);
        EXPECT_GT(natural.y, 0.0f);
        p.Begin({96, 96}, {0, 0, 0, 1});
        p.DrawImage(name, {0, 0, 96, 96}, Color{});
        p.End();
        EXPECT_FALSE(p.Images().Get(name, 96, 96).placeholder);
        int lit = 0;
        for (int y = 0; y < 96; y += 2)
            for (int x = 0; x < 96; x += 2) {
                Color c = screen.PixelAt(x, y);
                lit += c.r + c.g + c.b > 0.05f;
            }
        EXPECT_GT(lit, 10) << "draws nothing";
        ++checked;
    }
    // An empty folder must fail instead of passing with nothing checked.
    EXPECT_GT(checked, 0);
}

TEST(ShippedAssets, EverySoundClipLoadsAndPlays) {
    fs::path dir = fs::path(GUNWORKS_ASSET_DIR) / "audio";
    ASSERT_TRUE(fs::is_directory(dir));
    MixerAudio audio;
    int cue = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        auto ext = entry.path().extension();
        if (ext != ".wav" && ext != ".ogg") continue;
        SCOPED_TRACE(entry.path().string());
        ASSERT_TRUE(audio.LoadClip(cue, entry.path().string()));
        audio.Play(AudioSource::OneShot, cue, 1.0f, false);
        if (audio.HasDevice()) {
            EXPECT_TRUE(audio.IsPlaying(AudioSource::OneShot));
        }
        // Stopped so that the next clip's playing check cannot be answered by this one.
        audio.Stop(AudioSource::OneShot);
        ++cue;
    }
    EXPECT_GT(cue, 0);
}

}  // namespace
}  // namespace engine::sdl
