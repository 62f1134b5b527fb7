#pragma once
#include <string>

#include "engine/widgets/Label.h"

namespace engine {

// Reveals the text of the Label on the same node one visible character at a time. Markup tags are
// not characters: they apply at once, so a colour shows from its first letter. Driven by Update with
// real seconds (the dialogue runs while the game clock is stopped).
class Typewriter : public Widget {
  public:
    float charactersPerSecond = 40.0f;
    Signal<char32_t> onCharacterPrinted;  // once per revealed character, in order
    Signal<> onPrintCompleted;            // once per text, when all of it shows

    // Sets the label's text and starts revealing it from nothing.
    void Play(std::string text);
    // Shows the rest at once (no character events for it) and completes.
    void Skip();
    bool IsRevealing() const { return revealing_; }
    int Revealed() const { return revealed_; }

    void Update(float dt) override;
    bool UpdatesEachFrame() const override { return true; }

    std::unique_ptr<Component> Clone() const override;

  private:
    Label* TargetLabel() const;
    void Complete();
    std::u32string visible_;
    int revealed_ = 0;
    float timer_ = 0.0f;
    bool revealing_ = false;
};

}  // namespace engine
