#pragma once
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/sdl/Painter.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine::sdl {

// Writes what an SDL_Renderer shows (window or surface) to a PNG. Returns false with a message in
// `error` when the pixels cannot be read or the file cannot be written.
bool SavePng(SDL_Renderer* renderer, const std::string& path, std::string* error = nullptr);

// A software renderer drawing into a surface of its own: screenshots, tests and the headless
// `--screenshot` need no display and no GPU.
class Offscreen {
  public:
    // Throws std::runtime_error when the surface or the renderer cannot be made.
    Offscreen(int width, int height, std::shared_ptr<const FontLibrary> fonts,
              std::string artDir = GUNWORKS_ASSET_DIR "/art");
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    Painter& painter() { return *painter_; }
    SDL_Renderer* Sdl() const { return renderer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The pixel at output coordinates (out of range reads transparent black).
    Color PixelAt(int x, int y) const;
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

  private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

}  // namespace engine::sdl
