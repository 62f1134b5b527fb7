#include "engine/sdl/Renderer.h"

#include <algorithm>

#include "engine/sdl/Fonts.h"
#include "engine/widgets/Widgets.h"

namespace engine::sdl {

namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// How a button's look changes with its state, as a tint on its image.
Color ButtonTint(const Node& node) {
    const Button* button = node.Get<Button>();
    if (!button) return {};
    if (!button->interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (button->Pressed()) return {0.78f, 0.78f, 0.78f, 1.0f};
    return {};
}

// A disabled button's caption (a label on the button or on a child of it) is dimmed with it.
float CaptionAlpha(const Node& node) {
    for (const Node* n : {&node, static_cast<const Node*>(node.Parent())}) {
        const Button* button = n ? n->Get<Button>() : nullptr;
        if (button && !button->interactable) return 0.5f;
    }
    return 1.0f;
}

Rect FitAspect(Rect r, Vec2 natural) {
    if (natural.x <= 0.0f || natural.y <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return r;
    float s = std::min(r.w / natural.x, r.h / natural.y);
    Vec2 size{natural.x * s, natural.y * s};
    return {r.x + (r.w - size.x) * 0.5f, r.y + (r.h - size.y) * 0.5f, size.x, size.y};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, std::shared_ptr<const FontLibrary> fonts, std::string artDir)
    : painter_(renderer, std::move(fonts), std::move(artDir)), world_(painter_) {}

void Renderer::Draw(const Scene& scene, const World* world, const Camera* camera) {
    painter_.Begin(scene.CanvasSize(), clearColor);

    // The interface is listed first, so the world can skip what its opaque images will cover.
    items_.clear();
    VisitInDrawOrder(scene.Root(), [&](Node& node, const Rect* clip) {
        if (node.Components().empty()) return;
        items_.push_back({&node, node.ScreenRect(), clip ? *clip : Rect{}, clip != nullptr});
    });
    if (world && camera) {
        for (const Item& item : items_) AddOccluders(item);
        world_.Draw(*world, *camera);
    }

    bool clipping = false;
    Rect current{};
    for (const Item& item : items_) {
        if (item.clipped && (!clipping || !(item.clip == current))) {
            if (clipping) painter_.PopClip();
            painter_.PushClip(item.clip);
            current = item.clip;
            clipping = true;
        } else if (!item.clipped && clipping) {
            painter_.PopClip();
            clipping = false;
        }
        DrawNode(*item.node, item.rect);
    }
    if (clipping) painter_.PopClip();
    painter_.End();
}

// Where an image will be drawn for this node (a preserved aspect shrinks it inside the rect).
Rect Renderer::ImageRect(const Image& image, Rect rect) {
    return image.preserveAspect ? FitAspect(rect, painter_.Images().NaturalSize(image.sprite)) : rect;
}

void Renderer::AddOccluders(const Item& item) {
    for (const auto& component : item.node->Components()) {
        const auto* image = dynamic_cast<const Image*>(component.get());
        if (!image) continue;
        Color tint = Multiply(image->color, ButtonTint(*item.node));
        const Rect* clip = item.clipped ? &item.clip : nullptr;
        if (image->sprite.empty())
            painter_.AddOccluder(item.rect, tint, clip);
        else
            painter_.AddOccluder(image->sprite, ImageRect(*image, item.rect), tint, image->slice, clip);
    }
}

void Renderer::DrawNode(Node& node, Rect rect) {
    if (!painter_.Visible(rect) && !node.Get<Label>()) return;  // a label's text may overflow its rect

    for (const auto& component : node.Components()) {
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            Color tint = Multiply(image->color, ButtonTint(node));
            if (image->sprite.empty()) {
                painter_.FillRect(rect, tint);
                continue;
            }
            painter_.DrawImage(image->sprite, ImageRect(*image, rect), tint, image->slice);
        } else if (const auto* label = dynamic_cast<const Label*>(component.get())) {
            // Text shrunk as far as it may go is cut at its rect rather than run into its neighbours.
            const bool clip = label->FitMode() == Label::Fit::Shrink;
            if (clip) painter_.PushClip(rect);
            painter_.DrawText(label->Layout(), {rect.x, rect.y}, CaptionAlpha(node));
            if (clip) painter_.PopClip();
        } else if (const auto* input = dynamic_cast<const TextInput*>(component.get())) {
            if (!input->CaretVisible()) continue;
            Color caret{0.1f, 0.1f, 0.1f, 1.0f};
            if (Node* text = node.Find("Text"))
                if (const Label* l = text->Get<Label>()) caret = l->Style().color;
            painter_.FillRect(input->CaretRect(), caret);
        }
    }
}

std::shared_ptr<const FontLibrary> InstallFontMetrics(std::string fontDir) {
    auto fonts = std::make_shared<const FontLibrary>(std::move(fontDir));
    SetDefaultFontMetrics(std::make_shared<TtfFontMetrics>(fonts));
    return fonts;
}

}  // namespace engine::sdl
