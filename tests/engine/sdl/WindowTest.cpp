#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/sdl/Window.h"
#include "engine/widgets/Widgets.h"
#include "tests/engine/sdl/SdlFixture.h"

namespace engine::sdl {
namespace {

TEST(Window, CanvasExtendsAlongTheLongerSide) {
    struct Case {
        int w, h;
        Vec2 canvas;
    } cases[] = {
        {720, 1280, {720, 1280}}, {450, 800, {720, 1280}},    {1440, 2560, {720, 1280}},
        {720, 1600, {720, 1600}}, {1080, 1280, {1080, 1280}}, {0, 0, {720, 1280}},
    };
    for (Case c : cases) EXPECT_EQ(Window::CanvasFor(c.w, c.h), c.canvas) << c.w << "x" << c.h;
}

// The dummy video driver gives a real window and renderer with no display.
struct WindowFixture : ::testing::Test {
    std::string error;
    std::unique_ptr<Window> window;
    InputState input;
    AppEvents app;
    Scene scene;
    void SetUp() override {
        // Inhibiting the screensaver goes through D-Bus, whose client library keeps allocations
        // past exit that the leak checker would blame on us.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // No display needed: the dummy driver, unless the run asks for a real one.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        window = Window::Open({}, testing::Fonts(), &error);
        ASSERT_TRUE(window) << error;
        window->FitCanvas(scene);
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        window->HandleEvent(e, input, app);
    }
    SDL_Event Mouse(Uint32 type, Vec2 canvas) {
        // Canvas to window points: the inverse of the window's own mapping.
        int ww, wh;
        SDL_GetWindowSize(window->Sdl(), &ww, &wh);
        float s = std::min(ww / scene.CanvasSize().x, wh / scene.CanvasSize().y);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(canvas.x * s);
            e.motion.y = static_cast<int>(canvas.y * s);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(canvas.x * s);
            e.button.y = static_cast<int>(canvas.y * s);
        }
        return e;
    }
};

TEST_F(WindowFixture, OpensPortraitAndFitsTheCanvas) {
    EXPECT_GT(window->PixelHeight(), window->PixelWidth());
    Vec2 c = scene.CanvasSize();
    // Fitted to the desktop, the window keeps the portrait shape to the pixel.
    EXPECT_NEAR(c.x / c.y, 720.0f / 1280.0f, 0.003f);
    EXPECT_GE(c.x, 720.0f);
    EXPECT_GE(c.y, 1280.0f);
    EXPECT_STREQ(SDL_GetWindowTitle(window->Sdl()), "Gunworks");
}

TEST_F(WindowFixture, MouseIsOneFingerAndKeysReachTheInput) {
    input.BeginFrame();
    Push(Mouse(SDL_MOUSEBUTTONDOWN, {360, 640}));
    ASSERT_EQ(input.TouchCount(), 1);
    const Touch* t = input.FindTouch(InputState::kMouseTouchId);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->phase, TouchPhase::Began);
    EXPECT_NEAR(t->position.x, 360, 3);
    EXPECT_NEAR(t->position.y, 640, 3);
    input.BeginFrame();
    Push(Mouse(SDL_MOUSEMOTION, {400, 700}));
    EXPECT_EQ(input.FindTouch(InputState::kMouseTouchId)->phase, TouchPhase::Moved);
    Push(Mouse(SDL_MOUSEBUTTONUP, {400, 700}));
    EXPECT_EQ(input.FindTouch(InputState::kMouseTouchId)->phase, TouchPhase::Ended);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    Push(key);
    EXPECT_TRUE(input.BackHeld());
    key.type = SDL_KEYUP;
    Push(key);
    // A press shorter than a frame still counts as held for the frame it fell in.
    EXPECT_TRUE(input.BackHeld());
    EXPECT_TRUE(input.BackPressed());
    input.BeginFrame();
    EXPECT_FALSE(input.BackHeld());
    EXPECT_FALSE(input.BackPressed());
    // Held across frames it went down once; the key's repeats are no new presses.
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    input.BeginFrame();
    key.key.repeat = 1;
    Push(key);
    EXPECT_TRUE(input.BackHeld());
    EXPECT_FALSE(input.BackPressed());
    key.type = SDL_KEYUP;
    key.key.repeat = 0;
    Push(key);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    bool hooked = false;
    app.onQuit = [&] { hooked = true; };
    Push(quit);
    EXPECT_TRUE(app.quit);
    EXPECT_TRUE(hooked);
}

// Escape, a phone's back key, and Backspace while no text field has the focus are the back key;
// in a field Backspace deletes.
TEST_F(WindowFixture, BackKeysAndBackspaceInAField) {
    Node& node = scene.Root().AddChild("Name");
    node.AddChild("Text").Add<Label>();
    auto& field = node.Add<TextInput>();
    struct Case {
        SDL_Keycode key;
        bool inField;
        bool back;
        int backspaces;
    } cases[] = {
        {SDLK_ESCAPE, false, true, 0},    {SDLK_AC_BACK, false, true, 0}, {SDLK_BACKSPACE, false, true, 0},
        {SDLK_BACKSPACE, true, false, 1}, {SDLK_ESCAPE, true, true, 0},   {SDLK_a, false, false, 0},
    };
    for (const Case& c : cases) {
        window->SyncTextInput(c.inField ? &field : nullptr);
        input.BeginFrame();
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = c.key;
        Push(key);
        EXPECT_EQ(input.BackHeld(), c.back) << SDL_GetKeyName(c.key) << " in field " << c.inField;
        EXPECT_EQ(input.Backspaces(), c.backspaces) << SDL_GetKeyName(c.key) << " in field " << c.inField;
        key.type = SDL_KEYUP;
        Push(key);
        // A press shorter than a frame still counts in the frame it came in; it is gone in the next.
        EXPECT_EQ(input.BackHeld(), c.back) << SDL_GetKeyName(c.key);
        input.BeginFrame();
        EXPECT_FALSE(input.BackHeld()) << SDL_GetKeyName(c.key);
    }
    window->SyncTextInput(nullptr);
}

// A window that is uncovered asks for a redraw, and frames are paced at the display's rate (60 when
// the display gives none, as the dummy driver does).
TEST_F(WindowFixture, ExposureAsksForARedrawAndTheDisplayGivesTheFrameRate) {
    EXPECT_GE(window->RefreshRate(), 24);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    Push(e);
    EXPECT_TRUE(app.exposed);
    app.ClearFlags();
    e.type = SDL_RENDER_TARGETS_RESET;
    Push(e);
    EXPECT_TRUE(app.exposed);
}

TEST_F(WindowFixture, FingersGetSmallIdsAndPhases) {
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    };
    input.BeginFrame();
    finger(SDL_FINGERDOWN, 123456789, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.75f);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_TRUE(input.FindTouch(0) && input.FindTouch(1));
    EXPECT_NEAR(input.FindTouch(1)->position.x, scene.CanvasSize().x * 0.25f, 3);
    input.BeginFrame();
    finger(SDL_FINGERUP, 123456789, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f);  // never went down: ignored
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
    input.BeginFrame();
    finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);  // the freed id is reused
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
}

TEST_F(WindowFixture, WheelPinchesAboutTheMouse) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2.0f;
    input.BeginFrame();
    Push(wheel);
    ASSERT_TRUE(input.Pinching());
    const Touch* a = input.FindTouch(InputState::kPinchTouchA);
    const Touch* b = input.FindTouch(InputState::kPinchTouchB);
    ASSERT_TRUE(a && b);
    float before = std::abs(a->position.x - b->position.x) + std::abs(a->position.y - b->position.y);
    window->PollEvents(input, app);  // next frame: the fingers spread
    a = input.FindTouch(InputState::kPinchTouchA);
    b = input.FindTouch(InputState::kPinchTouchB);
    ASSERT_TRUE(a && b);
    float after = std::abs(a->position.x - b->position.x) + std::abs(a->position.y - b->position.y);
    EXPECT_GT(after, before * 1.2f);
    SDL_Delay(260);
    window->PollEvents(input, app);
    EXPECT_FALSE(input.Pinching());
}

TEST_F(WindowFixture, TextGoesToAFocusedInputOnly) {
    Node& node = scene.Root().AddChild("Name");
    node.AddChild("Text").Add<Label>();
    auto& field = node.Add<TextInput>();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "한글");
    input.BeginFrame();
    window->SyncTextInput(nullptr);
    Push(text);
    EXPECT_EQ(input.TypedText(), "");
    window->SyncTextInput(&field);
    EXPECT_TRUE(window->TextInputActive());
    Push(text);
    EXPECT_EQ(input.TypedText(), "한글");
    window->SyncTextInput(nullptr);
    EXPECT_FALSE(window->TextInputActive());
}

TEST_F(WindowFixture, DrawsAndSavesAScreenshot) {
    Node& n = scene.Root().AddChild("Fill");
    n.rect.anchorMin = {0, 0};
    n.rect.anchorMax = {1, 1};
    n.Add<Image>("", Color{1, 0, 0, 1});
    window->Draw(scene);
    testing::TempArt dir;
    std::string err;
    EXPECT_TRUE(SavePng(window->renderer().painter().Sdl(), dir.Dir() + "/shot.png", &err)) << err;
    EXPECT_FALSE(SavePng(window->renderer().painter().Sdl(), "/nonexistent/dir/shot.png", &err));
    EXPECT_NE(err.find("/nonexistent/dir/shot.png"), std::string::npos) << err;
    window->Present();
}

}  // namespace
}  // namespace engine::sdl
