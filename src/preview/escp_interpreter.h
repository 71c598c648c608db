#pragma once
// Reads a printer byte stream in the Epson command set, as an FX or LQ printer would, and
// hands the pages of the form and the characters struck on them to a PageSink.
//
// Acted on: ESC @ (reset; the paper position becomes top of form), line spacing (ESC 0, 1, 2,
// 3 n, A n, + n), ESC C (page length in lines or inches; the position becomes top of form),
// feeds (LF, VT, FF, ESC J n, reverse ESC j n), CR, BS, HT (stops every 8 columns),
// condensed (SI, DC2), double width (SO and DC4 for one line, ESC W n), super- and subscript
// (ESC S n, ESC T; the graphics characters keep their full height), double strike (ESC G,
// ESC H), colour (ESC r n, on a colour family: LQ). Every other ESC sequence is passed over with
// its parameters; other control bytes are ignored.
//
// The stream comes in pieces of any size, so it never has to be held whole: a sequence cut by
// the end of a piece waits for the next (the longest, raster graphics, takes a few MB).

#include <cstdint>
#include <span>
#include <vector>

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

// Units of the line-spacing commands ESC 3, J and j: the family's (1/216 inch on FX printers,
// 1/180 inch on LQ printers).
constexpr int SpacingUnit(PrinterModel model) {
    return UnitsPerInch / FamilyOf(model).spacingUnitsPerInch;
}

// The box-drawing, shade and block characters (B0 to DF) and the signs F0 to FE of the PC
// character set: super- and subscript leave them at their full height.
constexpr bool IsGraphicsCharacter(std::uint8_t ch) {
    return (ch >= 0xB0 && ch <= 0xDF) || (ch >= 0xF0 && ch <= 0xFE);
}

// What the interpreter passed over without acting on it.
struct SkippedCodes {
    std::uint64_t unknown = 0;  // ESC sequences of no known command, control bytes of no meaning
    std::uint64_t cutOff = 0;   // a sequence that the end of the stream cut off
    std::uint64_t Total() const { return unknown + cutOff; }
};

class EscpInterpreter {
  public:
    EscpInterpreter(PrinterModel model, PageSink& sink);

    // The next bytes of the stream (pre: Finish has not been called).
    void Feed(std::span<const std::uint8_t> bytes);
    // The end of the stream: a sequence still waiting is dropped, and the last page ends.
    void Finish();

    const SkippedCodes& Skipped() const { return skipped_; }
    std::uint64_t BytesRead() const { return bytesRead_; }
    // Whether the stream has used a code that only LQ printers have (ESC r colour, ESC +
    // spacing), whichever model it is read for.
    bool SawLqCode() const { return sawLqCode_; }

  private:
    std::size_t Process(std::span<const std::uint8_t> bytes);
    PrintStyle Style() const;
    void Byte(std::uint8_t b);
    void Escape(std::span<const std::uint8_t> seq);
    void Reset();
    void SetPageLength(int length);
    void NewTopOfForm(int length);
    void NextPage();
    void SelectScript(std::uint8_t p);
    void DoubleWidth(std::uint8_t p);
    void Colour(std::uint8_t p);
    void Advance(int units);
    void LineFeed();
    void FormFeed();
    void Tab();
    void Strike(std::uint8_t ch);

    const PrinterFamily& family_;
    PageSink& sink_;
    PrintStyle modes_;
    bool lineDoubleWidth_ = false;
    int spacing_ = DefaultLineSpacing;
    int pageLength_ = DefaultPageLength;
    int y_ = 0;
    double x_ = 0;
    std::vector<std::uint8_t> pending_;  // the start of a sequence that runs past the last piece
    SkippedCodes skipped_;
    bool sawLqCode_ = false;
    std::uint64_t bytesRead_ = 0;
};

// The whole stream at once.
SkippedCodes InterpretStream(std::span<const std::uint8_t> bytes, PrinterModel model,
                             PageSink& sink);

}  // namespace tabry::preview
