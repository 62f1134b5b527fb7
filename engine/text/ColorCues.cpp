#include "engine/text/ColorCues.h"

#include <array>

namespace engine {

namespace {

struct Cue {
    uint8_t r, g, b;     // the colour as the texts write it
    uint8_t sr, sg, sb;  // its counterpart in the safe palette
    bool shortfall;
};

// The reds every "not enough" is written in, the lighter red of a missing auxiliary part, and the
// greens that mean "good" (an easy company). Colours are matched on their RGB; alpha is kept.
constexpr std::array<Cue, 6> kCues = {{
    {0xFF, 0x4A, 0x4A, 0xFF, 0x9F, 0x1C, true},   // stocks, population, building prices, overall value
    {0xFF, 0x3B, 0x00, 0xFF, 0x9F, 0x1C, true},   // gun-making costs and missed requirements
    {0xFF, 0x00, 0x11, 0xFF, 0x9F, 0x1C, true},   // time running out
    {0xFF, 0x36, 0x34, 0xFF, 0x9F, 0x1C, true},   // a main part type with no part
    {0xFF, 0x62, 0x58, 0xFF, 0xC8, 0x80, true},   // an auxiliary part type with no part
    {0x0F, 0xFF, 0x00, 0x4D, 0xB8, 0xFF, false},  // "Easy"
}};

bool g_safe = false;
uint32_t g_generation = 0;

uint8_t Byte(float v) {
    const float c = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

const Cue* Find(Color c) {
    const uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b);
    for (const Cue& cue : kCues)
        if (cue.r == r && cue.g == g && cue.b == b) return &cue;
    return nullptr;
}

}  // namespace

bool ColorCues::IsShortfall(Color c) {
    const Cue* cue = Find(c);
    return cue && cue->shortfall;
}

Color ColorCues::Shown(Color c) {
    if (!g_safe) return c;
    const Cue* cue = Find(c);
    if (!cue) return c;
    Color out = Color::FromRgba8(cue->sr, cue->sg, cue->sb);
    out.a = c.a;
    return out;
}

void ColorCues::SetSafePalette(bool on) {
    if (on == g_safe) return;
    g_safe = on;
    ++g_generation;
}

bool ColorCues::SafePalette() {
    return g_safe;
}

uint32_t ColorCues::Generation() {
    return g_generation;
}

}  // namespace engine
