#include "engine/sdl/Offscreen.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <stdexcept>

namespace engine::sdl {

bool SavePng(SDL_Renderer* renderer, const std::string& path, std::string* error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (error) *error = std::string("cannot read the picture size: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        if (error)
            *error = std::string("out of memory for a ") + std::to_string(w) + "x" + std::to_string(h) +
                     " picture";
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok && error) *error = std::string("cannot read the pixels: ") + SDL_GetError();
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        ok = false;
        if (error) *error = "cannot write " + path + ": " + IMG_GetError();
    }
    SDL_FreeSurface(shot);
    return ok;
}

Offscreen::Offscreen(int width, int height, std::shared_ptr<const FontLibrary> fonts, std::string artDir)
    : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::runtime_error("offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is out of range");
    // ARGB8888, the format of SDL's textures, keeps the software blitters on their fast paths.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
    }
    painter_ = std::make_unique<Painter>(renderer_, std::move(fonts), std::move(artDir));
}

Offscreen::~Offscreen() {
    painter_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

Color Offscreen::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const Uint8* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
    return Color::FromRgba8(r, g, b, a);
}

bool Offscreen::SavePng(const std::string& path, std::string* error) const {
    return sdl::SavePng(renderer_, path, error);
}

}  // namespace engine::sdl
