#pragma once
// A bitmap font of the 256 CP437 characters, as the print head strikes them: each glyph is a
// grid of dots, Width() columns across the character cell and Height() rows down the head.

#include <array>
#include <cstdint>

namespace tabry::preview {

inline constexpr int MaxGlyphWidth = 16;
inline constexpr int MaxGlyphHeight = 32;

// Row r, column c is a dot when rows[r] has the bit 0x8000 >> c.
struct Glyph {
    std::array<std::uint16_t, MaxGlyphHeight> rows{};
    friend bool operator==(const Glyph&, const Glyph&) = default;
};

class Font {
  public:
    // Pre: 1 <= width <= MaxGlyphWidth, 1 <= height <= MaxGlyphHeight.
    Font(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    bool Dot(std::uint8_t ch, int col, int row) const {
        return (glyphs_[ch].rows[static_cast<std::size_t>(row)] & (0x8000u >> col)) != 0;
    }
    void SetDot(std::uint8_t ch, int col, int row);
    const Glyph& GlyphOf(std::uint8_t ch) const { return glyphs_[ch]; }
    void SetGlyph(std::uint8_t ch, const Glyph& glyph) { glyphs_[ch] = glyph; }
    bool Blank(std::uint8_t ch) const { return glyphs_[ch] == Glyph{}; }

    // One glyph of another font, stretched or shrunk to this font's grid (nearest dot).
    void CopyGlyph(std::uint8_t ch, const Font& from);

    // The last column of the glyph that holds a dot, or -1.
    int LastColumn(std::uint8_t ch) const;

  private:
    int width_;
    int height_;
    std::array<Glyph, 256> glyphs_{};
};

// The program's own font, 8 x 8: letters, digits and signs in a 5 x 7 printer style, the box
// drawing, shade and block characters drawn across the full cell so that they join, accented
// letters built from their base letters, and a hollow box for the few symbols it lacks.
const Font& BuiltInFont();

}  // namespace tabry::preview
