/*
 * Small value types for positions, areas and colours; their equality is exact, with no tolerance
 * for rounding.
 */
#pragma once
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

// Screen rectangles are in canvas pixels, origin top-left, y growing downwards.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    // Left and top edges are inside, right and bottom edges outside, so a point on the border of
    // two touching rectangles hits one of them. A zero width or height contains nothing.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Defaults to opaque white.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
    static Color FromRgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        // Maps 0 to 0.0 and 255 to exactly 1.0.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

}  // namespace engine
