#pragma once
#include <string>

#include "engine/widgets/Widget.h"

namespace engine {

// A horizontal slider over the node's rect, left = min. It moves its parts itself: the child "Fill"
// (anchored 0..value across) and the child "Handle" (anchored at the value), so drawing only draws
// their images. A press on the track moves the knob there; a press on the knob takes it as it is. The change
// handler runs whenever the value changes, also when code sets it, and never when the value stays the same.
class Slider : public Widget {
  public:
    Slider() { raycastTarget = true; }
    Signal<float> onValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    // Sets the range; the value is clamped into it (and the handler runs if that changes it).
    void SetRange(float min, float max);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    // Clamps to the range, rounds to a whole number (halves to even) when wholeNumbers is set. The
    // change handler runs when `notify` is set and the value changes.
    void Set(float v, bool notify = true);
    // 0 at min, 1 at max.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    // The track, and the whole knob where it hangs past the track's ends and edges.
    bool HitArea(Vec2 point) const override;
    bool TakesPointer() const override { return true; }
    bool TakesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDragBegin(const PointerEvent& e) override { OnDrag(e); }
    void OnDrag(const PointerEvent& e) override;
    void OnAttached() override { UpdateParts(); }
    std::unique_ptr<Component> Clone() const override;

    // Places "Fill" and "Handle" for the current value.
    void UpdateParts();

  private:
    float Clean(float v) const;
    void SetFromPointer(Vec2 p);
    const Node* Knob() const;

    float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
    // How far right of the knob's centre the finger took it, so a grabbed knob does not jump.
    float grab_ = 0.0f;
    bool whole_ = false;
};

}  // namespace engine
