/*
 * Renders without a window and saves what a renderer holds as a PNG. Offscreen stacks a surface, a
 * software renderer drawing into it and a Painter on top, built in that order and torn down in
 * reverse. Saving reads the pixels into a temporary surface, encodes them to memory and then
 * writes the bytes in one go, so each step can report its own error.
 */
#include "engine/sdl/Offscreen.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <stdexcept>
#include <string>

#include "engine/storage/AtomicFile.h"

namespace engine::sdl {

namespace {

// The PNG of `surface` in memory, through a stream that appends to `out`.
bool EncodePng(SDL_Surface* surface, std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    // The stream borrows `out` and does not own it; closing frees just the stream object.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    // Bytes are only appended, so the current position and the end are both the string's length.
    // That is enough to answer a position query; real seeks fail.
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        const auto* s = static_cast<std::string*>(c->hidden.unknown.data1);
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
            return static_cast<Sint64>(s->size());
        return SDL_SetError("a PNG stream cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    // Passing 1 makes SDL_image close the stream, so the stream must not be touched after this
    // call.
    return IMG_SavePNG_RW(surface, rw, /*freedst=*/1) == 0;
}

}  // namespace

// `error` may be null. Failures after the surface exists are carried in `ok` instead of returning
// at once, so the surface is freed on one path.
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
    // Reads with the surface's own pitch and the same format it was created with, so rows and
    // channels line up.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok && error) *error = std::string("cannot read the pixels: ") + SDL_GetError();
    std::string png;
    if (ok && !EncodePng(shot, png)) {
        ok = false;
        if (error) *error = std::string("cannot encode the picture: ") + IMG_GetError();
    }
    SDL_FreeSurface(shot);
    // Written by our own file code, which checks every write: SDL_image's file writer reports a full
    // disk as success and leaves an empty file.
    return ok && WriteWholeFile(path, png, error);
}

Offscreen::Offscreen(int width, int height, std::shared_ptr<const FontLibrary> fonts, std::string artDir)
    : width_(width), height_(height) {
    // Checked before anything is allocated. The largest accepted size, 16384 x 16384 at 4 bytes a
    // pixel, already takes 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::runtime_error("offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is out of range");
    // ARGB8888, the format of SDL's textures, keeps the software blitters on their fast paths.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // A constructor that throws does not run its destructor, so the surface has to be released
        // by hand.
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

// Reads the surface memory directly, without going through the renderer.
Color Offscreen::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // `pitch` is in bytes and may include padding, so the row is found with byte arithmetic before
    // indexing whole 32-bit pixels.
    const Uint8* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
    return Color::FromRgba8(r, g, b, a);
}

bool Offscreen::SavePng(const std::string& path, std::string* error) const {
    // The qualifier reaches the free function; the bare name would find this member.
    return sdl::SavePng(renderer_, path, error);
}

}  // namespace engine::sdl
