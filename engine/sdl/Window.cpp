#include "engine/sdl/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/widgets/TextInput.h"

namespace engine::sdl {

namespace {
// Both mouse pinches begin at this distance in canvas units. One wheel notch up takes it from 200
// to 230.
constexpr float kPinchStartDistance = 200.0f;
constexpr float kWheelStep = 1.15f;         // distance factor per wheel notch
constexpr uint32_t kWheelPinchEndMs = 200;  // the fingers lift this long after the last notch
}  // namespace

// Each failure path undoes by hand what was set up so far and returns null, with the reason in
// `error` if the caller gave one. The order is video subsystem, window, SDL renderer, then our
// Renderer, which needs the one before it.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::shared_ptr<const FontLibrary> fonts,
                                     std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("no display available (") + SDL_GetError() + ")");
    // With no display SDL falls back to drivers that show nothing; take them only when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A "dummy" driver is accepted when the hint names "dummy" and refused when the hint is unset
    // or names another driver.
    if ((driver == "offscreen" || driver == "dummy") && !(wanted && driver == wanted)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail("no display available (only SDL's " + driver + " video driver, which shows nothing)");
    }
    // Touches come as touches only; the mouse is our one-finger stand-in, not SDL's.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // On Android the back button then arrives as the SDLK_AC_BACK key, which HandleEvent treats
    // like Escape.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    std::unique_ptr<Window> w(new Window());
    w->options_ = options;
    w->canvas_ = options.referenceCanvas;
    int width = std::max(options.width, 64), height = std::max(options.height, 64);
    SDL_Rect usable;
    // Shrinks both sides by one factor, which keeps the proportions, and never enlarges. A 1920 by
    // 1080 request on a usable area of 1366 by 768 gets min(1, 0.676, 0.64) = 0.64 and opens at
    // 1228 by 691. If the bounds cannot be read, the requested size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the title bar and borders.
        float fit = std::min({1.0f, usable.w * 0.95f / width, usable.h * 0.9f / height});
        width = static_cast<int>(width * fit);
        height = static_cast<int>(height * fit);
    }
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        std::string why = std::string("cannot open a window (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(why);
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, flags);
    // Without an accelerated renderer the window still works in software, though vsync is not
    // requested there.
    if (!w->sdlRenderer_) w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->sdlRenderer_) {
        std::string why = std::string("cannot draw in the window (") + SDL_GetError() + ")";
        SDL_DestroyWindow(w->window_);
        // With window_ null the destructor returns at once, so the window and the subsystems are
        // not released twice.
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(why);
    }
    // SDL reads this hint when a texture is created, so it has to be set before the caches make
    // their first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    w->renderer_ = std::make_unique<Renderer>(w->sdlRenderer_, std::move(fonts));
    // Desktop SDL starts with text input on; it belongs to a focused text field only.
    SDL_StopTextInput();
    return w;
}

// The reverse of Open. renderer_ goes first because its caches destroy their textures, and
// SDL_DestroyRenderer would already have freed those.
Window::~Window() {
    if (!window_) return;
    if (textInput_) SDL_StopTextInput();
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last subsystem gone: let SDL release its global state (hints, driver data) as well.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Output pixels, which can outnumber the window's points on a high-density display. Mouse
// positions come in points, so the two must not be mixed.
int Window::PixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return w;
}

int Window::PixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return h;
}

// SDL reports a rate of 0 when it does not know it; that and a failed query both give 60.
int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

// Keeps the whole reference visible and extends the canvas along the side with room to spare. For
// a reference of 800 by 600 and 1600 by 900 pixels the scale is min(2, 1.5) = 1.5, which gives
// 1067 by 600. A size of zero or less on either side returns the reference itself.
Vec2 Window::CanvasFor(int pixelW, int pixelH, Vec2 reference) {
    if (pixelW <= 0 || pixelH <= 0 || reference.x <= 0.0f || reference.y <= 0.0f) return reference;
    float scale = std::min(pixelW / reference.x, pixelH / reference.y);
    // Rounded to whole canvas pixels; never below the reference along either side.
    return {std::max(reference.x, std::round(pixelW / scale)),
            std::max(reference.y, std::round(pixelH / scale))};
}

void Window::FitCanvas(Scene& scene) const {
    Vec2 c = CanvasFor(PixelWidth(), PixelHeight(), options_.referenceCanvas);
    auto* self = const_cast<Window*>(this);
    self->canvas_ = c;
    self->scene_ = &scene;
    scene.SetCanvasSize(c);
}

// The scene's canvas, which the interface scale may have made smaller than the fitted one since.
Vec2 Window::Canvas() const {
    return scene_ ? scene_->CanvasSize() : canvas_;
}

Vec2 Window::ToCanvas(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    int pw = PixelWidth(), ph = PixelHeight();
    float px = windowX * pw / std::max(ww, 1), py = windowY * ph / std::max(wh, 1);
    const Vec2 canvas = Canvas();
    float scale = std::min(pw / canvas.x, ph / canvas.y);
    if (!(scale > 0.0f)) scale = 1.0f;
    return {(px - (pw - canvas.x * scale) * 0.5f) / scale, (py - (ph - canvas.y * scale) * 0.5f) / scale};
}

// SDL gives touch positions as fractions from 0 to 1 of the window, so they are turned into points
// first.
Vec2 Window::FingerToCanvas(float nx, float ny) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ToCanvas(nx * ww, ny * wh);
}

// Only a finger going down allocates an id. A move or lift of an unknown finger gets -100, and the
// callers ignore negative results.
int Window::FingerId(int64_t sdlFinger, bool allocate) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -100;
    // Small ids from 0 up, reused once their finger lifts; negative ids are the mouse and the pinch.
    int id = 0;
    // Tries ids upwards until no finger holds one. With 0 and 2 in use, the new finger gets 1; the
    // break leaves before the loop's increment, so id is still the free one.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, used] : fingers_) taken |= used == id;
        if (!taken) break;
    }
    fingers_[sdlFinger] = id;
    return id;
}

// Returns whether an SDL event was handled; a wheel pinch step alone does not count.
bool Window::PollEvents(InputState& input, AppEvents& app, int waitMs) {
    input.BeginFrame();
    app.ClearFlags();
    // Runs before the events are read, so a notch read in this frame moves the fingers in the
    // next.
    StepWheelPinch(input);
    bool any = false;
    SDL_Event e;
    // A running wheel pinch ends by time and not by an event, so waiting here would hold its end
    // back. The event that ends the wait has left the queue and must be handled before the rest.
    if (waitMs > 0 && !wheelPinch_ && SDL_WaitEventTimeout(&e, waitMs)) {
        HandleEvent(e, input, app);
        any = true;
    }
    while (SDL_PollEvent(&e)) {
        HandleEvent(e, input, app);
        any = true;
    }
    return any;
}

// wheelPending_ is the product of the notches since the last step, and 1 means none. Two notches
// up give 1.3225, which moves the fingers from 200 to 264.5. With nothing pending, the pinch ends
// once the wheel has been still long enough.
void Window::StepWheelPinch(InputState& input) {
    if (!wheelPinch_) return;
    if (wheelPending_ != 1.0f) {
        wheelDistance_ = std::clamp(wheelDistance_ * wheelPending_, 10.0f, 5000.0f);
        wheelPending_ = 1.0f;
        input.Pinch(wheelCenter_, wheelDistance_);
    } else if (SDL_GetTicks() - wheelLast_ > kWheelPinchEndMs) {
        input.EndPinch();
        wheelPinch_ = false;
    }
}

// The flags in `app` are for the caller to read after polling, while the callbacks run at once,
// before later events of the same poll.
void Window::HandleEvent(const SDL_Event& e, InputState& input, AppEvents& app) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            app.quit = true;
            if (app.onQuit) app.onQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            app.focusLost = true;
            if (app.onFocusLost) app.onFocusLost();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            app.focusGained = true;
            if (app.onFocusGained) app.onFocusGained();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                app.focusLost = true;
                if (app.onFocusLost) app.onFocusLost();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                app.focusGained = true;
                if (app.onFocusGained) app.onFocusGained();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                app.resized = true;
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       e.window.event == SDL_WINDOWEVENT_RESTORED) {
                app.exposed = true;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // Chunk textures were render targets; their pictures are gone.
            app.exposed = true;
            renderer_->worldPainter().Clear();
            // A device reset loses every texture, so images and text must be made again too. After
            // a targets reset those two caches keep their pictures.
            if (e.type == SDL_RENDER_DEVICE_RESET) {
                renderer_->painter().Images().Clear();
                renderer_->painter().Texts().Clear();
            }
            break;

        case SDL_FINGERDOWN:
            input.TouchDown(FingerId(e.tfinger.fingerId, true), FingerToCanvas(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION: {
            int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) input.TouchMove(id, FingerToCanvas(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) input.TouchUp(id, FingerToCanvas(e.tfinger.x, e.tfinger.y));
            // Erased after the lookup above, which needs the entry; from here the id is free for
            // the next finger.
            fingers_.erase(e.tfinger.fingerId);
            break;
        }

        case SDL_MOUSEMOTION: {
            // Mouse events that SDL makes from touches are dropped, since the finger events
            // already cover them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vec2 p = ToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (dragPinch_) {
                // Right or up spreads the two fingers, left or down brings them together.
                float d = kPinchStartDistance + (p.x - dragPinchStart_.x) + (dragPinchStart_.y - p.y);
                // The centre stays where the drag began. Moving 50 right and 30 up gives 200 + 50
                // + 30 = 280, and the floor of 10 keeps the distance positive however far the drag
                // goes left or down.
                input.Pinch(dragPinchStart_, std::max(d, 10.0f));
            } else {
                input.MouseMove(p);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 p = ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Ctrl matters only at the press: the release ends the pinch even if the key was let
            // go first. While another pinch runs, a Ctrl-click acts as a plain click.
            if (down && (SDL_GetModState() & KMOD_CTRL) && !input.Pinching()) {
                dragPinch_ = true;
                dragPinchStart_ = p;
                input.Pinch(p, kPinchStartDistance);
            } else if (!down && dragPinch_) {
                dragPinch_ = false;
                input.EndPinch();
            } else {
                // The position goes in before the button, so the press or release happens where
                // the pointer is now.
                input.MouseMove(p);
                input.MouseButton(down);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // preciseY carries the fractions a touchpad sends. A flipped direction has its sign
            // turned back, so up means the same on every setup.
            float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            input.AddWheel(notches);
            // The notches have been reported by now, so scrolling still gets them when no pinch
            // may start.
            if (notches == 0.0f || dragPinch_) break;
            // Wheel up spreads the fingers (zooms in). The fingers go down now and move next frame,
            // so the game sees a pinch begin before it changes.
            if (!wheelPinch_) {
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                wheelCenter_ = ToCanvas(static_cast<float>(mx), static_cast<float>(my));
                wheelDistance_ = kPinchStartDistance;
                wheelPinch_ = true;
                input.Pinch(wheelCenter_, wheelDistance_);
            }
            // Limits one event to 10 notches either way, a factor of about 4. Factors multiply, so
            // several events in a frame add up to one step.
            wheelPending_ *= std::pow(kWheelStep, std::clamp(notches, -10.0f, 10.0f));
            wheelLast_ = SDL_GetTicks();
            break;
        }

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode key = e.key.keysym.sym;
            // On a desktop Backspace is the back key too, except while a text field takes it.
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK || (key == SDLK_BACKSPACE && !textInput_)) {
                input.SetBackHeld(down);
            } else if (down && key == SDLK_BACKSPACE) {
                // Key repeats get through here, so holding Backspace goes on deleting, while
                // Return below ignores them.
                input.PressBackspace();
            } else if (down && !e.key.repeat && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
                input.PressReturn();
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Text that arrives after the field lost its focus is dropped.
            if (textInput_) input.TypeText(e.text.text);
            break;
        default:
            break;
    }
}

void Window::SyncTextInput(const Widget* selected) {
    const auto* field = dynamic_cast<const TextInput*>(selected);
    bool want = field && field->IsInteractive();
    if (want && !textInput_) {
        Rect r = field->node().ScreenRect();
        // Where the field is, in window points, so an on-screen keyboard does not cover it.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        const Vec2 canvas = Canvas();
        float scale =
            std::min(PixelWidth() / canvas.x, PixelHeight() / canvas.y) * ww / std::max(PixelWidth(), 1);
        SDL_Rect sr{static_cast<int>(r.x * scale), static_cast<int>(r.y * scale),
                    static_cast<int>(r.w * scale), static_cast<int>(r.h * scale)};
        SDL_SetTextInputRect(&sr);
        SDL_StartTextInput();
        textInput_ = true;
    } else if (!want && textInput_) {
        SDL_StopTextInput();
        textInput_ = false;
    }
}

void Window::Draw(const Scene& scene, const World* world, const Camera* camera) {
    renderer_->Draw(scene, world, camera);
}

// Shows what Draw has painted; until then the frame stays in the back buffer.
void Window::Present() {
    SDL_RenderPresent(sdlRenderer_);
}

}  // namespace engine::sdl
