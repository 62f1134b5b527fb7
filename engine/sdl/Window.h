#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {
class Widget;
}

namespace engine::sdl {

// What happened to the application during a poll. The flags hold for one poll; the handlers, when
// set, run as the events arrive (the game saves on focus loss and on quit).
struct AppEvents {
    bool quit = false;
    bool focusLost = false;
    bool focusGained = false;
    bool resized = false;
    // The window's picture was lost (uncovered, or the renderer's textures reset): draw it again.
    bool exposed = false;
    std::function<void()> onQuit, onFocusLost, onFocusGained;
    void ClearFlags() { quit = focusLost = focusGained = resized = exposed = false; }
};

struct WindowOptions {
    std::string title = "Gunworks";
    // Wanted size in window points; shrunk, keeping the aspect, to fit the desktop.
    int width = 720;
    int height = 1280;
    bool vsync = true;
    Vec2 referenceCanvas{720.0f, 1280.0f};
};

// The game's window: a portrait, resizable, high-DPI window with an accelerated renderer (software
// when none is available), the renderer that draws the scene into it, and the translation of SDL's
// events into the engine's input model.
class Window {
  public:
    // nullptr when there is no display; `error` then holds a one-line reason for the caller to print.
    static std::unique_ptr<Window> Open(const WindowOptions& options,
                                        std::shared_ptr<const FontLibrary> fonts, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& renderer() { return *renderer_; }
    SDL_Window* Sdl() const { return window_; }
    // Output size in pixels (larger than the window's points on a high-DPI screen).
    int PixelWidth() const;
    int PixelHeight() const;

    // The canvas for an output of this size: the reference canvas scaled to fit, extended along the
    // longer side, so a taller or wider window shows more along the anchors instead of stretching.
    static Vec2 CanvasFor(int pixelW, int pixelH, Vec2 reference = {720.0f, 1280.0f});
    // Sets the scene's canvas for the window's current size. Call after a resize (and at start). The
    // window then maps points through the scene's canvas, whatever interface scale it is given later.
    void FitCanvas(Scene& scene) const;

    // Starts a frame of input (input.BeginFrame) and feeds it every pending event. With waitMs > 0 and
    // nothing pending, sleeps up to that long for an event first: an idle screen is not redrawn for
    // nothing. Returns whether any event arrived.
    bool PollEvents(InputState& input, AppEvents& app, int waitMs = 0);
    // Feeds one SDL event (PollEvents calls it; tests push synthetic ones).
    void HandleEvent(const SDL_Event& event, InputState& input, AppEvents& app);

    // Keeps SDL's text input (and so a phone's on-screen keyboard) on exactly while a text input has
    // the focus. Call each frame with the event system's selected widget.
    void SyncTextInput(const Widget* selected);
    bool TextInputActive() const { return textInput_; }

    // Frames a second of the display the window is on; 60 when the display does not say.
    int RefreshRate() const;

    // Draws and shows a frame.
    void Draw(const Scene& scene, const World* world = nullptr, const Camera* camera = nullptr);
    void Present();

    // Window points to canvas coordinates, for the scene's current canvas.
    Vec2 ToCanvas(float windowX, float windowY) const;

  private:
    Window() = default;
    Vec2 FingerToCanvas(float nx, float ny) const;
    Vec2 Canvas() const;
    int FingerId(int64_t sdlFinger, bool allocate);
    void StepWheelPinch(InputState& input);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    WindowOptions options_;
    Vec2 canvas_{720.0f, 1280.0f};
    const Scene* scene_ = nullptr;
    bool textInput_ = false;
    std::map<int64_t, int> fingers_;
    int nextFinger_ = 0;
    // Ctrl + left drag pinches about where it began.
    bool dragPinch_ = false;
    Vec2 dragPinchStart_{};
    // The wheel pinches about the mouse; it lifts the fingers a moment after the wheel stops.
    bool wheelPinch_ = false;
    float wheelDistance_ = 0.0f;
    float wheelPending_ = 1.0f;
    Vec2 wheelCenter_{};
    uint32_t wheelLast_ = 0;
};

}  // namespace engine::sdl
