/*
 * Turns the text of a captured tmux pane into a grid of cells that tests can read by position.
 * Parse walks the bytes once and carries the rendition, the line-drawing switch and the row being
 * filled; a glyph becomes a cell stamped with the rendition of that moment. Colour and attribute
 * sequences change the rendition through ApplySgr, while other control sequences are skipped. Text
 * and Row read through At, which alone turns 1-based positions into indexes.
 */
#include "e2e/pane_capture.h"

#include <charconv>

#include "support/control_parameters.h"
#include "support/utf8_length.h"

namespace tabry::e2e {

namespace {

constexpr char Esc = '\x1b';
// tmux marks cells of the line-drawing set with these, as a VT100 switches to and from it.
constexpr char LineDrawingOn = '\x0e';
constexpr char LineDrawingOff = '\x0f';

// What a VT100-like terminal shows for the letters of its line-drawing set that the program
// uses; any other letter shows as itself.
std::string LineDrawingGlyph(char letter) {
    // The two lists pair by position and must keep the same length: 'q' is at index 5, which gives
    // "─".
    static const std::string_view letters = "jklmnqtuvwxa0";
    static const char* const glyphs[] = {"┘", "┐", "┌", "└", "┼", "─", "├",
                                         "┤", "┴", "┬", "│", "▒", "█"};
    const std::size_t at = letters.find(letter);
    return at == std::string_view::npos ? std::string(1, letter) : glyphs[at];
}

// The state that SGR sequences build up; tmux carries it from one line to the next.
struct Rendition {
    int fg = PaneCell::DefaultColour;
    int bg = PaneCell::DefaultColour;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

// Extended colours: 38;5;n and 48;5;n (direct RGB colours are not used by the program).
int ExtendedColour(const std::vector<int>& n, std::size_t& i) {
    // Moves i to the last number used, as the caller's loop steps past it: in 38;5;12;1 it goes
    // from 0 to 2, and the 1 is then read as bold.
    if (i + 2 < n.size() && n[i + 1] == 5) {
        i += 2;
        return n[i];
    }
    // Any other form uses up the rest of the parameters, so that its numbers are not taken for
    // codes of their own.
    i = n.size();
    return PaneCell::DefaultColour;
}

void ApplySgr(std::string_view params, Rendition& r) {
    const std::vector<int> n = test::ControlParameters(params);
    for (std::size_t i = 0; i < n.size(); ++i) {
        const int code = n[i];
        // Codes that are not listed change nothing. Bright colours follow the eight plain ones, as
        // in the 38;5;n numbering: 31 gives 1 and 91 gives 9.
        if (code == 0)
            r = Rendition{};
        else if (code == 1)
            r.bold = true;
        else if (code == 5)
            r.blink = true;
        else if (code == 7)
            r.reverse = true;
        else if (code == 22)
            r.bold = false;
        else if (code == 25)
            r.blink = false;
        else if (code == 27)
            r.reverse = false;
        else if (code >= 30 && code <= 37)
            r.fg = code - 30;
        else if (code == 38)
            r.fg = ExtendedColour(n, i);
        else if (code == 39)
            r.fg = PaneCell::DefaultColour;
        else if (code >= 40 && code <= 47)
            r.bg = code - 40;
        else if (code == 48)
            r.bg = ExtendedColour(n, i);
        else if (code == 49)
            r.bg = PaneCell::DefaultColour;
        else if (code >= 90 && code <= 97)
            r.fg = code - 90 + 8;
        else if (code >= 100 && code <= 107)
            r.bg = code - 100 + 8;
    }
}

}  // namespace

int CellCount(std::string_view utf8) {
    int count = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts
    // once.
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

PaneCapture PaneCapture::Parse(std::string_view printed, int columns) {
    PaneCapture capture;
    capture.columns_ = columns;
    Rendition r;
    bool lineDrawing = false;
    std::vector<PaneCell> row;
    std::size_t i = 0;
    while (i < printed.size()) {
        const char c = printed[i];
        if (c == LineDrawingOn || c == LineDrawingOff) {
            lineDrawing = c == LineDrawingOn;
            ++i;
        } else if (lineDrawing && c != '\n' && c != Esc) {
            row.push_back(PaneCell{LineDrawingGlyph(c), r.fg, r.bg, r.bold, r.blink, r.reverse});
            ++i;
        } else if (c == '\n') {
            // An empty line is stored too, which keeps the row numbers in step with the pane.
            capture.rows_.push_back(std::move(row));
            row.clear();
            ++i;
        } else if (c == Esc && i + 1 < printed.size() && printed[i + 1] == '[') {
            // A control sequence ends at its first byte from '@' to '~'. For ESC[1;31m the final
            // byte is at i + 6, so the parameters are the 4 bytes "1;31".
            const std::size_t end = printed.find_first_of(
                "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", i + 2);
            // A sequence cut off by the end of the text ends the parse; the cells read so far are
            // kept.
            if (end == std::string_view::npos) break;
            if (printed[end] == 'm') ApplySgr(printed.substr(i + 2, end - i - 2), r);
            i = end + 1;
        } else {
            const std::size_t length =
                std::min(test::Utf8Length(static_cast<unsigned char>(c)), printed.size() - i);
            row.push_back(PaneCell{std::string(printed.substr(i, length)), r.fg, r.bg, r.bold,
                                   r.blink, r.reverse});
            i += length;
        }
    }
    // A last line without a newline still counts, and a final newline adds no extra row.
    if (!row.empty()) capture.rows_.push_back(std::move(row));
    return capture;
}

const PaneCell& PaneCapture::At(int row, int col) const {
    // Static, because the caller gets a reference that must outlive this call.
    static const PaneCell blank;
    if (row < 1 || row > Rows()) return blank;
    const auto& cells = rows_[static_cast<std::size_t>(row - 1)];
    if (col < 1 || col > static_cast<int>(cells.size())) return blank;
    return cells[static_cast<std::size_t>(col - 1)];
}

std::string PaneCapture::Text(int row, int col, int length) const {
    std::string text;
    // Cells past the end of a row give spaces, so the result has `length` glyphs, though often
    // more bytes.
    for (int c = col; c < col + length; ++c) text += At(row, c).glyph;
    return text;
}

std::string PaneCapture::Row(int row) const {
    return Text(row, 1, columns_);
}

}  // namespace tabry::e2e
