#pragma once
// An RGB picture, 8 bits a channel, rows top to bottom.

#include <cstdint>
#include <vector>

namespace tabry::preview {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Raster {
  public:
    Raster() = default;
    Raster(int width, int height, Rgb fill = {255, 255, 255});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgb At(int x, int y) const;
    void Set(int x, int y, Rgb colour);
    void Fill(Rgb colour);

    // Channel bytes of row y (3 * Width() of them).
    std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * Stride(); }
    const std::uint8_t* Row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * Stride();
    }
    std::size_t Stride() const { return static_cast<std::size_t>(width_) * 3; }

    // Pixels per inch, recorded in the picture so that it prints at the label's size.
    int dotsPerInch = 0;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace tabry::preview
