#pragma once
// Reads a printer byte stream in the Epson command set, as an FX or LQ printer would, and
// hands the pages of the form and the characters struck on them to a PageSink.
//
// Acted on: ESC @ (reset; the paper position becomes top of form), line spacing (ESC 0, 1, 2,
// 3 n, A n, + n), ESC C (page length in lines or inches; the position becomes top of form),
// feeds (LF, VT, FF, ESC J n, reverse ESC j n), CR, BS, HT (stops every 8 columns),
// condensed (SI, DC2), double width (SO and DC4 for one line, ESC W n), super- and subscript
// (ESC S n, ESC T), double strike (ESC G, ESC H), colour (ESC r n, LQ only). Every other ESC
// sequence is passed over with its parameters; other control bytes are ignored.

#include <cstdint>
#include <span>

#include "escp/printer_model.h"
#include "preview/print_marks.h"

namespace tabry::preview {

// The form as power-on leaves it: 11-inch pages, 1/6-inch lines.
inline constexpr int DefaultPageLength = 11 * UnitsPerInch;
inline constexpr int DefaultLineSpacing = UnitsPerInch / 6;
// Page lengths outside this range are refused, as the printers refuse them.
inline constexpr int MinPageLength = UnitsPerInch / 6;
inline constexpr int MaxPageLength = 22 * UnitsPerInch;
// A line that reaches past the printable width is broken there, as the printers break it.
inline constexpr double PrintableWidthInches = 8.0;
inline constexpr int TabStopColumns = 8;

// Units of the line-spacing commands: ESC 3, J and j count 1/216 inch on FX printers and
// 1/180 inch on LQ printers.
constexpr int SpacingUnit(PrinterModel model) {
    return model == PrinterModel::Lq ? UnitsPerInch / 180 : UnitsPerInch / 216;
}

void InterpretStream(std::span<const std::uint8_t> bytes, PrinterModel model, PageSink& sink);

}  // namespace tabry::preview
