/*
 * Pointer presses, drags and calls from code all end in Set, which cleans the number, stops if it
 * equals the current value, and otherwise moves the parts before it runs the handlers, so a
 * handler finds the slider already up to date. The pointer paths first turn a position into a
 * fraction of the track. The parts are placed from the value through anchors.
 */
#include "engine/widgets/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clean(float v) const {
    if (std::isnan(v)) v = min_;
    // The ends are ordered first because std::clamp is undefined when low exceeds high, as it
    // would with a range of 10 to 0.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (whole_) v = std::nearbyint(v);  // the default rounding mode sends halves to even
    return v;
}

void Slider::Set(float v, bool notify) {
    float clean = Clean(v);
    if (clean == value_) return;
    value_ = clean;
    UpdateParts();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    // Whole ends keep rounding inside the range: with a max of 2.6, a value of 2.6 would round to
    // 3.
    if (whole_) {
        min_ = std::nearbyint(min_);
        max_ = std::nearbyint(max_);
    }
    Set(value_, true);
    // Set returns early when the value stays, yet its place may move: 5 sits at 0.5 in 0..10 but
    // at 0.25 in 0..20.
    UpdateParts();
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    SetRange(min_, max_);
}

float Slider::NormalizedValue() const {
    return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) {
    Set(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetFromPointer(Vec2 p) {
    Rect r = node().ScreenRect();
    if (r.w <= 0) return;
    SetNormalizedValue((p.x - r.x) / r.w);
}

const Node* Slider::Knob() const {
    const Node* knob = node().Find("Handle");
    return knob && knob->ActiveSelf() ? knob : nullptr;
}

bool Slider::HitArea(Vec2 point) const {
    if (node().ScreenRect().Contains(point)) return true;
    const Node* knob = Knob();
    return knob && knob->ScreenRect().Contains(point);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractive()) return;
    // Cleared so that a drag begun on the track does not inherit an earlier knob offset.
    grab_ = 0.0f;
    if (const Node* knob = Knob()) {
        Rect k = knob->ScreenRect();
        if (k.Contains(e.position)) {
            // With the centre at 100 and a press at 106 this holds 6, and a drag to 116 then
            // places the knob for 110.
            grab_ = e.position.x - (k.x + k.w * 0.5f);
            return;
        }
    }
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractive()) SetFromPointer({e.position.x - grab_, e.position.y});
}

void Slider::UpdateParts() {
    if (!HasNode()) return;
    float t = NormalizedValue();
    if (Node* fill = node().Find("Fill")) {
        fill->rect.anchorMin = {0.0f, 0.0f};
        fill->rect.anchorMax = {t, 1.0f};
        // At 0 the anchors meet and the rect takes its size: none, so an empty slider shows no fill.
        fill->rect.size.x = 0.0f;
        fill->rect.pivot.x = 0.0f;
        fill->rect.anchoredPosition.x = 0.0f;
    }
    if (Node* handle = node().Find("Handle")) {
        handle->rect.anchorMin = {t, 0.5f};
        handle->rect.anchorMax = {t, 0.5f};
        handle->rect.anchoredPosition = {0.0f, 0.0f};
    }
}

std::unique_ptr<Component> Slider::Clone() const {
    return std::make_unique<Slider>(*this);
}

}  // namespace engine
