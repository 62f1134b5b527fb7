/*
 * Turns canvas-coordinate drawing calls into SDL calls on whole output pixels. Begin fixes the
 * scale and offset for the frame, and the drawing methods convert their rects through Pixels with
 * them, so Begin comes first and End last. Sprites go through Layout, which decides the cells, and
 * the image cache, which hands back a composed texture to copy 1:1; text comes from the text cache
 * in the same spirit. A stack of clip rects limits what is drawn, and a separate list of opaque
 * areas answers Covered for callers that want to skip hidden work.
 */
#include "engine/sdl/Painter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {
// Rounds to the nearest step, so 0.5 gives 128 and an alpha of 0.999 already gives 255. The
// opacity tests below therefore compare Byte(a) with 255, the value SDL receives, rather than the
// float with 1.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer, std::shared_ptr<const FontLibrary> fonts, std::string artDir)
    : renderer_(renderer), fonts_(fonts), images_(renderer, std::move(artDir)), texts_(renderer, fonts) {}

Painter::~Painter() = default;

// The occluders are dropped here and not in End, so they have to be added after Begin and before
// the drawing that asks Covered.
void Painter::Begin(Vec2 canvas, Color clear) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clips_.clear();
    occluders_.clear();
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    if (canvas.x <= 0.0f || canvas.y <= 0.0f) canvas = {720.0f, 1280.0f};
    // The smaller ratio lets the whole canvas fit, and the spare room is split into two bars. A
    // 720 x 1280 canvas on a 1920 x 1080 output gets min(2.667, 0.84375) = 0.84375, is 607.5
    // pixels wide and starts at x = 656.25.
    scale_ = std::min(outW_ / canvas.x, outH_ / canvas.y);
    // An output of zero size would leave a scale of 0, which ToCanvas divides by.
    if (!(scale_ > 0.0f)) scale_ = 1.0f;
    offset_ = {(outW_ - canvas.x * scale_) * 0.5f, (outH_ - canvas.y * scale_) * 0.5f};
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderClear(renderer_);
}

void Painter::End() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clips_.clear();
    texts_.EndFrame();
    images_.EndFrame();
}

// Edges are rounded, not the size, so neighbouring rects meet without gaps or overlaps.
Painter::PixelRect Painter::Pixels(Rect r) const {
    // With scale 1.5 and no offset, x = 1, w = 1 spans pixels 2 to 3, and its neighbour x = 2, w =
    // 1 spans 3 to 5: the widths differ but the shared edge is 3 in both.
    Vec2 a = ToPixels({r.x, r.y});
    Vec2 b = ToPixels({r.x + r.w, r.y + r.h});
    int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
    // A negative size becomes zero, and a thin rect can round to zero too, so callers test w and h
    // before drawing.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Painter::FillRect(Rect r, Color c) {
    if (c.a <= 0.0f) return;
    PixelRect p = Pixels(r);
    if (p.w == 0 || p.h == 0) return;
    SDL_Rect sr{p.x, p.y, p.w, p.h};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderFillRect(renderer_, &sr);
}

void Painter::DrawPolyline(std::span<const Vec2> points, Color c, float thickness) {
    if (c.a <= 0.0f || points.size() < 2) return;
    // Half the width in pixels, at least 0.5, so a thin line on a small output still covers about
    // one pixel.
    const float half = std::max(0.5f, thickness * scale_ * 0.5f);
    const SDL_Color color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    lineVertices_.clear();
    lineVertices_.reserve((points.size() - 1) * 6);
    auto vertex = [&](float x, float y) {
        SDL_Vertex v{};
        v.position = {x, y};
        v.color = color;
        lineVertices_.push_back(v);
    };
    Vec2 a = ToPixels(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2 b = ToPixels(points[i]);
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // The start point `a` stays put when a segment is skipped, so tiny steps add up: of two
        // steps of 0.0006 pixels the first is skipped and the second is measured from the old
        // start as 0.0012 and drawn. The test also keeps the division by len away from zero.
        if (len < 1e-3f) continue;
        // Along and across the segment, half the width each; the ends reach half a width past the
        // points, so consecutive segments overlap at their joint instead of leaving a notch.
        const float ux = dx / len * half, uy = dy / len * half;
        const float nx = -uy, ny = ux;
        const float x0 = a.x - ux, y0 = a.y - uy, x1 = b.x + ux, y1 = b.y + uy;
        // Two triangles sharing a diagonal make the quad. The vertices are listed in full, six per
        // segment, because the draw call below passes no indices.
        vertex(x0 + nx, y0 + ny);
        vertex(x1 + nx, y1 + ny);
        vertex(x1 - nx, y1 - ny);
        vertex(x0 + nx, y0 + ny);
        vertex(x1 - nx, y1 - ny);
        vertex(x0 - nx, y0 - ny);
        a = b;
    }
    if (lineVertices_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, lineVertices_.data(), static_cast<int>(lineVertices_.size()),
                       nullptr, 0);
}

// The top and bottom strips take the full width and the sides only the height between them, so a
// translucent outline does not blend twice at its corners. When t is more than half the height the
// sides get a negative height, which Pixels turns into nothing.
void Painter::OutlineRect(Rect r, Color c, float t) {
    FillRect({r.x, r.y, r.w, t}, c);
    FillRect({r.x, r.y + r.h - t, r.w, t}, c);
    FillRect({r.x, r.y + t, t, r.h - 2 * t}, c);
    FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

// The layout is part of the key of the composed image, so its cells are relative to `dst` and hold
// no screen position: a sprite that moves without changing its rounded cells reuses its texture.
// `dst` is filled in on both paths.
ImageLayout Painter::Layout(std::string_view sprite, Rect r, SliceBorder border, PixelRect& dst) {
    ImageLayout layout;
    dst = Pixels(r);
    if (!border.Any()) {
        layout.rasterW = dst.w;
        layout.rasterH = dst.h;
        layout.dstX = {0, dst.w};
        layout.dstY = {0, dst.h};
        return layout;
    }

    // 9-slice: rasterize at the natural size times the canvas scale, so a corner of the raster is
    // exactly the corner drawn on screen.
    Vec2 natural = images_.NaturalSize(sprite);
    // A missing image has no natural size; the rect stands in for it so the borders still have a
    // unit to be measured in.
    if (natural.x <= 0.0f || natural.y <= 0.0f) natural = {r.w, r.h};
    int texW = std::max(1, static_cast<int>(std::lround(natural.x * scale_)));
    int texH = std::max(1, static_cast<int>(std::lround(natural.y * scale_)));
    // The raster may come a little larger (sizes are bucketed; a PNG has one size): cut it where the
    // borders fall in the size it has.
    const ImageTexture& raster = images_.Get(sprite, texW, texH);
    int rasterW = raster.width, rasterH = raster.height;
    // For a natural width of 48 at scale 1.5 the request is 72 pixels. If the raster comes back 80
    // wide, sx is 1.667 and a border of 12 is cut at 20 on the left and at 60 on the right.
    float sx = rasterW / natural.x, sy = rasterH / natural.y;  // raster pixels per natural unit

    // A rect smaller than its two borders shrinks the borders in proportion. Cells are placed with
    // the rounding of the screen, so neighbouring pieces meet as they would drawn one by one.
    float shrinkX = border.left + border.right > r.w ? r.w / (border.left + border.right) : 1.0f;
    float shrinkY = border.top + border.bottom > r.h ? r.h / (border.top + border.bottom) : 1.0f;
    // For a width of 30 with borders 20 and 40, shrinkX is 0.5 and the cuts fall at 0, 10, 10 and
    // 30: the middle column vanishes and the borders do not cross.
    float cx[4] = {r.x, r.x + border.left * shrinkX, r.x + r.w - border.right * shrinkX, r.x + r.w};
    float cy[4] = {r.y, r.y + border.top * shrinkY, r.y + r.h - border.bottom * shrinkY, r.y + r.h};
    layout.pieces = 3;
    // This is the size asked for, while srcX and srcY are in pixels of the raster that came back,
    // which may be larger.
    layout.rasterW = texW;
    layout.rasterH = texH;
    layout.srcX = {0, static_cast<int>(std::lround(border.left * sx)),
                   rasterW - static_cast<int>(std::lround(border.right * sx)), rasterW};
    layout.srcY = {0, static_cast<int>(std::lround(border.top * sy)),
                   rasterH - static_cast<int>(std::lround(border.bottom * sy)), rasterH};
    for (int i = 0; i < 4; ++i) {
        layout.dstX[i] = std::clamp(static_cast<int>(std::lround(ToPixels({cx[i], 0}).x)) - dst.x, 0, dst.w);
        layout.dstY[i] = std::clamp(static_cast<int>(std::lround(ToPixels({0, cy[i]}).y)) - dst.y, 0, dst.h);
    }
    return layout;
}

void Painter::DrawImage(std::string_view sprite, Rect r, Color tint, SliceBorder border) {
    // Tested before Layout, which may rasterize, so a sprite outside the output or the clip costs
    // no texture.
    if (tint.a <= 0.0f || !Visible(r)) return;
    PixelRect dst;
    ImageLayout layout = Layout(sprite, r, border, dst);
    if (dst.w == 0 || dst.h == 0) return;
    const ComposedImage& image = images_.Composed(sprite, layout);
    if (!image.texture) return;
    // The colour and alpha modulation stay on the cached texture, which other draws of the same
    // sprite share, so both are set for every draw.
    SDL_SetTextureColorMod(image.texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(image.texture, Byte(tint.a));
    // Copying without blending ignores alpha, so it is right only when the tint is fully opaque
    // too.
    if (Byte(tint.a) < 255 || image.opaqueW == 0) {
        Copy(image.texture, {0, 0, image.width, image.height}, dst.x, dst.y, SDL_BLENDMODE_BLEND);
        return;
    }
    // The opaque part is copied straight, the ring around it blended.
    int ox = image.opaqueX, oy = image.opaqueY, ow = image.opaqueW, oh = image.opaqueH;
    // The top and bottom strips span the full width, the side strips only the opaque part's
    // height, so no pixel is drawn twice. In a 100 x 60 image with an opaque part of 80 x 44 at
    // (10, 8), the strips are 100 x 8 twice and 10 x 44 twice. Copy drops empty ones.
    int right = ox + ow, bottom = oy + oh;
    Copy(image.texture, {ox, oy, ow, oh}, dst.x, dst.y, SDL_BLENDMODE_NONE);
    Copy(image.texture, {0, 0, image.width, oy}, dst.x, dst.y, SDL_BLENDMODE_BLEND);
    Copy(image.texture, {0, bottom, image.width, image.height - bottom}, dst.x, dst.y, SDL_BLENDMODE_BLEND);
    Copy(image.texture, {0, oy, ox, oh}, dst.x, dst.y, SDL_BLENDMODE_BLEND);
    Copy(image.texture, {right, oy, image.width - right, oh}, dst.x, dst.y, SDL_BLENDMODE_BLEND);
}

// A part of a composed texture 1:1 at its place under a texture drawn with its top-left at (x, y).
void Painter::Copy(SDL_Texture* texture, SDL_Rect part, int x, int y, SDL_BlendMode mode) {
    if (part.w <= 0 || part.h <= 0) return;
    SDL_Rect d{x + part.x, y + part.y, part.w, part.h};
    if (!VisiblePixels({d.x, d.y, d.w, d.h})) return;
    SDL_SetTextureBlendMode(texture, mode);
    SDL_RenderCopy(renderer_, texture, &part, &d);
}

// The blend mode is left as the texture's owner set it; only the modulation is changed here.
void Painter::CopyTexture(SDL_Texture* texture, Rect r, Color mod) {
    if (!texture || mod.a <= 0.0f || !Visible(r)) return;
    PixelRect p = Pixels(r);
    if (p.w == 0 || p.h == 0) return;
    SDL_SetTextureColorMod(texture, Byte(mod.r), Byte(mod.g), Byte(mod.b));
    SDL_SetTextureAlphaMod(texture, Byte(mod.a));
    SDL_Rect d{p.x, p.y, p.w, p.h};
    SDL_RenderCopy(renderer_, texture, nullptr, &d);
}

void Painter::DrawText(const TextLayout& layout, Vec2 origin, float alpha, FontWeight weight) {
    for (const GlyphRun& run : layout.runs) {
        float a = run.color.a * alpha;
        if (a <= 0.0f) continue;
        if (run.sprite >= 0) {
            // The icon is centred in the run's width and reaches 15% of its side below the
            // baseline. With side 20, width 24 and ascent 18 it starts 2 to the right and spans 1
            // to 21 down, the baseline being at 18. It is tinted white, so the run's colour does
            // not tint it.
            float side = run.fontSize;
            Rect box{origin.x + run.position.x + (run.width - side) * 0.5f,
                     origin.y + run.position.y + run.ascent - side * 0.85f, side, side};
            DrawImage("icon_" + std::to_string(run.sprite), box, Color{1, 1, 1, alpha});
            continue;
        }
        if (run.text.empty()) continue;
        // Text is rasterized at its output pixel size, so size 20 at scale 1.5 asks for 30.
        int px = std::max(1, static_cast<int>(std::lround(run.fontSize * scale_)));
        const TextTexture* t = texts_.Get(run.text, px, weight);
        if (!t) continue;
        Vec2 baseline = ToPixels({origin.x + run.position.x, origin.y + run.position.y + run.ascent});
        // The baseline is rounded first and the whole-pixel ascent taken off after, so runs of
        // different sizes on one line share the same pixel baseline.
        SDL_Rect d{static_cast<int>(std::lround(baseline.x)),
                   static_cast<int>(std::lround(baseline.y)) - t->ascent, t->width, t->height};
        // The cache is asked for text, size and weight but no colour; the colour is applied here,
        // at each draw.
        SDL_SetTextureColorMod(t->texture, Byte(run.color.r), Byte(run.color.g), Byte(run.color.b));
        SDL_SetTextureAlphaMod(t->texture, Byte(a));
        SDL_RenderCopy(renderer_, t->texture, nullptr, &d);
    }
}

namespace {
constexpr int kMinOccluderSide = 32;  // smaller ones hide little and cost a test per tile
}  // namespace

// Goes through the same Layout and Composed calls as DrawImage, so the area matches the pixels
// drawn later, provided the arguments are the same.
void Painter::AddOccluder(std::string_view sprite, Rect r, Color tint, SliceBorder border, const Rect* clip) {
    if (Byte(tint.a) < 255) return;
    PixelRect dst;
    ImageLayout layout = Layout(sprite, r, border, dst);
    if (dst.w < kMinOccluderSide || dst.h < kMinOccluderSide) return;
    const ComposedImage& image = images_.Composed(sprite, layout);
    if (!image.texture) return;
    AddOccluderPixels({dst.x + image.opaqueX, dst.y + image.opaqueY, image.opaqueW, image.opaqueH}, clip);
}

bool Painter::CoversOutput(std::string_view sprite, Rect r, Color tint, SliceBorder border) {
    if (Byte(tint.a) < 255) return false;
    PixelRect dst = Pixels(r);
    if (!sprite.empty()) {
        const ImageLayout layout = Layout(sprite, r, border, dst);
        const ComposedImage& image = images_.Composed(sprite, layout);
        if (!image.texture || image.opaqueW == 0) return false;
        dst = {dst.x + image.opaqueX, dst.y + image.opaqueY, image.opaqueW, image.opaqueH};
    }
    // Measured against the output, bars included. A rect as large as a 720 x 1280 canvas covers a
    // 1080 x 1920 output, but on 1200 x 1920 it starts at x = 60 and does not. The clip is not
    // considered, so callers must rule it out.
    return dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= outW_ && dst.y + dst.h >= outH_;
}

void Painter::AddOccluder(Rect fill, Color color, const Rect* clip) {
    if (Byte(color.a) == 255) AddOccluderPixels(Pixels(fill), clip);
}

void Painter::AddOccluderPixels(PixelRect p, const Rect* clip) {
    if (clip) {
        PixelRect c = Pixels(*clip);
        int x0 = std::max(p.x, c.x), y0 = std::max(p.y, c.y);
        int x1 = std::min(p.x + p.w, c.x + c.w), y1 = std::min(p.y + p.h, c.y + c.h);
        // A rect outside the clip gets a negative size here, which the minimum side below rejects
        // along with images that have no opaque part.
        p = {x0, y0, x1 - x0, y1 - y0};
    }
    if (p.w >= kMinOccluderSide && p.h >= kMinOccluderSide) occluders_.push_back(p);
}

// One occluder has to contain the whole rect; two that hide it only together do not count.
bool Painter::Covered(Rect r) const {
    PixelRect p = Pixels(r);
    for (const PixelRect& o : occluders_)
        if (p.x >= o.x && p.y >= o.y && p.x + p.w <= o.x + o.w && p.y + p.h <= o.y + o.h) return true;
    return false;
}

void Painter::PushClip(Rect r) {
    PixelRect p = Pixels(r);
    if (!clips_.empty()) {
        const PixelRect& o = clips_.back();
        int x0 = std::max(p.x, o.x), y0 = std::max(p.y, o.y);
        int x1 = std::min(p.x + p.w, o.x + o.w), y1 = std::min(p.y + p.h, o.y + o.h);
        // The stored rect is already cut by all the outer ones, so the top of the stack alone is
        // the current clip. Inside an outer 0 to 100, an inner 80 to 150 is stored as x = 80, w =
        // 20.
        p = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips_.push_back(p);
    ApplyClip();
}

// Reapplying the new top brings back the outer clip, so each PushClip needs its PopClip before
// End.
void Painter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void Painter::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelRect& p = clips_.back();
    // An empty clip rect reads as "no clipping" to SDL; a one-pixel rect off the output clips all.
    SDL_Rect r = p.w > 0 && p.h > 0 ? SDL_Rect{p.x, p.y, p.w, p.h} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool Painter::Visible(Rect r) const {
    return VisiblePixels(Pixels(r));
}

bool Painter::VisiblePixels(PixelRect p) const {
    // Rects that merely touch an edge are outside. One that rounded to zero size can still pass,
    // which is why the drawing methods check the size themselves.
    if (p.x >= outW_ || p.y >= outH_ || p.x + p.w <= 0 || p.y + p.h <= 0) return false;
    if (clips_.empty()) return true;
    const PixelRect& c = clips_.back();
    return p.x < c.x + c.w && p.y < c.y + c.h && p.x + p.w > c.x && p.y + p.h > c.y;
}

}  // namespace engine::sdl
