#include "terminal/terminal_cell.h"

#include "codepage/cp437.h"

namespace tabry {

namespace {

constexpr std::uint8_t BlinkBit = 0x80;
constexpr int AnsiBright = 8;
// A monochrome foreground at least this bright is shown bold.
constexpr int BoldLuminance = 200;

}  // namespace

CellLooks::CellLooks(colour::ColourDepth depth) : depth_(depth) {}

void CellLooks::UsePalette(const Palette& palette) {
    if (havePalette_ && palette == palette_) return;
    palette_ = palette;
    havePalette_ = true;
    for (std::size_t attr = 0; attr < looks_.size(); ++attr) {
        bool hidden = false;
        looks_[attr] = LookOf(static_cast<std::uint8_t>(attr), hidden);
        hidden_[attr] = hidden;
    }
}

TerminalCell CellLooks::Resolve(Cell cell) const {
    if (hidden_[cell.attr]) return TerminalCell{U' ', looks_[cell.attr]};
    return TerminalCell{cp437::ToUnicode(cell.ch), looks_[cell.attr]};
}

Look CellLooks::LookOf(std::uint8_t attr, bool& hidden) const {
    const std::uint8_t fgCode = palette_[attr & 15];
    const std::uint8_t bgCode = palette_[(attr >> 4) & 7];
    Look look = depth_ == colour::ColourDepth::Mono ? MonoLook(fgCode, bgCode, hidden)
                                                    : ColourLook(fgCode, bgCode);
    look.blink = (attr & BlinkBit) != 0 && !hidden;
    return look;
}

Look CellLooks::ColourLook(std::uint8_t fgCode, std::uint8_t bgCode) const {
    const auto index = [](int i) { return static_cast<std::int16_t>(i); };
    Look look;
    if (depth_ == colour::ColourDepth::Full256) {
        look.fg = index(colour::Ega256(fgCode));
        look.bg = index(colour::Ega256(bgCode));
    } else if (depth_ == colour::ColourDepth::Sixteen) {
        look.fg = index(colour::Ega16(fgCode));
        look.bg = index(colour::Ega16(bgCode));
    } else {
        // Eight colours: a bright foreground is its dim colour in bold.
        const int nearest = colour::Ega16(fgCode);
        look.fg = index(nearest % AnsiBright);
        look.bold = nearest >= AnsiBright;
        look.bg = index(colour::Ega8(bgCode));
    }
    return look;
}

// Without colours, a light background becomes reverse video and a bright foreground bold;
// text in its own background colour is not shown at all.
Look CellLooks::MonoLook(std::uint8_t fgCode, std::uint8_t bgCode, bool& hidden) {
    const colour::Rgb fg = colour::EgaToRgb(fgCode);
    const colour::Rgb bg = colour::EgaToRgb(bgCode);
    const int fgLight = colour::Luminance(fg);
    const int bgLight = colour::Luminance(bg);
    Look look;
    hidden = fg == bg;
    look.reverse = bgLight > fgLight || (hidden && bgLight > 0);
    look.bold = !look.reverse && fgLight >= BoldLuminance;
    return look;
}

}  // namespace tabry
