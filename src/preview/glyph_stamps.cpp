/*
 * Draws a character's dots once onto a white raster and hands the same stamp out again for the
 * same character, style and phase. A request packs these into a key, looks it up in the map and
 * draws only on a miss. Drawing places the cell's corner a margin inside the image, strikes the
 * dots with the painter and last measures the box of inked pixels.
 */
#include "preview/glyph_stamps.h"

#include <algorithm>
#include <cmath>

#include "preview/label_geometry.h"

namespace tabry::preview {

namespace {

constexpr Rgb Paper = {255, 255, 255};

void FindInk(GlyphStamp& stamp) {
    const Raster& image = stamp.image;
    // The box starts inside out, with right and bottom still -1, so an image without ink keeps
    // right < left and loops over it do nothing.
    stamp.inkLeft = image.Width();
    stamp.inkTop = image.Height();
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.At(x, y) == Paper) continue;
            stamp.inkLeft = std::min(stamp.inkLeft, x);
            stamp.inkRight = std::max(stamp.inkRight, x);
            stamp.inkTop = std::min(stamp.inkTop, y);
            stamp.inkBottom = std::max(stamp.inkBottom, y);
        }
    }
}

}  // namespace

GlyphStamps::GlyphStamps(const Font& font, int dotsPerInch, std::size_t kept)
    : font_(font), dpi_(dotsPerInch), painter_(PinDiameterInches * dotsPerInch), kept_(kept) {}

std::uint64_t GlyphStamps::Key(const PrintMark& mark, int phaseX, int phaseY) {
    const PrintStyle& s = mark.style;
    // Each field has bits of its own: character 0 to 7, flags 8 to 10, script from 11, colour from
    // 16, phases from 24 and 32. A style field left out here would make two looks share one stamp.
    return mark.ch | (std::uint64_t{s.condensed} << 8) | (std::uint64_t{s.doubleWidth} << 9) |
           (std::uint64_t{s.doubleStrike} << 10) | (static_cast<std::uint64_t>(s.script) << 11) |
           (static_cast<std::uint64_t>(s.colour) << 16) |
           (static_cast<std::uint64_t>(phaseX) << 24) | (static_cast<std::uint64_t>(phaseY) << 32);
}

const GlyphStamp& GlyphStamps::For(const PrintMark& mark, int phaseX, int phaseY) {
    const std::uint64_t key = Key(mark, phaseX, phaseY);
    if (const auto it = stamps_.find(key); it != stamps_.end()) return it->second;
    // Dropping every stamp ends the references handed out before; a hit returns above and clears
    // nothing.
    if (stamps_.size() >= kept_) stamps_.clear();
    return stamps_.emplace(key, Draw(mark, phaseX, phaseY)).first->second;
}

GlyphStamp GlyphStamps::Draw(const PrintMark& mark, int phaseX, int phaseY) const {
    const PrintStyle& s = mark.style;
    const double colPitch = CellWidth(s) / font_.Width() * dpi_;
    const bool halfHeight = s.script != Script::None;
    // With an 8-row font at 144 dots per inch the rows lie 2 pixels apart, or 1 for scripts, and a
    // subscript starts 8 pixels down.
    const double rowPitch = CharacterHeightInches / font_.Height() / (halfHeight ? 2 : 1) * dpi_;
    const double top = s.script == Script::Sub ? CharacterHeightInches / 2 * dpi_ : 0;
    const double drop = DoubleStrikeDropInches * dpi_;
    const int strikes = s.doubleStrike ? 2 : 1;
    const int repeats = s.doubleWidth ? 2 : 1;  // double width prints every dot twice
    // The stamp reaches a dot's width beyond the cell on every side.
    const int reach = static_cast<int>(std::ceil(PinDiameterInches * dpi_)) + 1;
    GlyphStamp stamp;
    stamp.left = -reach;
    stamp.top = -reach;
    const int width = static_cast<int>(std::ceil(CellWidth(s) * dpi_)) + 2 * reach + 1;
    const int height =
        static_cast<int>(std::ceil(CharacterHeightInches * dpi_ + drop)) + 2 * reach + 1;
    stamp.image = Raster(width, height, Paper);
    const double originX = reach + phaseX / static_cast<double>(Subpixels);
    const double originY = reach + phaseY / static_cast<double>(Subpixels);
    for (int r = 0; r < font_.Height(); ++r) {
        for (int c = 0; c < font_.Width(); ++c) {
            if (!font_.Dot(mark.ch, c, r)) continue;
            const double x = originX + (c + 0.5) * colPitch;
            const double y = originY + top + (r + 0.5) * rowPitch;
            for (int pass = 0; pass < strikes; ++pass) {
                for (int k = 0; k < repeats; ++k) {
                    painter_.Strike(stamp.image, x + k * colPitch / 2, y + pass * drop, s.colour);
                }
            }
        }
    }
    FindInk(stamp);
    return stamp;
}

}  // namespace tabry::preview
