#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"
#include "game/help/HelpTexts.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Node;
class Label;
}  // namespace engine

namespace gunworks {

// The help bubble of a long press on a card (build card, research entry, part row, policy card or
// slot): a short text with the card's figures as they stand, beside the card and inside the safe
// area. It closes when the finger lifts or at the next tap anywhere; the card's own tap and drag are
// left to the card (the event system gives a long press no click and no drag).
class HelpBubbleHelper : public Manager<HelpBubbleHelper> {
  public:
    // Binds the bubble and gives every card its long press; runs after the managers that make the cards.
    void Bind(engine::Binder& b) override;
    // Closes on a new touch or when the card is gone; keeps the figures current while open.
    void Update(float frameSeconds) override;

    // Opens the help of card `index` of `kind` beside that card; false (and nothing shown) when the
    // pair names no card or the card is not on screen.
    bool ShowHelp(int32_t kind, int32_t index);
    void Hide();
    bool Shown() const;
    // The card's node, nullptr when the pair names no card.
    engine::Node* CardNode(int32_t kind, int32_t index) const;
    // Composes the text again (a language switch) and fits the bubble to it.
    void Refresh();

    engine::Node* bubble = nullptr;
    engine::Label* bubbleText = nullptr;
    // The open help's card, -1 and -1 when closed.
    int32_t helpKind = -1;
    int32_t helpIndex = -1;
    // Opened by a finger that still holds the card (else by the console).
    bool heldByFinger = false;
    std::string shownText;
    // How many bubbles were opened since the game was made (scripts read it).
    int32_t shownCount = 0;

    // Room between the card and the bubble, and between the bubble and the safe area's edge.
    static constexpr float kGap = 12.0f;
    static constexpr float kPadX = 18.0f;
    static constexpr float kPadY = 14.0f;
    static constexpr float kMaxTextWidth = 660.0f;

  private:
    void Open(int32_t kind, int32_t index, bool byFinger);
    // Sizes the bubble to `shownText` and places it beside the card.
    void Place();
    // The screen area the bubble must stay in: the canvas within the safe area.
    engine::Rect Bounds() const;
};

}  // namespace gunworks
