#pragma once
// A screen cell as the terminal shows it: the Unicode glyph of its CP437 byte and a look made
// of terminal colour indices and attributes. CellLooks turns model cells into these, for one
// colour depth and the palette of the moment.

#include <array>
#include <cstdint>

#include "platform/ega_colours.h"
#include "platform/screen_model.h"

namespace tabry {

struct Look {
    static constexpr std::int16_t DefaultColour = -1;
    std::int16_t fg = DefaultColour;  // terminal colour index; the default colours when monochrome
    std::int16_t bg = DefaultColour;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const Look&) const = default;
};

struct TerminalCell {
    char32_t glyph = U' ';
    Look look;
    bool operator==(const TerminalCell&) const = default;
};

// The screen's cells as the terminal shows them, row by row from the top left.
using Frame = std::array<TerminalCell, Screen::CellCount>;

class CellLooks {
  public:
    explicit CellLooks(colour::ColourDepth depth);

    colour::ColourDepth Depth() const { return depth_; }
    // Recomputes the looks of the 256 attributes when the palette differs from the last one.
    void UsePalette(const Palette& palette);
    TerminalCell Resolve(Cell cell) const;

  private:
    Look LookOf(std::uint8_t attr, bool& hidden) const;
    Look ColourLook(std::uint8_t fgCode, std::uint8_t bgCode) const;
    static Look MonoLook(std::uint8_t fgCode, std::uint8_t bgCode, bool& hidden);

    colour::ColourDepth depth_;
    Palette palette_{};
    bool havePalette_ = false;
    std::array<Look, 256> looks_{};
    // Attributes whose text cannot be seen (foreground and background alike, monochrome).
    std::array<bool, 256> hidden_{};
};

}  // namespace tabry
