#pragma once
#include "engine/console/ScenarioRunner.h"

namespace engine {

class EventSystem;

// Scripts' view of the engine's widgets: a Label's text (as set, markup included), a text input's
// text, a drop-down's caption, a button's caption label; an Image's or Label's colour; the value of a
// Slider, Toggle, Dropdown or TextInput. Changes go through the same calls a player's touches end in,
// so handlers run exactly as they would, and a widget that is hidden or not interactable refuses.
class SceneWidgets final : public ScriptWidgets {
  public:
    // `events` gives a text input the focus while typing; may be null.
    explicit SceneWidgets(EventSystem* events = nullptr) : events_(events) {}
    std::optional<std::string> Text(const Node& node) const override;
    std::optional<Color> Tint(const Node& node) const override;
    std::optional<Value> WidgetValue(const Node& node) const override;
    std::string Slide(Node& node, float value) override;
    std::string Toggle(Node& node, bool on) override;
    std::string Choose(Node& node, int option) override;
    std::string Type(Node& node, const std::string& text) override;

  private:
    EventSystem* events_;
};

}  // namespace engine
