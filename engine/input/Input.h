#pragma once
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // canvas pixels
    Vec2 delta;          // movement since the previous frame
    bool began = false;  // went down this frame (a quick tap may also have ended in it)
};

// The input of one frame, as the game and the event system read it. It is fed from outside: the SDL
// front end turns window events into these calls, the headless runner calls them from a script, and
// tests call them directly. Call BeginFrame() before feeding a frame's events.
class InputState {
  public:
    // The mouse acts as one finger with this touch id while its left button is held.
    static constexpr int kMouseTouchId = -1;
    // Ids of the two fingers of a simulated pinch.
    static constexpr int kPinchTouchA = -2;
    static constexpr int kPinchTouchB = -3;

    // Starts a new frame: ended and cancelled touches go, the others become Stationary until moved;
    // text, key presses and wheel of the last frame are cleared.
    void BeginFrame();

    void TouchDown(int id, Vec2 position);
    void TouchMove(int id, Vec2 position);
    void TouchUp(int id, Vec2 position);
    void TouchCancel(int id);

    // The mouse: its position always, and the left button as the touch kMouseTouchId.
    void MouseMove(Vec2 position);
    void MouseButton(bool down);

    // Two fingers `distance` apart about `center` (the desktop's wheel or modifier-drag pinch): the
    // first call puts them down, later calls move them; EndPinch lifts them.
    void Pinch(Vec2 center, float distance);
    void EndPinch();
    bool Pinching() const { return pinching_; }

    // The back key went down or up. A press is latched until the next frame, so one that begins and
    // ends between two frames still counts as held for a frame.
    void SetBackHeld(bool held) {
        if (held && !back_) backPressed_ = true;
        back_ = held;
    }
    void TypeText(std::string_view utf8) { typed_ += utf8; }
    void PressBackspace() { ++backspaces_; }
    void PressReturn() { return_ = true; }
    void AddWheel(float amount) { wheel_ += amount; }

    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* FindTouch(int id) const;
    Vec2 MousePosition() const { return mouse_; }
    bool MouseLeftHeld() const { return mouseDown_; }
    // Held now, or pressed since the frame began.
    bool BackHeld() const { return back_ || backPressed_; }
    // Went down since the frame began (once per press; the key's repeats are no new presses).
    bool BackPressed() const { return backPressed_; }
    const std::string& TypedText() const { return typed_; }
    int Backspaces() const { return backspaces_; }
    bool ReturnPressed() const { return return_; }
    float Wheel() const { return wheel_; }

  private:
    Touch* Find(int id);
    std::vector<Touch> touches_;
    Vec2 mouse_{};
    bool mouseDown_ = false;
    bool pinching_ = false;
    bool back_ = false;
    bool backPressed_ = false;
    std::string typed_;
    int backspaces_ = 0;
    bool return_ = false;
    float wheel_ = 0.0f;
};

}  // namespace engine
