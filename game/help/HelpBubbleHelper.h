#pragma once
#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Node;
class Label;
}  // namespace engine

namespace gunworks {

// The help bubble a long press on a card shows: a short text with the card's live figures, beside
// the card, until the finger lifts (or a tap lands on the bubble). Cards join with Attach.
class HelpBubbleHelper : public Manager<HelpBubbleHelper> {
  public:
    void Bind(engine::Binder& b) override;

    // Gives `card` a long press that shows the text `compose` makes at that moment.
    void Attach(engine::Node& card, std::function<std::string()> compose);
    // Shows `text` (rich text) beside the screen rect `near`, on the side with more room.
    void Show(const std::string& text, engine::Rect near);
    void Hide();
    bool Shown() const;

    engine::Node* bubble = nullptr;
    engine::Label* bubbleText = nullptr;
    std::string shownText;
    // How many bubbles were shown since the game began (scenarios read it).
    int32_t shownCount = 0;
};

}  // namespace gunworks
