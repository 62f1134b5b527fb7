#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/sdl/Painter.h"
#include "engine/sdl/WorldPainter.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/LineGraph.h"

namespace engine::sdl {

// Draws a frame: the world through its camera (if any), then the interface tree in drawing order
// (parents before children, siblings in order, overlays such as an open drop-down list last;
// scroll views clip their content; inactive nodes draw nothing). Works on a window's renderer and on
// an Offscreen alike. Draw does not present; the window does.
class Renderer {
  public:
    Renderer(SDL_Renderer* renderer, std::shared_ptr<const FontLibrary> fonts,
             std::string artDir = GUNWORKS_ASSET_DIR "/art");

    void Draw(const Scene& scene, const World* world = nullptr, const Camera* camera = nullptr);
    // A summary of everything Draw would put on screen for these arguments: while it stays the same,
    // drawing again gives the same picture, so a window can skip the frame. Cheap next to drawing.
    uint64_t Signature(const Scene& scene, const World* world = nullptr, const Camera* camera = nullptr);

    Painter& painter() { return painter_; }
    WorldPainter& worldPainter() { return world_; }
    // Behind the world and the interface.
    Color clearColor = Color::FromRgba8(0x1B, 0x22, 0x2C);

  private:
    // A node to draw, with its rect and the clip around it, listed before anything is drawn.
    struct Item {
        Node* node;
        Rect rect;
        Rect clip;
        bool clipped;
    };
    // A scroll view being drawn whose bars go over its content once that is drawn.
    struct OpenBars {
        const Node* view;
        std::array<std::optional<Rect>, 2> bars;
        Rect clip;
        bool clipped;
    };
    void DrawNode(Node& node, Rect rect);
    void AddOccluders(const Item& item);
    // The first listed item that shows: the last one whose picture covers the whole output, or 0.
    size_t FirstShown(Vec2 canvas);
    Rect ImageRect(const Image& image, Rect rect);
    void DrawGraph(const LineGraph& graph, Rect rect);
    std::vector<Item> items_;
    std::vector<OpenBars> bars_;
    std::vector<Vec2> graphPoints_;
    Painter painter_;
    WorldPainter world_;
};

// Lays labels out with the real face from now on (DefaultFontMetrics). Call once at start-up, also
// headless, so label sizes match what the window shows.
std::shared_ptr<const FontLibrary> InstallFontMetrics(std::string fontDir = GUNWORKS_FONT_DIR);

}  // namespace engine::sdl
