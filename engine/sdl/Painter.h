#pragma once
#include <SDL2/SDL_blendmode.h>
#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/ImageCache.h"
#include "engine/sdl/TextCache.h"
#include "engine/text/RichText.h"
#include "engine/widgets/Image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// Insets of a 9-slice sprite in its natural size: the corners keep their size on screen, the edges
// stretch along one axis and the middle along both.
using engine::SliceBorder;

// Drawing in canvas coordinates on an SDL_Renderer (window or software surface). The canvas is
// scaled uniformly to the output and centred, so text and SVG art are rasterized at output pixels
// and stay sharp at every window size.
class Painter {
  public:
    Painter(SDL_Renderer* renderer, std::shared_ptr<const FontLibrary> fonts,
            std::string artDir = GUNWORKS_ASSET_DIR "/art");
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Starts a frame for a canvas of this size: computes the canvas-to-pixel transform and clears.
    void Begin(Vec2 canvasSize, Color clear);
    void End();

    void FillRect(Rect r, Color c);
    void OutlineRect(Rect r, Color c, float thickness = 2.0f);
    // A line through `points` (canvas units), `thickness` canvas units wide, with mitre-free joins
    // (each segment a quad, the joints filled by the next), inside the current clip.
    void DrawPolyline(std::span<const Vec2> points, Color c, float thickness = 2.0f);
    // A sprite by name stretched over `r`, multiplied by `tint`, 9-sliced when `border.Any()`.
    void DrawImage(std::string_view sprite, Rect r, Color tint, SliceBorder border = {});
    // A texture of our own (a map chunk) over `r`, colour-modulated.
    void CopyTexture(SDL_Texture* texture, Rect r, Color mod);
    // Laid-out text whose layout box has its top-left at `origin`. Runs with a sprite draw
    // "icon_<index>" from the art folder in a square of the run's size.
    void DrawText(const TextLayout& layout, Vec2 origin, float alpha = 1.0f,
                  FontWeight weight = FontWeight::Regular);

    // Areas the interface will cover with opaque pixels later in the frame (an image's opaque part, a
    // solid fill), inside `clip` if given. The world, drawn first, skips what lies wholly under one.
    // Begin forgets them.
    void AddOccluder(std::string_view sprite, Rect r, Color tint, SliceBorder border, const Rect* clip);
    void AddOccluder(Rect fill, Color color, const Rect* clip);
    // Whether `r` lies wholly under an occluder, so drawing it would change no pixel.
    bool Covered(Rect r) const;
    // Whether an image (or, with no sprite, a fill) drawn over `r` leaves no pixel of the output
    // showing what was drawn before it.
    bool CoversOutput(std::string_view sprite, Rect r, Color tint, SliceBorder border);

    // Clipping nests: each rect is intersected with the one around it.
    void PushClip(Rect r);
    void PopClip();
    // Whether anything of `r` would show inside the current clip (callers skip hidden subtrees).
    bool Visible(Rect r) const;

    float Scale() const { return scale_; }
    Vec2 Offset() const { return offset_; }
    Vec2 ToPixels(Vec2 canvas) const {
        return {offset_.x + canvas.x * scale_, offset_.y + canvas.y * scale_};
    }
    Vec2 ToCanvas(Vec2 pixels) const {
        return {(pixels.x - offset_.x) / scale_, (pixels.y - offset_.y) / scale_};
    }
    int OutputWidth() const { return outW_; }
    int OutputHeight() const { return outH_; }

    SDL_Renderer* Sdl() const { return renderer_; }
    ImageCache& Images() { return images_; }
    TextCache& Texts() { return texts_; }
    const FontLibrary& Fonts() const { return *fonts_; }

  private:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    PixelRect Pixels(Rect r) const;
    bool VisiblePixels(PixelRect p) const;
    void AddOccluderPixels(PixelRect p, const Rect* clip);
    ImageLayout Layout(std::string_view sprite, Rect r, SliceBorder border, PixelRect& dst);
    void Copy(SDL_Texture* texture, SDL_Rect part, int x, int y, SDL_BlendMode mode);
    void ApplyClip();

    SDL_Renderer* renderer_;
    std::shared_ptr<const FontLibrary> fonts_;
    ImageCache images_;
    TextCache texts_;
    float scale_ = 1.0f;
    Vec2 offset_{};
    int outW_ = 0, outH_ = 0;
    std::vector<PixelRect> clips_;
    std::vector<PixelRect> occluders_;
    std::vector<SDL_Vertex> lineVertices_;
};

}  // namespace engine::sdl
