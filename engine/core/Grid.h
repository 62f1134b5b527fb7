#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A width x height table of values, as a map is: At(x, y) with x across and y down the rows.
template <class T>
class Grid {
  public:
    Grid() = default;
    Grid(int32_t width, int32_t height, const T& fill = T{})
        : width_(width > 0 ? width : 0),
          height_(height > 0 ? height : 0),
          cells_(size_t(width_) * size_t(height_), fill) {}

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    T& At(int32_t x, int32_t y) { return cells_[size_t(y) * size_t(width_) + size_t(x)]; }
    const T& At(int32_t x, int32_t y) const { return cells_[size_t(y) * size_t(width_) + size_t(x)]; }

    // Row by row, y = 0 first.
    std::vector<T>& Cells() { return cells_; }
    const std::vector<T>& Cells() const { return cells_; }

    bool operator==(const Grid&) const = default;

  private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<T> cells_;
};

}  // namespace engine
