/*
 * Keeps a chosen index into the options and builds the pop-up that picks one. Show makes the child
 * nodes on first use, then reuses them and updates their size, look and text on each opening; Hide
 * only deactivates the popup. A click on an item or on the blocker climbs the node tree to the
 * owning dropdown. An item's click goes through Set, which updates the caption before it tells the
 * handlers.
 */
#include "engine/widgets/Dropdown.h"

#include <algorithm>

#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"

namespace engine {

namespace {
Dropdown* OwnerOf(Node& n) {
    for (Node* p = n.Parent(); p; p = p->Parent())
        if (auto* d = p->Get<Dropdown>()) return d;
    return nullptr;
}
Node& Part(Node& parent, const std::string& name) {
    if (Node* n = parent.Find(name)) return *n;
    return parent.AddChild(name);
}
}  // namespace

void Dropdown::Set(int v, bool notify) {
    int count = static_cast<int>(options.size());
    // With four options, 9 becomes 3 and -2 becomes 0; without options the value is 0.
    v = count == 0 ? 0 : std::clamp(v, 0, count - 1);
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    if (!HasNode()) return;
    Node* caption = node().Find("Label");
    Label* label = caption ? caption->Get<Label>() : nullptr;
    if (!label) return;
    // `options` is public and may have shrunk since value_ was set; the caption is then blank.
    bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
    label->SetText(valid ? options[static_cast<size_t>(value_)] : std::string());
}

bool Dropdown::IsExpanded() const {
    Node* popup = HasNode() ? node().Find("Popup") : nullptr;
    // The popup's own active flag is the open state, so there is no second flag to keep in step.
    return popup && popup->ActiveSelf();
}

void Dropdown::Show() {
    if (!IsInteractive() || options.empty()) return;
    Node& self = node();
    Node* root = &self;
    while (root->Parent()) root = root->Parent();
    Rect canvas = root->ScreenRect();
    Rect d = self.ScreenRect();

    // The popup covers the whole canvas from inside this node, so its blocker catches every tap.
    Node& popup = Part(self, "Popup");
    if (!popup.Get<Overlay>()) popup.Add<Overlay>();
    popup.rect.anchorMin = {0, 0};
    popup.rect.anchorMax = {1, 1};
    // Offsets count outward from the anchored edges: on a canvas 1000 wide at x 0, a control at x
    // 300 with width 200 gets 300 and 500, which reach both canvas edges.
    popup.rect.offsetMin = {d.x - canvas.x, d.y - canvas.y};
    popup.rect.offsetMax = {canvas.x + canvas.w - (d.x + d.w), canvas.y + canvas.h - (d.y + d.h)};
    popup.SetActive(true);
    popup.SetAsLastSibling();

    Node& blocker = Part(popup, "Blocker");
    blocker.rect.anchorMin = {0, 0};
    blocker.rect.anchorMax = {1, 1};
    blocker.rect.offsetMin = blocker.rect.offsetMax = {0, 0};
    if (!blocker.Get<DropdownBlocker>()) {
        blocker.Add<Image>("", Color{0, 0, 0, 0});
        blocker.Add<DropdownBlocker>();
    }

    // Items are written as the caption is: markup in the options shows as colour where the caption
    // is rich, as it stands where it is plain.
    TextStyle style;
    style.valign = VAlign::Middle;
    style.rich = false;
    if (Node* c = self.Find("Label"))
        if (auto* l = c->Get<Label>()) style = l->Style();

    float h = itemHeight > 0 ? itemHeight : d.h;
    float listH = h * static_cast<float>(options.size());
    // Below the control when it fits, else above it.
    float top = d.y + d.h;
    // On a canvas from 0 to 600, take a control at y 500, 40 high, with a list of 200: 540 + 200
    // is too far down, so the list starts at 300. A list too tall for that side starts at the
    // canvas top.
    if (top + listH > canvas.y + canvas.h) top = std::max(canvas.y, d.y - listH);
    Node& list = Part(popup, "List");
    list.SetAsLastSibling();
    list.rect.anchorMin = list.rect.anchorMax = {0, 0};
    list.rect.pivot = {0, 0};
    list.rect.anchoredPosition = {d.x - canvas.x, top - canvas.y};
    list.rect.size = {d.w, listH};

    // Runs past the options when an earlier opening made more items: after five, three options
    // hide items 3 and 4.
    for (size_t i = 0; i < std::max(options.size(), list.ChildCount()); ++i) {
        std::string name = "Item " + std::to_string(i);
        Node* item = list.Find(name);
        if (i >= options.size()) {
            if (item) item->SetActive(false);
            continue;
        }
        if (!item) {
            item = &list.AddChild(name);
            item->Add<Image>();
            item->Add<DropdownItem>();
            Node& text = item->AddChild("Label");
            text.rect.anchorMin = {0, 0};
            text.rect.anchorMax = {1, 1};
            text.rect.offsetMin = text.rect.offsetMax = {-12.0f, 0.0f};
            text.Add<Label>();
        }
        item->SetActive(true);
        item->rect.anchorMin = {0, 0};
        item->rect.anchorMax = {1, 0};
        item->rect.pivot = {0.5f, 0};
        item->rect.anchoredPosition = {0, h * static_cast<float>(i)};
        item->rect.size = {0, h};
        // The item is stretched across the list, so its width comes from these zero offsets; its
        // height and place come from size and anchoredPosition.
        item->rect.offsetMin = item->rect.offsetMax = {0, 0};
        auto* img = item->Get<Image>();
        img->sprite = itemSprite;
        img->color = static_cast<int>(i) == value_ ? selectedColor : itemColor;
        item->Get<DropdownItem>()->index = static_cast<int>(i);
        auto* label = item->Find("Label")->Get<Label>();
        label->SetStyle(style);
        label->SetText(options[i]);
    }
}

void Dropdown::Hide() {
    if (Node* popup = HasNode() ? node().Find("Popup") : nullptr) popup->SetActive(false);
}

void Dropdown::OnClick(const PointerEvent&) {
    if (!IsInteractive()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

std::unique_ptr<Component> Dropdown::Clone() const {
    return std::make_unique<Dropdown>(*this);
}

void DropdownItem::OnClick(const PointerEvent&) {
    if (Dropdown* d = OwnerOf(node())) {
        // Closing first lets a handler run by Set see the list closed, and open it again without
        // that being undone.
        d->Hide();
        d->Set(index);
    }
}

void DropdownBlocker::OnClick(const PointerEvent&) {
    if (Dropdown* d = OwnerOf(node())) d->Hide();
}

}  // namespace engine
