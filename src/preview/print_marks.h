#pragma once
// What the interpreter hands on: the pages of the form, and every character struck on them
// with the print modes in force. Vertical positions count in 1/1080 inch, a whole multiple of
// every line-spacing unit the printers know (1/216, 1/180, 1/72, 1/60 and 1/360 inch).

#include <cstdint>

namespace tabry::preview {

inline constexpr int UnitsPerInch = 1080;

// Character pitches, in characters per inch.
inline constexpr double PicaPitch = 10.0;
inline constexpr double CondensedPitch = 17.16;

enum class Script : std::uint8_t { None, Super, Sub };

struct PrintStyle {
    bool condensed = false;
    bool doubleWidth = false;
    bool doubleStrike = false;
    Script script = Script::None;
    std::uint8_t colour = 0;  // 0 black .. 6 green; always 0 on FX printers
    friend bool operator==(const PrintStyle&, const PrintStyle&) = default;
};

// The width of one character cell in inches.
constexpr double CellWidth(const PrintStyle& style) {
    return (style.condensed ? 1.0 / CondensedPitch : 1.0 / PicaPitch) * (style.doubleWidth ? 2 : 1);
}

struct PrintMark {
    double x = 0;  // left edge of the cell, in inches from the left margin
    int y = 0;     // the top pin's position, in units from the top of the page
    std::uint8_t ch = 0;
    PrintStyle style;
    friend bool operator==(const PrintMark&, const PrintMark&) = default;
};

// Receives the form page by page: BeginPage, the marks on it, EndPage. A page that receives no
// marks is blank paper. `fed` tells that the paper went through the whole page (a form feed, or
// line feeds past its bottom); a page cut short by a new top of form or by the end of the
// stream was not fed.
class PageSink {
  public:
    virtual ~PageSink() = default;
    // A new page set-up (a reset or a page length), between the end of one page and the
    // beginning of the next: the stock the labels after it are printed on.
    virtual void SetUp() {}
    virtual void BeginPage(int lengthUnits) = 0;
    virtual void Strike(const PrintMark& mark) = 0;
    virtual void EndPage(bool fed) = 0;
};

// Every page the paper went through is a label, blank or not; a page cut short is one only
// when it holds ink.
constexpr bool IsLabel(bool inked, bool fed) {
    return inked || fed;
}

}  // namespace tabry::preview
