/*
 * Turns sprite names into SDL textures in three stages, each cached separately. Find locates the
 * file once and remembers its kind and natural size, Get produces a raster for a bucketed pixel
 * size, and Composed stretches or 9-slices that raster onto a render target at its exact drawn
 * size. Later stages pull on earlier ones, so a caller can start at any of them. Textures belong
 * to the renderer passed to the constructor, which must outlive this object. The composed stage
 * draws with that same renderer and restores its render target afterwards.
 */
#include "engine/sdl/ImageCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

namespace engine::sdl {

namespace {

// Leaves `out` untouched when the file cannot be opened. An empty file still counts as read and
// gives an empty string, which Find then reports as an unreadable SVG.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// "12", "12px", "12.5" -> 12.5; units other than px are rare in our art and read as px.
float ParseLength(const char* text) {
    char* end = nullptr;
    float v = std::strtof(text, &end);
    // No digits at all ("abc", or the empty text of a missing attribute) leaves `end` at the start
    // and gives 0. The negated comparison also turns zero, negative and NaN values into 0, which
    // callers take as "not declared".
    return end == text || !(v > 0.0f) ? 0.0f : v;
}

Vec2 SvgNaturalSize(const pugi::xml_node& svg) {
    Vec2 size{ParseLength(svg.attribute("width").as_string()),
              ParseLength(svg.attribute("height").as_string())};
    // Both lengths must be usable; with just one of them the viewBox decides, and after that a
    // fixed 100 x 100.
    if (size.x > 0.0f && size.y > 0.0f) return size;
    float vb[4] = {0, 0, 0, 0};
    std::string box = svg.attribute("viewBox").as_string();
    std::replace(box.begin(), box.end(), ',', ' ');
    std::istringstream in(box);
    // A failed read leaves the remaining numbers at 0, so a short box such as "0 0 64" has no
    // height and falls through to the default.
    for (float& v : vb) in >> v;
    if (vb[2] > 0.0f && vb[3] > 0.0f) return {vb[2], vb[3]};
    return {100.0f, 100.0f};
}

}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, std::string artDir)
    : renderer_(renderer), artDir_(std::move(artDir)) {
    IMG_Init(IMG_INIT_PNG);
}

// Needs the renderer alive. Clear skips entries that merely borrow the magenta texture, so it is
// destroyed exactly once, here.
ImageCache::~ImageCache() {
    Clear();
    if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
}

// Invalidates references handed out by Get. What Find learned about the files stays, so the next
// Get makes a new raster without searching the art folder again.
void ImageCache::Clear() {
    for (auto& [key, t] : textures_)
        if (t.texture && !t.placeholder) SDL_DestroyTexture(t.texture);
    textures_.clear();
    composed_.Clear();
}

void ImageCache::EndFrame() {
    composed_.EndFrame();
}

// Works by finding the largest power of two not above `pixels` and rounding up to a multiple of an
// eighth of it. For 100 that is 64, a step of 8 and a result of 104. Results map to themselves,
// zero and negative sizes become 1, and 8192 is the ceiling.
int ImageCache::Bucket(int pixels) {
    if (pixels <= 8) return std::max(pixels, 1);
    if (pixels > 8192) return 8192;
    // Eight steps per octave: at most 12.5 % larger than asked.
    int high = 1;
    while (high * 2 <= pixels) high *= 2;
    int step = std::max(1, high / 8);
    return (pixels + step - 1) / step * step;
}

// Misses are stored as well as hits, so the disk is probed and the message logged once per name.
// The returned reference stays valid while other names are added, because map nodes do not move
// and nothing erases from `sources_`.
const ImageCache::Source& ImageCache::Find(std::string_view name) {
    if (auto it = sources_.find(name); it != sources_.end()) return it->second;
    Source src;
    std::string base = artDir_ + "/" + std::string(name);
    // A name with a path separator or "..", or an empty one, never leaves the art folder.
    bool safe = !name.empty() && name.find("..") == std::string_view::npos &&
                name.find('\\') == std::string_view::npos;
    // An .svg that opens but does not parse ends the search as not found; the .png is tried when
    // the .svg cannot be opened.
    if (safe && ReadFile(base + ".svg", src.svgText)) {
        pugi::xml_document doc;
        if (doc.load_string(src.svgText.c_str()) && doc.child("svg")) {
            src.svg = src.found = true;
            src.path = base + ".svg";
            src.natural = SvgNaturalSize(doc.child("svg"));
        } else {
            SDL_Log("image %s.svg is not a readable SVG", base.c_str());
        }
    } else if (safe) {
        src.path = base + ".png";
        // Decoded here just to learn its size; Rasterize loads the file again when a texture is
        // wanted.
        if (SDL_Surface* s = IMG_Load(src.path.c_str())) {
            src.found = true;
            src.natural = {static_cast<float>(s->w), static_cast<float>(s->h)};
            SDL_FreeSurface(s);
        }
    }
    if (!src.found)
        SDL_Log("image '%.*s' not found in %s; drawn as a magenta box", static_cast<int>(name.size()),
                name.data(), artDir_.c_str());
    return sources_.emplace(std::string(name), std::move(src)).first->second;
}

Vec2 ImageCache::NaturalSize(std::string_view name) {
    const Source& src = Find(name);
    return src.found ? src.natural : Vec2{};
}

bool ImageCache::Exists(std::string_view name) {
    return Find(name).found;
}

// Returns a texture the caller must own, or null when loading or uploading fails. `w` and `h`
// matter for SVGs alone; a PNG keeps the size of its file.
SDL_Texture* ImageCache::Rasterize(const Source& src, int w, int h) {
    SDL_Surface* surface = nullptr;
    if (src.svg) {
        // SDL_image rasterizes an SVG at its declared size, so declare the size we want; the viewBox
        // maps the artwork onto it.
        pugi::xml_document doc;
        doc.load_string(src.svgText.c_str());
        pugi::xml_node svg = doc.child("svg");
        // Without a viewBox a new width and height would change the page but not scale the
        // drawing. Art of natural size 64 x 32 gets a box of 0 0 64 32, which then stretches to
        // whatever size is set below.
        if (!svg.attribute("viewBox")) {
            Vec2 n = src.natural;
            svg.append_attribute("viewBox") =
                ("0 0 " + std::to_string(n.x) + " " + std::to_string(n.y)).c_str();
        }
        svg.remove_attribute("width");
        svg.remove_attribute("height");
        svg.remove_attribute("preserveAspectRatio");
        svg.append_attribute("width") = w;
        svg.append_attribute("height") = h;
        // Lets both axes scale independently. The default would keep the aspect and leave empty
        // bands when the bucketed width and height have another ratio.
        svg.append_attribute("preserveAspectRatio") = "none";
        std::ostringstream out;
        doc.save(out, "", pugi::format_raw);
        std::string text = out.str();
        // The stream reads straight from `text` without copying, so the string must live until
        // loading is done. The SVG loader does not close the stream, hence the explicit close.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        surface = IMG_LoadSVG_RW(rw);
        SDL_RWclose(rw);
    } else {
        surface = IMG_Load(src.path.c_str());
    }
    if (!surface) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // PNGs are drawn scaled; smooth filtering keeps them from looking blocky.
        if (!src.svg) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    return tex;
}

const ImageTexture& ImageCache::Placeholder() {
    if (!placeholder_.texture) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
        placeholder_.texture = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        placeholder_.width = placeholder_.height = 1;
        placeholder_.placeholder = true;
    }
    return placeholder_;
}

// The reference stays valid until Clear. A missing image returns the shared placeholder without
// adding an entry for the size.
const ImageTexture& ImageCache::Get(std::string_view name, int pixelW, int pixelH) {
    const Source& src = Find(name);
    if (!src.found) return Placeholder();
    // A PNG has one size; only SVGs are rasterized per size.
    int w = src.svg ? Bucket(pixelW) : 0;
    int h = src.svg ? Bucket(pixelH) : 0;
    if (auto it = textures_.find(std::tuple(name, w, h)); it != textures_.end()) return it->second;
    auto key = std::make_tuple(std::string(name), w, h);
    ImageTexture t;
    t.texture = Rasterize(src, std::max(w, 1), std::max(h, 1));
    if (!t.texture) {
        SDL_Log("image %s could not be rasterized: %s", src.path.c_str(), SDL_GetError());
        // Stores a copy of the placeholder handle under this key, so later calls do not repeat the
        // failing work. Its `placeholder` flag is what keeps Clear from destroying the shared
        // texture.
        return textures_.emplace(key, Placeholder()).first->second;
    }
    // The real size can differ from the request through bucketing or a PNG's fixed size, and
    // Painter's 9-slice cuts depend on it.
    SDL_QueryTexture(t.texture, nullptr, nullptr, &t.width, &t.height);
    return textures_.emplace(key, t).first->second;
}

}  // namespace engine::sdl

namespace engine::sdl {

const ComposedImage& ImageCache::Composed(std::string_view name, const ImageLayout& layout) {
    // The whole layout is part of the key, so a difference of one pixel in any cut or cell edge
    // makes a separate composed image.
    return composed_.Get(std::tuple(name, layout),
                         [&] { return Compose(Get(name, layout.rasterW, layout.rasterH), layout); });
}

namespace {

// `pitch` counts pixels, not bytes, and alpha is the top byte of ARGB8888. An empty area answers
// false so that a collapsed middle cell is not recorded as opaque.
bool AllOpaque(const std::vector<Uint32>& pixels, int pitch, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if ((pixels[static_cast<size_t>(j) * pitch + i] >> 24) != 0xFF) return false;
    return true;
}

}  // namespace

// The pieces are stretched onto a cleared texture without blending, exactly as they were stretched
// onto the screen before; the texture is then read back once to find its opaque part.
ComposedImage ImageCache::Compose(const ImageTexture& source, const ImageLayout& layout) {
    ComposedImage out;
    int n = layout.pieces == 3 ? 3 : 1;
    out.width = layout.dstX[n];
    out.height = layout.dstY[n];
    if (!source.texture || out.width <= 0 || out.height <= 0) return out;
    out.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out.width,
                                    out.height);
    if (!out.texture) return out;
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);

    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, out.texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Copies colour and alpha unchanged. Blending here would multiply colour by alpha once now and
    // again when drawn: white at alpha 128 would be stored as about 128 grey and come out too
    // dark.
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(source.texture, 255);
    // A plain image spans the whole raster whatever size it came in (a PNG has only one).
    std::array<int, 4> srcX = layout.srcX, srcY = layout.srcY;
    if (n == 1) {
        srcX = {0, source.width};
        srcY = {0, source.height};
    }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            SDL_Rect src{srcX[i], srcY[j], srcX[i + 1] - srcX[i], srcY[j + 1] - srcY[j]};
            SDL_Rect dst{layout.dstX[i], layout.dstY[j], layout.dstX[i + 1] - layout.dstX[i],
                         layout.dstY[j + 1] - layout.dstY[j]};
            // Borders of zero width, or borders that meet in a small rect, give empty cells that
            // have nothing to draw.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopy(renderer_, source.texture, &src, &dst);
        }
    // The raster is shared through the cache, so its blend mode is put back.
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);

    std::vector<Uint32> pixels(static_cast<size_t>(out.width) * out.height);
    bool read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), out.width * 4) == 0;
    // Must follow the read, which takes its pixels from the current target, and precede the early
    // return, or later drawing would land in this texture.
    SDL_SetRenderTarget(renderer_, previous);
    if (!read) return out;
    if (AllOpaque(pixels, out.width, 0, 0, out.width, out.height)) {
        out.opaqueW = out.width;
        out.opaqueH = out.height;
    } else if (n == 3) {
        // A frame with rounded corners usually has a solid middle.
        int x = layout.dstX[1], y = layout.dstY[1], w = layout.dstX[2] - x, h = layout.dstY[2] - y;
        if (AllOpaque(pixels, out.width, x, y, w, h)) {
            out.opaqueX = x;
            out.opaqueY = y;
            out.opaqueW = w;
            out.opaqueH = h;
        }
    }
    return out;
}

}  // namespace engine::sdl
