#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/text/FontMetrics.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

enum class FontWeight { Regular, Bold };

// The game's typeface opened with SDL_ttf, one TTF_Font per weight and whole pixel size, kept open.
// Needs no video subsystem, so headless runs lay text out with the same metrics as the window.
class FontLibrary {
  public:
    // `fontDir` holds NanumSquareRoundR.ttf and NanumSquareRoundB.ttf. Throws std::runtime_error naming
    // the file when a face cannot be opened.
    explicit FontLibrary(std::string fontDir = GUNWORKS_FONT_DIR);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at a whole pixel size (sizes below 1 open at 1).
    TTF_Font* Get(int pixelSize, FontWeight weight = FontWeight::Regular) const;

  private:
    std::string paths_[2];
    mutable std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

// FontMetrics from the real face. A fractional size is measured at the nearest whole size and scaled,
// so layout changes smoothly with size.
class TtfFontMetrics final : public FontMetrics {
  public:
    explicit TtfFontMetrics(std::shared_ptr<const FontLibrary> fonts,
                            FontWeight weight = FontWeight::Regular);
    float Advance(char32_t codePoint, float size) const override;
    float LineHeight(float size) const override;
    float Ascent(float size) const override;

    const FontLibrary& Library() const { return *fonts_; }

  private:
    struct SizeMetrics {
        float lineSkip = 0.0f;
        float ascent = 0.0f;
        std::unordered_map<char32_t, float> advances;
    };
    SizeMetrics& At(int pixelSize) const;

    std::shared_ptr<const FontLibrary> fonts_;
    FontWeight weight_;
    mutable std::unordered_map<int, SizeMetrics> sizes_;
};

}  // namespace engine::sdl
