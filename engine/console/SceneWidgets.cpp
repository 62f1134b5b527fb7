#include "engine/console/SceneWidgets.h"

#include "engine/input/EventSystem.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/Widgets.h"

namespace engine {

namespace {
// Why a player could not use this widget now, or empty.
std::string Unusable(const Widget& w) {
    if (!w.node().ActiveInHierarchy()) return "it hidden";
    if (!w.interactable) return "it not interactable";
    return {};
}
}  // namespace

std::optional<std::string> SceneWidgets::Text(const Node& node) const {
    if (auto* l = node.Get<Label>()) return l->Text();
    if (auto* in = node.Get<TextInput>()) return in->Text();
    // A button or a drop-down shows its caption in a child label.
    for (const char* part : {"Label", "Text"})
        if (Node* child = node.Find(part))
            if (auto* l = child->Get<Label>()) return l->Text();
    return std::nullopt;
}

std::optional<Color> SceneWidgets::Tint(const Node& node) const {
    if (auto* img = node.Get<Image>()) return img->color;
    if (auto* l = node.Get<Label>()) return l->Style().color;
    return std::nullopt;
}

std::optional<Value> SceneWidgets::WidgetValue(const Node& node) const {
    if (auto* s = node.Get<Slider>()) return Value::Float(s->Value());
    if (auto* t = node.Get<engine::Toggle>()) return Value::Bool(t->IsOn());
    if (auto* d = node.Get<Dropdown>()) return Value::Int(d->Value());
    if (auto* in = node.Get<TextInput>()) return Value::Text(in->Text());
    return std::nullopt;
}

std::string SceneWidgets::Slide(Node& node, float value) {
    auto* s = node.Get<Slider>();
    if (!s) return "no slider";
    if (auto why = Unusable(*s); !why.empty()) return why;
    s->Set(value);  // clamped and rounded as a drag would be; the handler runs only on a change
    return {};
}

std::string SceneWidgets::Toggle(Node& node, bool on) {
    auto* t = node.Get<engine::Toggle>();
    if (!t) return "no toggle";
    if (auto why = Unusable(*t); !why.empty()) return why;
    // A player taps it when it shows the other state; a group may keep it on.
    if (t->IsOn() != on) t->OnClick(PointerEvent{});
    return {};
}

std::string SceneWidgets::Choose(Node& node, int option) {
    auto* d = node.Get<Dropdown>();
    if (!d) return "no drop-down";
    if (auto why = Unusable(*d); !why.empty()) return why;
    if (option < 0 || option >= static_cast<int>(d->options.size()))
        return "no option " + std::to_string(option) + " (it has " + std::to_string(d->options.size()) + ")";
    d->Set(option);
    return {};
}

std::string SceneWidgets::Type(Node& node, const std::string& text) {
    auto* in = node.Get<TextInput>();
    if (!in) return "no text input";
    if (auto why = Unusable(*in); !why.empty()) return why;
    if (events_)
        events_->SetSelected(in);
    else
        in->OnSelect();
    for (char32_t c : utf8::Decode(text)) in->Insert(utf8::Encode(c));
    in->Submit();
    if (!events_ && in->Focused()) in->OnDeselect();
    return {};
}

}  // namespace engine
