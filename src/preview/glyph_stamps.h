#pragma once
// Characters as the print head strikes them on white paper: the dots of the glyph in one
// style and colour, at one quarter-pixel position of the cell, drawn once and kept.

#include <cstdint>
#include <unordered_map>

#include "preview/dot_painter.h"
#include "preview/font.h"
#include "preview/print_marks.h"
#include "preview/raster.h"

namespace tabry::preview {

struct GlyphStamp {
    int left = 0, top = 0;  // the image's corner, from the pixel of the cell's top left corner
    Raster image;
    // The box of the pixels with ink, in image pixels (empty when right < left).
    int inkLeft = 0, inkTop = 0, inkRight = -1, inkBottom = -1;
};

class GlyphStamps {
  public:
    // Characters are placed to 1/Subpixels of a pixel.
    static constexpr int Subpixels = 4;

    // Odd streams can ask for every style of every character: at most `kept` stamps are kept.
    static constexpr std::size_t DefaultKept = 4096;

    // Pre: `font` outlives the stamps.
    GlyphStamps(const Font& font, int dotsPerInch, std::size_t kept = DefaultKept);

    // Pre: 0 <= phaseX, phaseY < Subpixels. The reference holds until the next call.
    const GlyphStamp& For(const PrintMark& mark, int phaseX, int phaseY);

    // What tells two stamps apart: character, style and phase.
    static std::uint64_t Key(const PrintMark& mark, int phaseX, int phaseY);

  private:
    GlyphStamp Draw(const PrintMark& mark, int phaseX, int phaseY) const;

    const Font& font_;
    int dpi_;
    DotPainter painter_;
    std::size_t kept_;
    std::unordered_map<std::uint64_t, GlyphStamp> stamps_;
};

}  // namespace tabry::preview
