#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

struct ImageTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool placeholder = false;  // the image was missing; this is the magenta stand-in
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
    void Clear();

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

    SDL_Renderer* renderer_;
    std::string artDir_;
    std::map<std::string, Source, std::less<>> sources_;
    std::map<std::tuple<std::string, int, int>, ImageTexture> textures_;
    ImageTexture placeholder_;
};

}  // namespace engine::sdl
