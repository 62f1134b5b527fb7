#pragma once
#include <string>
#include <vector>

#include "engine/widgets/Widget.h"

namespace engine {

// A drop-down list. The child Label "Label" (the caption) shows the chosen option. A click opens the
// list: a child "Popup" (an Overlay, so it is drawn and hit above everything) holding a full-canvas
// "Blocker" (a click there closes the list) and "List" with one "Item <i>" per option (Image +
// child Label "Label"); the chosen item's image uses `selectedColor`. Picking an item sets the value
// and closes the list.
class Dropdown : public Widget {
  public:
    Dropdown() { raycastTarget = true; }
    Signal<int> onValueChanged;
    std::vector<std::string> options;
    // Look of the list items.
    std::string itemSprite;
    Color itemColor{1, 1, 1, 1};
    Color selectedColor{0.8f, 0.9f, 1.0f, 1.0f};
    float itemHeight = 0.0f;  // 0: the dropdown's own height

    int Value() const { return value_; }
    // Clamped to the options; the change handler runs when `notify` is set and the value changes.
    void Set(int v, bool notify = true);
    // Writes the chosen option into the caption (call after changing `options`).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const;

    bool TakesPointer() const override { return true; }
    void OnClick(const PointerEvent&) override;
    void OnAttached() override { RefreshShownValue(); }
    std::unique_ptr<Component> Clone() const override;

  private:
    int value_ = 0;
};

// An item of an open drop-down list (made by Dropdown::Show).
class DropdownItem : public Widget {
  public:
    DropdownItem() { raycastTarget = true; }
    int index = 0;
    bool TakesPointer() const override { return true; }
    void OnClick(const PointerEvent&) override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<DropdownItem>(*this); }
};

// The full-canvas catcher behind an open list: a click outside the list closes it.
class DropdownBlocker : public Widget {
  public:
    DropdownBlocker() { raycastTarget = true; }
    bool TakesPointer() const override { return true; }
    void OnClick(const PointerEvent&) override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<DropdownBlocker>(*this); }
};

}  // namespace engine
