#pragma once
#include <functional>
#include <string>

#include "engine/widgets/Widget.h"

namespace engine {

// A one-line text field. It writes its text into the child Label "Text" (a plain label) and shows the
// child "Placeholder" only while the text is empty. A press gives it the focus (the event system's
// selected element); typed text then goes to Insert, the backspace key to Backspace and the return
// key to Submit. Losing the focus ends the edit too. Characters are Unicode code points throughout:
// the limit, the caret and the validator's index count code points, never bytes.
class TextInput : public Widget {
  public:
    enum class ContentType { Standard, Integer };
    // Asked for each character about to be inserted at code-point `index` of `text` (the text before
    // insertion); returns the character to insert, or 0 to refuse it.
    using Validator = std::function<char32_t(const std::string& text, size_t index, char32_t c)>;

    TextInput() { raycastTarget = true; }
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;
    // The field took the focus (a press on it): a screen may clear it for typing.
    Signal<> onSelect;
    Validator validator;
    ContentType contentType = ContentType::Standard;
    // Focusing selects the whole text, so the first typed character or backspace replaces it (a
    // field that offers a value the player usually types over).
    bool selectAllOnFocus = false;
    // Most code points the text may hold; 0 for no limit.
    int characterLimit = 0;

    const std::string& Text() const { return text_; }
    // Sets the text from code (cut to the limit; the validator is not asked); the change handler runs
    // when `notify` is set and the text changes.
    void Set(std::string text, bool notify = true);
    size_t Length() const;  // in code points

    // Typed input at the caret: each code point passes the content type, the limit and the validator
    // in turn before it is inserted. The change handler runs once if anything was inserted.
    void Insert(std::string_view typed);
    void Backspace();
    // Return key: ends the edit (onEndEdit) and gives up the focus.
    void Submit();

    bool Focused() const { return focused_; }
    size_t Caret() const { return caret_; }  // code-point index
    void SetCaret(size_t index);
    // The caret's rect in canvas pixels, for drawing while focused.
    Rect CaretRect() const;
    // Text wider than the field scrolls sideways so the caret stays in view: how many pixels of it lie
    // left of the text area (0 while it fits).
    float ScrollX() const;
    // How far the text is drawn right of where its label lays it out (negative while scrolled); the
    // drawing clips it to the label's rect.
    float TextOffset() const;

    bool TakesPointer() const override { return true; }
    bool Selectable() const override { return true; }
    void OnSelect() override;
    void OnDeselect() override;
    void OnAttached() override { UpdateParts(); }
    void Update(float dt) override;
    bool UpdatesEachFrame() const override { return true; }
    std::unique_ptr<Component> Clone() const override;
    // Caret blink phase: drawn while true.
    bool CaretVisible() const { return focused_ && blink_ < 0.5f; }

    void UpdateParts();

    // Set by the event system: Submit asks it to drop the focus.
    std::function<void()> releaseFocus;

  private:
    static constexpr float kCaretWidth = 2.0f;
    // The text area (the "Text" label's rect), the text's width, the caret's distance from the text's
    // start, and where the label's own alignment puts the text, relative to the area.
    struct Geometry {
        Rect area;
        float total = 0, caret = 0, aligned = 0;
        float fontSize = 32.0f;
    };
    Geometry Measure() const;
    // The text's start relative to the area.
    float TextStart(const Geometry& g) const;
    void KeepCaretInView();
    void EndEdit();
    std::string text_;
    size_t caret_ = 0;
    float scroll_ = 0.0f;
    bool allSelected_ = false;
    bool focused_ = false;
    float blink_ = 0.0f;
};

}  // namespace engine
