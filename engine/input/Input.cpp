/*
 * Collects raw touch, mouse and pinch events into one list of touches that is read once per frame.
 * Mouse and pinch go through the same TouchDown, TouchMove and TouchUp as real fingers, under
 * reserved ids. Ended touches stay in the list until the next BeginFrame, so a reader sees the end
 * before the entry goes.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void InputState::BeginFrame() {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
        t.began = false;
    }
    typed_.clear();
    backspaces_ = 0;
    return_ = false;
    backPressed_ = false;
    wheel_ = 0.0f;
}

Touch* InputState::Find(int id) {
    for (Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

// The cast is sound because Find changes nothing.
const Touch* InputState::FindTouch(int id) const {
    return const_cast<InputState*>(this)->Find(id);
}

void InputState::TouchDown(int id, Vec2 position) {
    // An id has at most one entry: an ended one is reused for the new touch instead of adding a
    // second.
    if (Touch* t = Find(id)) {
        // A down for a finger we think is down: the up was lost, so start over.
        if (t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
            t->position = position;
            return;
        }
        *t = {id, TouchPhase::Began, position, {}, true};
        return;
    }
    touches_.push_back({id, TouchPhase::Began, position, {}, true});
}

void InputState::TouchMove(int id, Vec2 position) {
    Touch* t = Find(id);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    // Moves within a frame add up: 3 and then 5 pixels give a delta of 8.
    t->delta = t->delta + (position - t->position);
    t->position = position;
    // A touch that began this frame keeps Began, so the reader does not miss its start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputState::TouchUp(int id, Vec2 position) {
    Touch* t = Find(id);
    if (!t) return;
    t->delta = t->delta + (position - t->position);
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void InputState::TouchCancel(int id) {
    if (Touch* t = Find(id)) t->phase = TouchPhase::Canceled;
}

void InputState::MouseMove(Vec2 position) {
    mouse_ = position;
    if (mouseDown_) TouchMove(kMouseTouchId, position);
}

void InputState::MouseButton(bool down) {
    // A repeated state is dropped, so the touch goes down and up once per real press.
    if (down == mouseDown_) return;
    mouseDown_ = down;
    if (down)
        TouchDown(kMouseTouchId, mouse_);
    else
        TouchUp(kMouseTouchId, mouse_);
}

// Center (200, 100) and distance 80 put the fingers at (160, 100) and (240, 100).
void InputState::Pinch(Vec2 center, float distance) {
    Vec2 half{distance * 0.5f, 0.0f};
    if (!pinching_) {
        pinching_ = true;
        TouchDown(kPinchTouchA, center - half);
        TouchDown(kPinchTouchB, center + half);
        return;
    }
    TouchMove(kPinchTouchA, center - half);
    TouchMove(kPinchTouchB, center + half);
}

void InputState::EndPinch() {
    if (!pinching_) return;
    pinching_ = false;
    // Lifts each finger where it stands, which adds nothing to its delta.
    if (const Touch* a = FindTouch(kPinchTouchA)) TouchUp(kPinchTouchA, a->position);
    if (const Touch* b = FindTouch(kPinchTouchB)) TouchUp(kPinchTouchB, b->position);
}

}  // namespace engine
