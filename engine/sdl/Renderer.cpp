#include "engine/sdl/Renderer.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "engine/sdl/Fonts.h"
#include "engine/text/ColorCues.h"
#include "engine/widgets/Widgets.h"

namespace engine::sdl {

namespace {

constexpr Color kScrollBarColor{1.0f, 1.0f, 1.0f, 0.35f};

// Whether `n` is drawn among what `view` holds: under it in the tree and not in an overlay (an open
// drop-down list), which is drawn after everything else.
bool IsInside(const Node& n, const Node& view) {
    for (const Node* a = &n; a; a = a->Parent()) {
        if (a == &view) return true;
        if (a->Get<Overlay>()) return false;
    }
    return false;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// How a button's look changes with its state, as a tint on its image.
Color ButtonTint(const Node& node) {
    // The disabled test comes before the pressed one, so a button that is both looks disabled. A
    // node without a Button gets the default Color.
    const Button* button = node.Get<Button>();
    if (!button) return {};
    if (!button->interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (button->Pressed()) return {0.78f, 0.78f, 0.78f, 1.0f};
    return {};
}

// FNV-1a over the bytes of what a frame draws.
class Hash {
  public:
    // Takes the object's raw bytes, padding included, so structs with padding must be added field
    // by field: stray padding bytes would change the hash of an unchanged frame. A pointer
    // contributes its address, not what it points to.
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof value);
    }
    // The length goes in first, so "ab" followed by "c" hashes a different byte sequence than "a"
    // followed by "bc".
    void Add(std::string_view text) {
        Add(text.size());
        Bytes(text.data(), text.size());
    }
    // Without this overload a std::string would match the template exactly and fail its
    // static_assert.
    void Add(const std::string& text) { Add(std::string_view(text)); }
    uint64_t Value() const { return h_; }

  private:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    uint64_t h_ = 14695981039346656037ull;
};

// A disabled button's caption (a label on the button or on a child of it) is dimmed with it.
float CaptionAlpha(const Node& node) {
    // Looks no further up than the parent. The root has none, hence the null test in the loop.
    for (const Node* n : {&node, static_cast<const Node*>(node.Parent())}) {
        const Button* button = n ? n->Get<Button>() : nullptr;
        if (button && !button->interactable) return 0.5f;
    }
    return 1.0f;
}

// Scales by the smaller ratio and centres the result. A 100 by 50 image in a 200 by 200 rect at
// the origin gets s = min(2, 4) = 2, so it becomes 200 by 100 at y = 50. An empty rect or a
// natural size of zero returns the rect unchanged, which also avoids dividing by zero.
Rect FitAspect(Rect r, Vec2 natural) {
    if (natural.x <= 0.0f || natural.y <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return r;
    float s = std::min(r.w / natural.x, r.h / natural.y);
    Vec2 size{natural.x * s, natural.y * s};
    return {r.x + (r.w - size.x) * 0.5f, r.y + (r.h - size.y) * 0.5f, size.x, size.y};
}

}  // namespace

// world_ is built from painter_, so painter_ must stay declared before it in the class.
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
    // A picture that covers the whole screen (the loading screen's backdrop over the main menu) hides
    // everything drawn before it: drawing starts there, so what it hides is not even rasterized.
    const size_t first = FirstShown(scene.CanvasSize());
    if (world && camera && first == 0) {
        for (const Item& item : items_) AddOccluders(item);
        world_.Draw(*world, *camera);
    }

    bool clipping = false;
    Rect current{};
    // A scroll view's bars go over its content: each is drawn once the items inside the view are.
    bars_.clear();
    auto drawBars = [&](const Node* next) {
        while (!bars_.empty() && !(next && IsInside(*next, *bars_.back().view))) {
            if (clipping) painter_.PopClip();
            clipping = false;
            const OpenBars& open = bars_.back();
            if (open.clipped) painter_.PushClip(open.clip);
            for (const std::optional<Rect>& b : open.bars)
                if (b) painter_.FillRect(*b, kScrollBarColor);
            if (open.clipped) painter_.PopClip();
            bars_.pop_back();
        }
    };
    for (size_t i = first; i < items_.size(); ++i) {
        const Item& item = items_[i];
        drawBars(item.node);
        if (const auto* view = item.node->Get<ScrollView>(); view && view->bar)
            bars_.push_back({item.node, {view->BarRect(true), view->BarRect(false)}, item.clip, item.clipped});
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
    drawBars(nullptr);
    if (clipping) painter_.PopClip();
    painter_.End();
}

// Where an image will be drawn for this node (a preserved aspect shrinks it inside the rect).
Rect Renderer::ImageRect(const Image& image, Rect rect) {
    return image.preserveAspect ? FitAspect(rect, painter_.Images().NaturalSize(image.sprite)) : rect;
}

size_t Renderer::FirstShown(Vec2 canvas) {
    for (size_t i = items_.size(); i-- > 0;) {
        const Item& item = items_[i];
        const Rect r = item.rect;
        if (item.clipped || r.x > 0.0f || r.y > 0.0f || r.x + r.w < canvas.x || r.y + r.h < canvas.y) continue;
        const auto* image = item.node->Get<Image>();
        if (!image || image->preserveAspect) continue;
        if (painter_.CoversOutput(image->sprite, r, Multiply(ColorCues::Shown(image->color), ButtonTint(*item.node)),
                                  image->slice))
            return i;
    }
    return 0;
}

void Renderer::AddOccluders(const Item& item) {
    for (const auto& component : item.node->Components()) {
        const auto* image = dynamic_cast<const Image*>(component.get());
        if (!image) continue;
        Color tint = Multiply(ColorCues::Shown(image->color), ButtonTint(*item.node));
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
            Color tint = Multiply(ColorCues::Shown(image->color), ButtonTint(node));
            if (image->sprite.empty()) {
                painter_.FillRect(rect, tint);
                continue;
            }
            painter_.DrawImage(image->sprite, ImageRect(*image, rect), tint, image->slice);
        } else if (const auto* label = dynamic_cast<const Label*>(component.get())) {
            const TextInput* field =
                node.name == "Text" && node.Parent() ? node.Parent()->Get<TextInput>() : nullptr;
            if (!field) {
                // Text shrunk as far as it may go is cut at its rect rather than run into its neighbours.
                const bool clip = label->FitMode() == Label::Fit::Shrink;
                if (clip) painter_.PushClip(rect);
                painter_.DrawText(label->Layout(), {rect.x, rect.y}, CaptionAlpha(node));
                if (clip) painter_.PopClip();
                continue;
            }
            // A field's text scrolls sideways with its caret and never shows past its text area.
            const Rect box = node.Parent()->ScreenRect();
            painter_.PushClip({rect.x, box.y, rect.w, box.h});
            painter_.DrawText(label->Layout(), {rect.x + field->TextOffset(), rect.y}, CaptionAlpha(node));
            painter_.PopClip();
        } else if (const auto* graph = dynamic_cast<const LineGraph*>(component.get())) {
            DrawGraph(*graph, rect);
        } else if (const auto* input = dynamic_cast<const TextInput*>(component.get())) {
            if (!input->CaretVisible()) continue;
            Color caret{0.1f, 0.1f, 0.1f, 1.0f};
            if (Node* text = node.Find("Text"))
                if (const Label* l = text->Get<Label>()) caret = l->Style().color;
            painter_.FillRect(input->CaretRect(), caret);
        }
    }
}

// Grid lines across, then each line over them, all inside the graph's rect.
void Renderer::DrawGraph(const LineGraph& graph, Rect rect) {
    painter_.PushClip(rect);
    const float pixel = painter_.Scale() > 0 ? 1.0f / painter_.Scale() : 1.0f;
    for (float y : graph.gridY) {
        const Vec2 at = graph.ToCanvas({graph.viewX0, y}, rect);
        painter_.FillRect({rect.x, at.y - pixel, rect.w, 2 * pixel}, graph.gridColor);
    }
    for (const GraphLine& line : graph.lines) {
        graph.CanvasPoints(line, rect, pixel, graphPoints_);
        painter_.DrawPolyline(graphPoints_, line.color, line.thickness);
    }
    painter_.PopClip();
}

// Follows Draw, DrawNode and the world painter: whatever they read to draw goes in here.
uint64_t Renderer::Signature(const Scene& scene, const World* world, const Camera* camera) {
    Hash h;
    h.Add(scene.CanvasSize());
    h.Add(clearColor);
    h.Add(ColorCues::Generation());  // the palette recolours tints and texts alike
    VisitInDrawOrder(scene.Root(), [&](Node& node, const Rect* clip) {
        if (node.Components().empty()) return;
        h.Add(&node);
        h.Add(node.ScreenRect());
        h.Add(clip ? *clip : Rect{-1, -1, -1, -1});
        for (const auto& component : node.Components()) {
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                h.Add(image->sprite);
                h.Add(image->color);
                h.Add(image->slice);
                h.Add(image->preserveAspect);
                h.Add(ButtonTint(node));
            } else if (const auto* label = dynamic_cast<const Label*>(component.get())) {
                h.Add(label->Text());
                const TextStyle& st = label->Style();  // field by field: the struct has padding
                h.Add(st.fontSize);
                h.Add(st.color);
                h.Add(st.align);
                h.Add(st.valign);
                h.Add(st.wrap);
                h.Add(st.rich);
                h.Add(st.spriteScale);
                h.Add(label->MaxVisible());
                h.Add(label->FitMode());
                h.Add(label->MinFitScale());
                // A disabled button dims its caption.
                h.Add(CaptionAlpha(node));
            } else if (const auto* graph = dynamic_cast<const LineGraph*>(component.get())) {
                h.Add(graph->viewX0);
                h.Add(graph->viewX1);
                h.Add(graph->viewY0);
                h.Add(graph->viewY1);
                h.Add(graph->gridColor);
                for (float y : graph->gridY) h.Add(y);
                h.Add(graph->revision);
            } else if (const auto* input = dynamic_cast<const TextInput*>(component.get())) {
                h.Add(input->CaretVisible());
                if (input->CaretVisible()) h.Add(input->CaretRect());
                h.Add(input->TextOffset());
            }
        }
    });
    if (world && camera) {
        h.Add(camera->position);
        h.Add(camera->halfHeight);
        h.Add(camera->screenSize);
        const TileSet& tiles = world->Tiles();
        h.Add(tiles.Size());
        for (TileId id = 0; id < tiles.Size(); ++id) {
            h.Add(tiles.Get(id).sprite);
            h.Add(tiles.Get(id).tint);
        }
        for (const auto& layer : world->Layers()) {
            h.Add(layer.get());
            h.Add(layer->Version());
            h.Add(layer->visible);
            h.Add(layer->color);
            h.Add(layer->origin);
            h.Add(layer->cellSize);
            h.Add(layer->tileAnchor);
        }
        const WorldRect view = camera->VisibleRect();
        for (const auto& sprite : world->Sprites()) {
            if (!sprite->active || sprite->art.empty() || sprite->tint.a <= 0.0f) continue;
            if (!view.Overlaps(sprite->Bounds())) continue;
            h.Add(sprite.get());
            h.Add(sprite->art);
            h.Add(sprite->tint);
            h.Add(sprite->Bounds());
            h.Add(sprite->sortingOrder);
        }
    }
    return h.Value();
}

// The metrics and the caller share one FontLibrary. Passing the returned pointer to the window
// makes text get measured and drawn with the same faces.
std::shared_ptr<const FontLibrary> InstallFontMetrics(std::string fontDir) {
    auto fonts = std::make_shared<const FontLibrary>(std::move(fontDir));
    SetDefaultFontMetrics(std::make_shared<TtfFontMetrics>(fonts));
    return fonts;
}

}  // namespace engine::sdl
