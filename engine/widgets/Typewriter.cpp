/*
 * Play stores the characters that will show, Update turns elapsed time into steps through them,
 * and Complete lifts the label's limit. The count of revealed characters is both the index of the
 * next one and the limit given to the label.
 */
#include "engine/widgets/Typewriter.h"

#include "engine/text/Utf8.h"

namespace engine {

Label* Typewriter::TargetLabel() const {
    return HasNode() ? node().Get<Label>() : nullptr;
}

void Typewriter::Play(std::string text) {
    Label* label = TargetLabel();
    if (!label) return;
    visible_ = label->Style().rich ? VisibleText(text) : utf8::Decode(text);
    label->SetText(std::move(text));
    label->SetMaxVisible(0);
    revealed_ = 0;
    timer_ = 0.0f;
    revealing_ = true;
    // An empty text completes here, since Update would read past its end.
    if (visible_.empty()) Complete();
}

void Typewriter::Complete() {
    // Cleared before the handlers run, so one that calls Play starts a new text that stays
    // running.
    revealing_ = false;
    if (Label* label = TargetLabel()) label->SetMaxVisible(-1);
    revealed_ = static_cast<int>(visible_.size());
    onPrintCompleted.Invoke();
}

void Typewriter::Skip() {
    if (revealing_) Complete();
}

void Typewriter::Update(float dt) {
    if (!revealing_ || dt <= 0) return;
    Label* label = TargetLabel();
    if (!label) return;
    if (charactersPerSecond <= 0) {
        Complete();
        return;
    }
    timer_ += dt;
    float step = 1.0f / charactersPerSecond;
    // At 40 characters per second a step is 0.025, so a frame of 0.06 reveals two and carries 0.01
    // over.
    while (revealing_ && timer_ >= step) {
        timer_ -= step;
        char32_t c = visible_[static_cast<size_t>(revealed_)];
        ++revealed_;
        label->SetMaxVisible(revealed_);
        onCharacterPrinted.Invoke(c);
        // A handler may have started another text or skipped.
        if (!revealing_) return;
        if (revealed_ >= static_cast<int>(visible_.size())) Complete();
    }
}

std::unique_ptr<Component> Typewriter::Clone() const {
    auto c = std::make_unique<Typewriter>(*this);
    return c;
}

}  // namespace engine
