#include "preview/escp_interpreter.h"

#include <algorithm>
#include <cmath>

#include "preview/escp_commands.h"

namespace tabry::preview {

namespace {

enum Control : std::uint8_t {
    BS = 8,
    HT = 9,
    LF = 10,
    VT = 11,
    FF = 12,
    CR = 13,
    SO = 14,
    SI = 15,
    DC2 = 18,
    DC4 = 20,
    ESC = 27,
};

constexpr std::uint8_t Delete = 127;
constexpr int MaxColour = 6;
// Units of ESC A (n/72 inch on FX, n/60 on LQ), ESC + (n/360, LQ) and ESC 1 (7/72 inch).
constexpr int FxSpacingA = UnitsPerInch / 72;
constexpr int LqSpacingA = UnitsPerInch / 60;
constexpr int LqSpacingPlus = UnitsPerInch / 360;
constexpr int Spacing7of72 = 7 * UnitsPerInch / 72;
constexpr int Spacing8th = UnitsPerInch / 8;
// A small tolerance so that a line of exactly the printable width still fits.
constexpr double WidthSlack = 1e-9;

// A switch parameter: 0/1 or the digits '0'/'1'.
int SwitchValue(std::uint8_t n) {
    return n >= '0' && n <= '9' ? n - '0' : n;
}

class Interpreter {
  public:
    Interpreter(PrinterModel model, PageSink& sink) : model_(model), sink_(sink) {}

    void Run(std::span<const std::uint8_t> bytes) {
        sink_.BeginPage(pageLength_);
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::uint8_t b = bytes[at++];
            if (b == ESC) {
                if (at >= bytes.size()) break;
                const std::size_t length =
                    EscSequenceLength(bytes.subspan(at), model_ == PrinterModel::Lq);
                if (at + length > bytes.size()) break;  // cut off at the end of the stream
                Escape(bytes.subspan(at, length));
                at += length;
            } else {
                Byte(b);
            }
        }
        sink_.EndPage();
    }

  private:
    PrintStyle Style() const {
        PrintStyle s = modes_;
        s.doubleWidth = lineDoubleWidth_ || modes_.doubleWidth;
        return s;
    }

    void Byte(std::uint8_t b) {
        switch (b) {
            case CR:
                x_ = 0;
                break;
            case LF:
            case VT:
                LineFeed();
                break;
            case FF:
                FormFeed();
                break;
            case BS:
                x_ = std::max(0.0, x_ - CellWidth(Style()));
                break;
            case HT:
                Tab();
                break;
            case SO:
                lineDoubleWidth_ = true;
                break;
            case DC4:
                lineDoubleWidth_ = false;
                break;
            case SI:
                modes_.condensed = true;
                break;
            case DC2:
                modes_.condensed = false;
                break;
            default:
                if (b >= ' ' && b != Delete) Strike(b);
                break;  // other control bytes do nothing
        }
    }

    void Escape(std::span<const std::uint8_t> seq) {
        const std::uint8_t p = seq.size() > 1 ? seq[1] : 0;
        switch (seq[0]) {
            case '@':
                Reset();
                break;
            case '0':
                spacing_ = Spacing8th;
                break;
            case '1':
                spacing_ = Spacing7of72;
                break;
            case '2':
                spacing_ = DefaultLineSpacing;
                break;
            case '3':
                spacing_ = p * SpacingUnit(model_);
                break;
            case 'A':
                spacing_ = p * (model_ == PrinterModel::Lq ? LqSpacingA : FxSpacingA);
                break;
            case '+':
                if (model_ == PrinterModel::Lq) spacing_ = p * LqSpacingPlus;
                break;
            case 'C':
                SetPageLength(p == 0 ? seq[2] * UnitsPerInch : p * spacing_);
                break;
            case 'J':
                Advance(p * SpacingUnit(model_));
                break;
            case 'j':
                y_ = std::max(0, y_ - p * SpacingUnit(model_));
                break;  // not above the top of form
            case 'S':
                SelectScript(p);
                break;
            case 'T':
                modes_.script = Script::None;
                break;
            case 'G':
                modes_.doubleStrike = true;
                break;
            case 'H':
                modes_.doubleStrike = false;
                break;
            case 'W':
                DoubleWidth(p);
                break;
            case 'r':
                Colour(p);
                break;
            case SO:
                lineDoubleWidth_ = true;
                break;
            case SI:
                modes_.condensed = true;
                break;
            default:
                break;  // ESC 8, ESC 9, ESC O and the rest: no effect on the picture
        }
    }

    void Reset() {
        modes_ = {};
        lineDoubleWidth_ = false;
        spacing_ = DefaultLineSpacing;
        x_ = 0;
        NewTopOfForm(DefaultPageLength);
    }

    void SetPageLength(int length) {
        if (length < MinPageLength || length > MaxPageLength) return;
        NewTopOfForm(length);
    }

    // The current paper position becomes the top of a page of the given length.
    void NewTopOfForm(int length) {
        sink_.EndPage();
        pageLength_ = length;
        y_ = 0;
        sink_.BeginPage(pageLength_);
    }

    void SelectScript(std::uint8_t p) {
        const int n = SwitchValue(p);
        if (n == 0) modes_.script = Script::Super;
        if (n == 1) modes_.script = Script::Sub;
    }

    void DoubleWidth(std::uint8_t p) {
        const int n = SwitchValue(p);
        if (n == 0 || n == 1) modes_.doubleWidth = n == 1;
        if (n == 0) lineDoubleWidth_ = false;
    }

    void Colour(std::uint8_t p) {
        const int n = SwitchValue(p);
        if (model_ == PrinterModel::Lq && n >= 0 && n <= MaxColour)
            modes_.colour = static_cast<std::uint8_t>(n);
    }

    void Advance(int units) {
        y_ += units;
        while (y_ >= pageLength_) {
            y_ -= pageLength_;
            sink_.EndPage();
            sink_.BeginPage(pageLength_);
        }
    }

    void LineFeed() {
        x_ = 0;
        lineDoubleWidth_ = false;
        Advance(spacing_);
    }

    void FormFeed() {
        x_ = 0;
        lineDoubleWidth_ = false;
        y_ = 0;
        sink_.EndPage();
        sink_.BeginPage(pageLength_);
    }

    void Tab() {
        const double stop = TabStopColumns * CellWidth(Style());
        const double next = (std::floor(x_ / stop + WidthSlack) + 1) * stop;
        if (next <= PrintableWidthInches + WidthSlack)
            x_ = next;  // a stop past the edge is ignored
    }

    void Strike(std::uint8_t ch) {
        if (x_ + CellWidth(Style()) > PrintableWidthInches + WidthSlack) LineFeed();
        sink_.Strike({x_, y_, ch, Style()});
        x_ += CellWidth(Style());
    }

    PrinterModel model_;
    PageSink& sink_;
    PrintStyle modes_;
    bool lineDoubleWidth_ = false;
    int spacing_ = DefaultLineSpacing;
    int pageLength_ = DefaultPageLength;
    int y_ = 0;
    double x_ = 0;
};

}  // namespace

void InterpretStream(std::span<const std::uint8_t> bytes, PrinterModel model, PageSink& sink) {
    Interpreter(model, sink).Run(bytes);
}

}  // namespace tabry::preview
