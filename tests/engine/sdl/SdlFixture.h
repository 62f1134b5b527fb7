#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/sdl/Fonts.h"
#include "engine/sdl/Offscreen.h"

namespace engine::sdl::testing {

// One font library for the whole test run: opening the faces is the slow part.
inline std::shared_ptr<const FontLibrary> Fonts() {
    static auto fonts = std::make_shared<const FontLibrary>();
    return fonts;
}

// A throw-away art folder for images the tests design pixel by pixel.
class TempArt {
  public:
    TempArt() {
        dir_ = std::filesystem::temp_directory_path() /
               ("gunworks_art_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
    }
    ~TempArt() { std::filesystem::remove_all(dir_); }
    void Write(const std::string& file, const std::string& text) const { std::ofstream(dir_ / file) << text; }
    std::string Dir() const { return dir_.string(); }

  private:
    std::filesystem::path dir_;
};

inline bool Near(Color a, Color b, float tolerance = 0.08f) {
    auto close = [&](float x, float y) { return x - y < tolerance && y - x < tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

inline std::string Describe(Color c) {
    return "rgba(" + std::to_string(int(c.r * 255 + 0.5f)) + "," + std::to_string(int(c.g * 255 + 0.5f)) +
           "," + std::to_string(int(c.b * 255 + 0.5f)) + "," + std::to_string(int(c.a * 255 + 0.5f)) + ")";
}

}  // namespace engine::sdl::testing
