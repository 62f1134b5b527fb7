#include "engine/widgets/TextInput.h"

#include <algorithm>

#include "engine/text/FontMetrics.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/Label.h"

namespace engine {

size_t TextInput::Length() const {
    return utf8::Length(text_);
}

void TextInput::SetTextWithoutNotify(std::string text) {
    if (characterLimit > 0 && utf8::Length(text) > static_cast<size_t>(characterLimit))
        text = utf8::Prefix(text, static_cast<size_t>(characterLimit));
    text_ = std::move(text);
    caret_ = Length();
    UpdateParts();
}

void TextInput::SetText(std::string text) {
    std::string before = text_;
    SetTextWithoutNotify(std::move(text));
    if (text_ != before) onValueChanged.Invoke(text_);
}

void TextInput::SetCaret(size_t index) {
    allSelected_ = false;
    caret_ = std::min(index, Length());
}

void TextInput::Insert(std::string_view typed) {
    if (!IsInteractive()) return;
    std::u32string cps = utf8::Decode(text_);
    caret_ = std::min(caret_, cps.size());
    bool changed = false;
    if (allSelected_ && !typed.empty()) {
        allSelected_ = false;
        changed = !cps.empty();
        cps.clear();
        caret_ = 0;
    }
    for (char32_t c : utf8::Decode(typed)) {
        if (c == U'\n' || c == U'\r' || c == U'\t') continue;  // one line only
        if (characterLimit > 0 && cps.size() >= static_cast<size_t>(characterLimit)) break;
        if (contentType == ContentType::Integer) {
            bool digit = c >= U'0' && c <= U'9';
            bool minus = c == U'-' && caret_ == 0 && (cps.empty() || cps[0] != U'-');
            if (!digit && !minus) continue;
            if (digit && caret_ == 0 && !cps.empty() && cps[0] == U'-') continue;  // nothing before the sign
        }
        if (validator) {
            c = validator(utf8::Encode(cps), caret_, c);
            if (c == 0) continue;
        }
        cps.insert(cps.begin() + static_cast<std::ptrdiff_t>(caret_), c);
        ++caret_;
        changed = true;
    }
    if (!changed) return;
    text_ = utf8::Encode(cps);
    blink_ = 0.0f;
    UpdateParts();
    onValueChanged.Invoke(text_);
}

void TextInput::Backspace() {
    if (!IsInteractive()) return;
    if (allSelected_) {
        allSelected_ = false;
        SetText({});
        return;
    }
    if (caret_ == 0) return;
    std::u32string cps = utf8::Decode(text_);
    caret_ = std::min(caret_, cps.size());
    if (caret_ == 0) return;
    cps.erase(caret_ - 1, 1);
    --caret_;
    text_ = utf8::Encode(cps);
    blink_ = 0.0f;
    UpdateParts();
    onValueChanged.Invoke(text_);
}

void TextInput::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    allSelected_ = false;
    onEndEdit.Invoke(text_);
}

void TextInput::Submit() {
    if (!focused_) return;
    if (releaseFocus)
        releaseFocus();  // the event system deselects, which ends the edit
    else
        EndEdit();
}

void TextInput::OnSelect() {
    if (!IsInteractive()) return;
    focused_ = true;
    caret_ = Length();
    allSelected_ = selectAllOnFocus && caret_ > 0;
    blink_ = 0.0f;
    onSelect.Invoke();
}

void TextInput::OnDeselect() {
    EndEdit();
}

void TextInput::Update(float dt) {
    if (!focused_) return;
    blink_ += dt;
    while (blink_ >= 1.0f) blink_ -= 1.0f;
}

void TextInput::UpdateParts() {
    if (!HasNode()) return;
    if (Node* t = node().Find("Text"))
        if (auto* l = t->Get<Label>()) l->SetText(text_);
    if (Node* p = node().Find("Placeholder")) p->SetActive(text_.empty());
}

Rect TextInput::CaretRect() const {
    Rect r = node().ScreenRect();
    float size = 32.0f;
    HAlign align = HAlign::Left;
    if (Node* t = node().Find("Text")) {
        r = t->ScreenRect();
        if (auto* l = t->Get<Label>()) {
            size = l->Style().fontSize;
            align = l->Style().align;
        }
    }
    const FontMetrics& m = DefaultFontMetrics();
    std::u32string cps = utf8::Decode(text_);
    float before = 0, total = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        float a = m.Advance(cps[i], size);
        if (i < caret_) before += a;
        total += a;
    }
    float start = r.x;
    if (align == HAlign::Center) start = r.x + (r.w - total) * 0.5f;
    if (align == HAlign::Right) start = r.x + r.w - total;
    float h = m.LineHeight(size);
    return {start + before, r.y + (r.h - h) * 0.5f, 2.0f, h};
}

std::unique_ptr<Component> TextInput::Clone() const {
    auto c = std::make_unique<TextInput>(*this);
    c->focused_ = false;
    c->releaseFocus = nullptr;
    return c;
}

}  // namespace engine
