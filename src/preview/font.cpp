/*
 * Keeps each glyph as 16-bit rows with column 0 in the top bit, which setting, scaling and
 * measuring share.
 */
#include "preview/font.h"

namespace tabry::preview {

Font::Font(int width, int height) : width_(width), height_(height) {}

void Font::SetDot(std::uint8_t ch, int col, int row) {
    glyphs_[ch].rows[static_cast<std::size_t>(row)] |= static_cast<std::uint16_t>(0x8000u >> col);
}

void Font::CopyGlyph(std::uint8_t ch, const Font& from) {
    Glyph glyph;
    for (int r = 0; r < height_; ++r) {
        // Rounds down, so growing 8 rows to 16 reads source row 3 for rows 6 and 7.
        const int fromRow = r * from.Height() / height_;
        for (int c = 0; c < width_; ++c) {
            if (from.Dot(ch, c * from.Width() / width_, fromRow)) {
                glyph.rows[static_cast<std::size_t>(r)] |= static_cast<std::uint16_t>(0x8000u >> c);
            }
        }
    }
    // Stored only when complete, so old dots vanish and `from` may be this font.
    glyphs_[ch] = glyph;
}

int Font::LastColumn(std::uint8_t ch) const {
    std::uint16_t all = 0;
    for (int r = 0; r < height_; ++r) all |= glyphs_[ch].rows[static_cast<std::size_t>(r)];
    for (int c = width_ - 1; c >= 0; --c) {
        if (all & (0x8000u >> c)) return c;
    }
    return -1;
}

}  // namespace tabry::preview
