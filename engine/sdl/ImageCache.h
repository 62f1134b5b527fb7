#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Geometry.h"
#include "engine/sdl/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

struct ImageTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool placeholder = false;  // the image was missing; this is the magenta stand-in
};

// A sprite laid out once at the exact pixel size it is drawn (stretched, or 9-sliced), so drawing it
// is a 1:1 copy, and its fully opaque part can be copied without blending.
struct ComposedImage {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // A part, in texture pixels, where every pixel is fully opaque; empty when there is none.
    int opaqueX = 0, opaqueY = 0, opaqueW = 0, opaqueH = 0;
};

// Where the pieces of a sprite go on its composed texture: the raster of `rasterW` x `rasterH` is cut
// at `srcX`/`srcY` and piece (i, j) is stretched over the cell between `dstX[i..i+1]`, `dstY[j..j+1]`.
// A plain image is one piece; a 9-slice image three by three.
struct ImageLayout {
    int rasterW = 0, rasterH = 0;
    int pieces = 1;  // 1 or 3 per axis
    std::array<int, 4> srcX{}, srcY{}, dstX{}, dstY{};
    friend auto operator<=>(const ImageLayout&, const ImageLayout&) = default;
};

// Sprites by name: `<artDir>/<name>.svg` rasterized at the size it is drawn (SVG stays sharp at every
// scale), else `<name>.png`. Sizes are rounded up to a few steps per octave so a resizing panel does
// not rasterize a new texture every frame. A missing image draws magenta and is logged once.
class ImageCache {
  public:
    ImageCache(SDL_Renderer* renderer, std::string artDir = GUNWORKS_ASSET_DIR "/art");
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The sprite rasterized to at least pixelW x pixelH (its aspect stretched to that box).
    const ImageTexture& Get(std::string_view name, int pixelW, int pixelH);
    // The size the artwork declares (SVG width/height or viewBox, PNG pixels), in canvas pixels;
    // 9-slice borders are measured in it. {0, 0} when the image is missing.
    Vec2 NaturalSize(std::string_view name);
    bool Exists(std::string_view name);
    // The sprite composed by `layout` (its size is dstX[pieces] x dstY[pieces]); kept while drawn.
    const ComposedImage& Composed(std::string_view name, const ImageLayout& layout);
    // Drops composed images not drawn during the last few frames (a panel that animates its size
    // would otherwise leave one behind per frame).
    void EndFrame();
    void Clear();
    size_t ComposedCount() const { return composed_.Size(); }

    // Rounds a pixel extent up to the size step used for caching.
    static int Bucket(int pixels);

  private:
    struct Source {
        bool svg = false;
        bool found = false;
        std::string path;
        std::string svgText;  // the file, kept to rasterize more sizes
        Vec2 natural;
    };
    const Source& Find(std::string_view name);
    SDL_Texture* Rasterize(const Source& src, int w, int h);
    const ImageTexture& Placeholder();
    ComposedImage Compose(const ImageTexture& source, const ImageLayout& layout);

    SDL_Renderer* renderer_;
    std::string artDir_;
    std::map<std::string, Source, std::less<>> sources_;
    // Rasters are kept for the program's life: a sprite drawn once is usually drawn again.
    std::map<std::tuple<std::string, int, int>, ImageTexture, NamedKeyLess> textures_;
    TextureCache<std::tuple<std::string, ImageLayout>, ComposedImage> composed_;
    ImageTexture placeholder_;
};

}  // namespace engine::sdl
