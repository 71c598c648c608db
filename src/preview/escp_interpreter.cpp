/*
 * Turns a printer byte stream into calls on a PageSink by tracking a print position, line spacing,
 * page length and style. Feed hands bytes to Process, which passes plain bytes to Byte and whole
 * ESC sequences to Escape, while an unfinished tail waits in pending_. Vertical distances are
 * whole units and x_ is in inches. Page changes go through NextPage and NewTopOfForm, which end
 * the open page before beginning another; the constructor begins the first and Finish ends the
 * last, so Finish comes once, after all input.
 */
#include "preview/escp_interpreter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "preview/escp_commands.h"

namespace tabry::preview {

namespace {

// Unscoped, so that the values compare directly with stream bytes and serve as case labels.
enum Control : std::uint8_t {
    BEL = 7,
    BS = 8,
    HT = 9,
    LF = 10,
    VT = 11,
    FF = 12,
    CR = 13,
    SO = 14,
    SI = 15,
    DC1 = 17,
    DC2 = 18,
    DC3 = 19,
    DC4 = 20,
    CAN = 24,
    ESC = 27,
};

constexpr std::uint8_t Delete = 127;
// The control bytes the printers know; the rest of 0 to 31 (NUL among them) mean nothing.
constexpr std::array<std::uint8_t, 15> KnownControls = {BEL, BS,  HT,  LF,  VT,  FF,  CR, SO,
                                                        SI,  DC1, DC2, DC3, DC4, CAN, ESC};
// The last index of RibbonInks; the two have to change together.
constexpr int MaxColour = 6;
// The unit of ESC 1 (7/72 inch); those of ESC A and ESC + are the family's.
constexpr int Spacing7of72 = 7 * UnitsPerInch / 72;
constexpr int Spacing8th = UnitsPerInch / 8;
// A small tolerance so that a line of exactly the printable width still fits.
constexpr double WidthSlack = 1e-9;

// Every family's units are whole steps of the preview's.
constexpr bool FamilyUnitsFit() {
    for (const PrinterFamily& f : PrinterFamilies) {
        for (const int units :
             {f.spacingUnitsPerInch, f.spacingAUnitsPerInch, f.spacingPlusUnitsPerInch}) {
            // Zero marks a unit the family lacks, as Escape tests for ESC +; skipping it also
            // avoids a division by zero.
            if (units != 0 && UnitsPerInch % units != 0) return false;
        }
    }
    return true;
}
// The spacing code divides UnitsPerInch by these units in integers; a remainder would make every
// feed slightly short.
static_assert(FamilyUnitsFit());

// A switch parameter: 0/1 or the digits '0'/'1'.
int SwitchValue(std::uint8_t n) {
    // The digits '2' to '9' convert too, which colours need; any other byte comes back as it is,
    // for the caller to range-check.
    return n >= '0' && n <= '9' ? n - '0' : n;
}

bool KnownControl(std::uint8_t b) {
    return std::find(KnownControls.begin(), KnownControls.end(), b) != KnownControls.end();
}

}  // namespace

EscpInterpreter::EscpInterpreter(PrinterModel model, PageSink& sink)
    : family_(FamilyOf(model)), sink_(sink) {
    sink_.BeginPage(pageLength_);
}

void EscpInterpreter::Feed(std::span<const std::uint8_t> bytes) {
    bytesRead_ += bytes.size();
    // With nothing waiting, the caller's bytes are read in place and only the unfinished tail is
    // copied.
    if (pending_.empty()) {
        const std::size_t used = Process(bytes);
        pending_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(used), bytes.end());
        return;
    }
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    const std::size_t used = Process(pending_);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
}

void EscpInterpreter::Finish() {
    if (!pending_.empty()) ++skipped_.cutOff;
    pending_.clear();
    sink_.EndPage(false);
}

// Acts on every whole code in `bytes`; returns how many bytes that took (the rest is the start
// of a sequence that needs more).
std::size_t EscpInterpreter::Process(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t b = bytes[at];
        if (b != ESC) {
            Byte(b);
            ++at;
            continue;
        }
        if (at + 1 >= bytes.size()) break;
        const auto rest = bytes.subspan(at + 1);
        const std::size_t length = EscSequenceLength(rest, family_.pins);
        // Nothing of a cut-off sequence has been acted on yet, so the next Feed measures it again
        // from its ESC.
        if (length > rest.size()) break;
        if (!IsKnownEscCommand(rest[0])) ++skipped_.unknown;
        // The span holds exactly the measured bytes, so Escape can index the parameters of the
        // commands it handles.
        Escape(rest.first(length));
        at += 1 + length;
    }
    return at;
}

PrintStyle EscpInterpreter::Style() const {
    PrintStyle s = modes_;
    // Two separate switches: SO lasts until DC4 or the end of the line, ESC W until it is turned
    // off, so DC4 alone does not cancel ESC W.
    s.doubleWidth = lineDoubleWidth_ || modes_.doubleWidth;
    return s;
}

void EscpInterpreter::Byte(std::uint8_t b) {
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
            // Bytes from 128 up are characters too.
            if (b >= ' ' && b != Delete) {
                Strike(b);
            } else if (b < ' ' && !KnownControl(b)) {
                ++skipped_.unknown;
            }
            break;  // BEL, DC1, DC3, CAN and DEL do nothing on paper
    }
}

void EscpInterpreter::Escape(std::span<const std::uint8_t> seq) {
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
            spacing_ = p * SpacingUnit(family_.model);
            break;
        case 'A':
            spacing_ = p * (UnitsPerInch / family_.spacingAUnitsPerInch);
            break;
        case '+':
            sawLqCode_ = true;
            if (family_.spacingPlusUnitsPerInch > 0)
                spacing_ = p * (UnitsPerInch / family_.spacingPlusUnitsPerInch);
            break;
        case 'C':
            // Lines are converted at the spacing in force now: 66 lines of 1/6 inch make 11
            // inches, and a later spacing change leaves the page length alone.
            SetPageLength(p == 0 ? seq[2] * UnitsPerInch : p * spacing_);
            break;
        case 'J':
            Advance(p * SpacingUnit(family_.model));
            break;
        case 'j':
            y_ = std::max(0, y_ - p * SpacingUnit(family_.model));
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
            sawLqCode_ = true;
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

// Counters and sawLqCode_ describe the whole stream, so they survive a reset.
void EscpInterpreter::Reset() {
    modes_ = {};
    lineDoubleWidth_ = false;
    spacing_ = DefaultLineSpacing;
    x_ = 0;
    NewTopOfForm(DefaultPageLength);
}

void EscpInterpreter::SetPageLength(int length) {
    // A refused length leaves the top of form where it was as well.
    if (length < MinPageLength || length > MaxPageLength) return;
    NewTopOfForm(length);
}

// The current paper position becomes the top of a page of the given length; the page before
// was cut short.
void EscpInterpreter::NewTopOfForm(int length) {
    sink_.EndPage(false);
    sink_.SetUp();
    pageLength_ = length;
    y_ = 0;
    sink_.BeginPage(pageLength_);
}

// The paper went through the whole page: the next one begins.
void EscpInterpreter::NextPage() {
    sink_.EndPage(true);
    sink_.BeginPage(pageLength_);
}

void EscpInterpreter::SelectScript(std::uint8_t p) {
    const int n = SwitchValue(p);
    if (n == 0) modes_.script = Script::Super;
    if (n == 1) modes_.script = Script::Sub;
}

void EscpInterpreter::DoubleWidth(std::uint8_t p) {
    const int n = SwitchValue(p);
    // Values other than 0 and 1 change nothing; 0 also ends the one-line double width set by SO.
    if (n == 0 || n == 1) modes_.doubleWidth = n == 1;
    if (n == 0) lineDoubleWidth_ = false;
}

void EscpInterpreter::Colour(std::uint8_t p) {
    const int n = SwitchValue(p);
    if (family_.colour && n >= 0 && n <= MaxColour) modes_.colour = static_cast<std::uint8_t>(n);
}

void EscpInterpreter::Advance(int units) {
    y_ += units;
    // One feed can cross several short pages: from the top of a 1/6-inch page, ESC J 255 at 1/216
    // inch passes seven pages of 36 steps and stops 3 steps down the eighth. Landing exactly on
    // the page length gives y_ = 0 on the next page. The loop ends because SetPageLength admits no
    // length below MinPageLength.
    while (y_ >= pageLength_) {
        y_ -= pageLength_;
        NextPage();
    }
}

void EscpInterpreter::LineFeed() {
    x_ = 0;
    lineDoubleWidth_ = false;
    Advance(spacing_);
}

void EscpInterpreter::FormFeed() {
    x_ = 0;
    lineDoubleWidth_ = false;
    // Cleared directly rather than through Advance, so a form feed at the top of a page still
    // passes a whole page.
    y_ = 0;
    NextPage();
}

void EscpInterpreter::Tab() {
    const double stop = TabStopColumns * CellWidth(Style());
    // Moves to the first stop strictly beyond x_. With 0.1-inch cells the stops are 0.8 inch
    // apart, so 0.8 goes to 1.6. Eight additions of 0.1 give slightly less than 0.8; without the
    // slack the tab would land on the stop it already stands at.
    const double next = (std::floor(x_ / stop + WidthSlack) + 1) * stop;
    if (next <= PrintableWidthInches + WidthSlack) x_ = next;  // a stop past the edge is ignored
}

void EscpInterpreter::Strike(std::uint8_t ch) {
    PrintStyle style = Style();
    if (x_ + CellWidth(style) > PrintableWidthInches + WidthSlack) {
        LineFeed();
        // The line feed ended any SO double width, so the character that wrapped may now be
        // narrower.
        style = Style();
    }
    // Only this character's copy changes; modes_ keeps the script for the characters after it.
    if (IsGraphicsCharacter(ch)) style.script = Script::None;
    sink_.Strike({x_, y_, ch, style});
    x_ += CellWidth(style);
}

SkippedCodes InterpretStream(std::span<const std::uint8_t> bytes, PrinterModel model,
                             PageSink& sink) {
    EscpInterpreter interpreter(model, sink);
    interpreter.Feed(bytes);
    interpreter.Finish();
    return interpreter.Skipped();
}

}  // namespace tabry::preview
