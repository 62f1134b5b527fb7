/*
 * The text is stored as UTF-8, while the caret counts code points, so an edit decodes the text,
 * changes it at the caret and encodes it again. UpdateParts then hands the result to the label and
 * scrolls the caret into view before the change handlers run. Positions are measured afresh from
 * the text on each request; only the scroll distance is kept between calls. Focus starts in
 * OnSelect and ends in EndEdit, whichever way it is lost.
 */
#include "engine/widgets/TextInput.h"

#include <algorithm>

#include "engine/text/FontMetrics.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/Label.h"

namespace engine {

size_t TextInput::Length() const {
    return utf8::Length(text_);
}

void TextInput::Set(std::string text, bool notify) {
    if (characterLimit > 0 && utf8::Length(text) > static_cast<size_t>(characterLimit))
        text = utf8::Prefix(text, static_cast<size_t>(characterLimit));
    // Compared before the move below, which leaves nothing in text to compare.
    bool changed = text != text_;
    text_ = std::move(text);
    caret_ = Length();
    UpdateParts();
    if (notify && changed) onValueChanged.Invoke(text_);
}

void TextInput::SetCaret(size_t index) {
    allSelected_ = false;
    caret_ = std::min(index, Length());
    KeepCaretInView();
}

void TextInput::Insert(std::string_view typed) {
    if (!IsInteractive()) return;
    std::u32string cps = utf8::Decode(text_);
    caret_ = std::min(caret_, cps.size());
    bool changed = false;
    // The selection goes before any character is checked, so the limit and the sign rule see an
    // empty text.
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
            // A minus is taken only at the very start and only once: in "5" with the caret at 0 it
            // gives "-5", and a second one is dropped.
            bool minus = c == U'-' && caret_ == 0 && (cps.empty() || cps[0] != U'-');
            if (!digit && !minus) continue;
            if (digit && caret_ == 0 && !cps.empty() && cps[0] == U'-') continue;  // nothing before the sign
        }
        if (validator) {
            // The validator sees the text with the characters already accepted from this call, and
            // may swap the character for another.
            c = validator(utf8::Encode(cps), caret_, c);
            if (c == 0) continue;
        }
        cps.insert(cps.begin() + static_cast<std::ptrdiff_t>(caret_), c);
        ++caret_;
        changed = true;
    }
    if (!changed) return;
    text_ = utf8::Encode(cps);
    // Restarting the blink shows the caret at once after an edit.
    blink_ = 0.0f;
    UpdateParts();
    onValueChanged.Invoke(text_);
}

void TextInput::Backspace() {
    if (!IsInteractive()) return;
    if (allSelected_) {
        // Set leaves this flag alone, so it is cleared here, or the next typed character would
        // again replace everything.
        allSelected_ = false;
        Set({});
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
    // Dropping the focus may lead back here through OnDeselect; this check, with the flag cleared
    // before the handlers run, gives one onEndEdit per edit.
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
    KeepCaretInView();
    onSelect.Invoke();
}

void TextInput::OnDeselect() {
    EndEdit();
}

void TextInput::Update(float dt) {
    if (!focused_) return;
    KeepCaretInView();  // the field may have been resized
    blink_ += dt;
    while (blink_ >= 1.0f) blink_ -= 1.0f;
}

void TextInput::UpdateParts() {
    if (!HasNode()) return;
    if (Node* t = node().Find("Text"))
        if (auto* l = t->Get<Label>()) l->SetText(text_);
    if (Node* p = node().Find("Placeholder")) p->SetActive(text_.empty());
    KeepCaretInView();
}

// Sums the character advances: with widths 10, 12 and 8 and the caret at 2, caret is 22 and total
// 30; centred in an area 100 wide, aligned is 35. Without a "Text" child the node's own rect
// serves as the area.
TextInput::Geometry TextInput::Measure() const {
    Geometry g;
    g.area = node().ScreenRect();
    HAlign align = HAlign::Left;
    if (Node* t = node().Find("Text")) {
        g.area = t->ScreenRect();
        if (auto* l = t->Get<Label>()) {
            g.fontSize = l->Style().fontSize;
            align = l->Style().align;
        }
    }
    const FontMetrics& m = DefaultFontMetrics();
    std::u32string cps = utf8::Decode(text_);
    for (size_t i = 0; i < cps.size(); ++i) {
        float a = m.Advance(cps[i], g.fontSize);
        if (i < caret_) g.caret += a;
        g.total += a;
    }
    // As the label aligns its one line.
    if (align == HAlign::Center) g.aligned = (g.area.w - g.total) * 0.5f;
    if (align == HAlign::Right) g.aligned = g.area.w - g.total;
    return g;
}

float TextInput::TextStart(const Geometry& g) const {
    // The caret is drawn after the last character, so the text must leave it room.
    const float room = std::max(0.0f, g.area.w - kCaretWidth);
    // Text that fits follows the label's alignment; wider text ignores it and starts at minus the
    // scroll.
    if (g.total <= room) return g.aligned;
    return -std::clamp(scroll_, 0.0f, g.total - room);
}

// In an area 100 wide the room is 98, so a caret at 130 scrolls to 32, and moving it back to 20
// scrolls to 20.
void TextInput::KeepCaretInView() {
    if (!HasNode()) return;
    const Geometry g = Measure();
    const float room = std::max(0.0f, g.area.w - kCaretWidth);
    if (g.total <= room) {
        scroll_ = 0.0f;
        return;
    }
    // Scroll only as far as needed, so a caret moving inside the view leaves the text where it is.
    if (g.caret - scroll_ > room) scroll_ = g.caret - room;
    if (g.caret < scroll_) scroll_ = g.caret;
    // After a deletion the old scroll may be too far and would leave a gap at the right end.
    scroll_ = std::clamp(scroll_, 0.0f, g.total - room);
}

float TextInput::ScrollX() const {
    if (!HasNode()) return 0.0f;
    return std::max(0.0f, -TextStart(Measure()));
}

float TextInput::TextOffset() const {
    if (!HasNode()) return 0.0f;
    const Geometry g = Measure();
    // The label already applies its alignment, so only the difference is returned: centred text
    // 140 wide in 100 has aligned -20, and at scroll 42 the offset is -22.
    return TextStart(g) - g.aligned;
}

Rect TextInput::CaretRect() const {
    const Geometry g = Measure();
    float h = DefaultFontMetrics().LineHeight(g.fontSize);
    return {g.area.x + TextStart(g) + g.caret, g.area.y + (g.area.h - h) * 0.5f, kCaretWidth, h};
}

std::unique_ptr<Component> TextInput::Clone() const {
    auto c = std::make_unique<TextInput>(*this);
    // The copy keeps the text but starts unfocused, without the callback that was set for the
    // original.
    c->focused_ = false;
    c->releaseFocus = nullptr;
    return c;
}

}  // namespace engine
