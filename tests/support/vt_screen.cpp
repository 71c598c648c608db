/*
 * Replays a program's terminal output onto a grid of cells, so that the resulting screen can be
 * examined without a terminal. Feed cuts the byte stream into control characters, escape sequences
 * and glyphs and hands them to Control, Escape, Csi and Put. These share the cursor, the scrolling
 * region, the pending wrap and the pen, whose attributes Put copies into each cell it writes.
 * Sequences cut off at the end of a call wait in pending_ for the next one. Unrecognised controls
 * and sequences are collected in unknown_ instead of stopping the replay.
 */
#include "support/vt_screen.h"

#include <algorithm>
#include <charconv>

#include "support/control_parameters.h"
#include "support/utf8_length.h"

namespace tabry::test {

namespace {

constexpr char Esc = '\x1b';
constexpr int TabStop = 8;

}  // namespace

// Both tables are matched by position and must keep the same order and length: 'q' is at index 5,
// which holds "─". A letter outside the table comes back unchanged.
std::string LineDrawingGlyph(char letter) {
    static constexpr std::string_view Letters = "jklmnqtuvwxa0`~f,+-.hiopyz{|}rsg";
    static const char* const glyphs[] = {"┘", "┐", "┌", "└", "┼", "─", "├", "┤", "┴", "┬", "│",
                                         "▒", "█", "◆", "·", "°", "←", "→", "↑", "↓", "░", "␋",
                                         "⎺", "⎻", "≤", "≥", "π", "≠", "£", "⎼", "⎽", "±"};
    const std::size_t at = Letters.find(letter);
    return at == std::string_view::npos ? std::string(1, letter) : glyphs[at];
}

bool VtCell::LooksLike(const VtCell& other) const {
    // Glyph, background and reverse always count. Foreground, bold and blink count only for glyphs
    // other than a space, so two spaces written with different foregrounds are alike while two
    // letters are not.
    if (glyph != other.glyph || bg != other.bg || reverse != other.reverse) return false;
    return glyph == " " || (fg == other.fg && bold == other.bold && blink == other.blink);
}

VtScreen::VtScreen(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      cells_(static_cast<std::size_t>(rows * columns)),
      bottom_(rows - 1) {}

const VtCell& VtScreen::At(int row, int col) const {
    // Cells lie row by row, counted from zero: row 2, column 5 at 80 columns is index 165. The
    // position is not checked, so it must be on the screen.
    return cells_[static_cast<std::size_t>(row * columns_ + col)];
}

VtCell VtScreen::Blank() const {
    VtCell blank;
    // Erased cells take the pen's background but none of its other attributes, so clearing after
    // "44" leaves cells with background 4.
    blank.bg = pen_.bg;
    return blank;
}

void VtScreen::Erase(int row, int from, int to) {
    // Both ends are inclusive and clipped to the row, so callers may pass a count that runs past
    // the right edge. The row itself must be valid.
    for (int col = std::max(0, from); col <= std::min(to, columns_ - 1); ++col)
        cells_[static_cast<std::size_t>(row * columns_ + col)] = Blank();
}

void VtScreen::ScrollUp(int top, int bottom, int count) {
    for (int n = 0; n < count; ++n) {
        // Goes from the top down so that each row is copied before it is overwritten; ScrollDown
        // goes the other way for the same reason. A count above the region's height simply leaves
        // it blank.
        for (int row = top; row < bottom; ++row)
            std::copy_n(cells_.begin() + (row + 1) * columns_, columns_,
                        cells_.begin() + row * columns_);
        Erase(bottom, 0, columns_ - 1);
    }
}

void VtScreen::ScrollDown(int top, int bottom, int count) {
    for (int n = 0; n < count; ++n) {
        for (int row = bottom; row > top; --row)
            std::copy_n(cells_.begin() + (row - 1) * columns_, columns_,
                        cells_.begin() + row * columns_);
        Erase(top, 0, columns_ - 1);
    }
}

void VtScreen::LineFeed() {
    wrapPending_ = false;
    // Scrolling happens only on the region's bottom row. Below the region the cursor moves down as
    // far as the last screen row and then stays there. The column is kept.
    if (row_ == bottom_)
        ScrollUp(top_, bottom_, 1);
    else if (row_ < rows_ - 1)
        ++row_;
}

void VtScreen::ReverseLineFeed() {
    wrapPending_ = false;
    if (row_ == top_)
        ScrollDown(top_, bottom_, 1);
    else if (row_ > 0)
        --row_;
}

void VtScreen::Put(std::string glyph) {
    // The wrap put off by the last column is carried out only now. At 80 columns the 80th glyph
    // leaves the cursor at column 79, and the 81st goes to column 0 of the next row. A carriage
    // return in between cancels the wrap, and a filled bottom right cell does not scroll by
    // itself.
    if (wrapPending_) {
        col_ = 0;
        LineFeed();
    }
    VtCell& cell = cells_[static_cast<std::size_t>(row_ * columns_ + col_)];
    cell = pen_;
    cell.glyph = std::move(glyph);
    if (col_ < columns_ - 1) {
        ++col_;
    } else if (!autoWrap_) {
        // The last column is written over and over.
    } else if (eagerWrap_) {
        col_ = 0;
        LineFeed();
    } else {
        wrapPending_ = true;
    }
}

void VtScreen::Control(char c) {
    switch (c) {
        case '\r':
            col_ = 0;
            wrapPending_ = false;
            break;
        case '\n':
        case '\v':
        case '\f':
            LineFeed();
            break;
        case '\b':
            if (col_ > 0) --col_;
            wrapPending_ = false;
            break;
        case '\t':
            // Moves to the next multiple of 8, at most the last column: 5 goes to 8, 8 to 16, and
            // 79 stays at 79 on 80 columns.
            col_ = std::min(columns_ - 1, (col_ / TabStop + 1) * TabStop);
            break;
        case '\x0e':
            shiftOut_ = true;
            break;
        case '\x0f':
            shiftOut_ = false;
            break;
        case '\a':
            break;
        default:
            unknown_.push_back(std::string(1, c));
    }
}

void VtScreen::Escape(char c, char intermediate) {
    if (intermediate == '(') {
        // Only notes what the set holds; shiftOut_ decides in Feed which of the two sets is in
        // use.
        g0LineDrawing_ = c == '0';
        return;
    }
    if (intermediate == ')') {
        g1LineDrawing_ = c == '0';
        return;
    }
    switch (c) {
        case 'M':
            ReverseLineFeed();
            break;
        case 'D':
            LineFeed();
            break;
        case 'E':
            col_ = 0;
            LineFeed();
            break;
        case '7':
            // Saves the position only, so the pen and the character sets are the same after a
            // restore as before it.
            savedRow_ = row_;
            savedCol_ = col_;
            break;
        case '8':
            row_ = savedRow_;
            col_ = savedCol_;
            wrapPending_ = false;
            break;
        // Keypad modes, which change nothing on the screen.
        case '=':
        case '>':
            break;
        default:
            unknown_.push_back(std::string(1, Esc) + c);
    }
}

void VtScreen::Sgr(std::string_view params) {
    const std::vector<int> n = ControlParameters(params);
    for (std::size_t i = 0; i < n.size(); ++i) {
        const int code = n[i];
        if (code == 0) {
            pen_ = VtCell{};
        } else if (code == 1) {
            pen_.bold = true;
        } else if (code == 5) {
            pen_.blink = true;
        } else if (code == 7) {
            pen_.reverse = true;
        } else if (code == 22) {
            pen_.bold = false;
        } else if (code == 25) {
            pen_.blink = false;
        } else if (code == 27) {
            pen_.reverse = false;
        } else if (code >= 30 && code <= 37) {
            pen_.fg = code - 30;
        } else if (code == 38 || code == 48) {
            // The indexed form takes two further values. In "38;5;196" the foreground becomes 196,
            // and skipping both values keeps the 5 from being read as blink.
            if (i + 2 < n.size() && n[i + 1] == 5) {
                (code == 38 ? pen_.fg : pen_.bg) = n[i + 2];
                i += 2;
            } else {
                // Stops here because the values after an unsupported colour form cannot be told
                // from ordinary codes. Codes before it have already taken effect.
                unknown_.push_back("SGR " + std::string(params));
                return;
            }
        } else if (code == 39) {
            pen_.fg = VtCell::DefaultColour;
        } else if (code >= 40 && code <= 47) {
            pen_.bg = code - 40;
        } else if (code == 49) {
            pen_.bg = VtCell::DefaultColour;
        } else if (code >= 90 && code <= 97) {
            // Bright colours continue the numbering at 8, so "91" and "38;5;9" both give 9 and
            // compare equal.
            pen_.fg = code - 90 + 8;
        } else if (code >= 100 && code <= 107) {
            pen_.bg = code - 100 + 8;
        } else if (code == 10 || code == 11) {
            // The Linux console's fonts: nothing a cell keeps.
        } else {
            unknown_.push_back("SGR " + std::string(params));
        }
    }
}

void VtScreen::Csi(std::string_view params, char final) {
    const bool privateMode = !params.empty() && (params[0] == '?' || params[0] == '>');
    const std::string_view plain = privateMode ? params.substr(1) : params;
    const std::vector<int> n = ControlParameters(plain);
    // A missing parameter and a zero both give the fallback, as terminals read a zero count or
    // position as one.
    const auto arg = [&n](std::size_t i, int fallback) {
        return i < n.size() && n[i] > 0 ? n[i] : fallback;
    };
    const auto clampRow = [this](int row) { return std::clamp(row, 0, rows_ - 1); };
    const auto clampCol = [this](int col) { return std::clamp(col, 0, columns_ - 1); };
    if (privateMode || params.find(' ') != std::string_view::npos) {
        if (final == 'h' || final == 'l') {
            // The whole parameter text is compared, so a list of several modes matches neither;
            // other private modes are accepted without effect.
            if (plain == "25") cursorVisible_ = final == 'h';
            if (plain == "7") autoWrap_ = final == 'h';
            return;
        }
        if (final == 'c' || final == 'q' || final == 'm') return;  // cursor shapes, versions
        unknown_.push_back("CSI " + std::string(params) + final);
        return;
    }
    // Colour changes must leave the pending wrap alone: a program may fill the last column, change
    // colour and write on, and that next glyph still belongs on the next row.
    if (final != 'm') wrapPending_ = false;
    switch (final) {
        case 'H':
        case 'f':
            // Parameters count from one and cells from zero. A bare "H" goes to the top left, and
            // "99;200H" on 25 x 80 is held at row 24, column 79.
            row_ = clampRow(arg(0, 1) - 1);
            col_ = clampCol(arg(1, 1) - 1);
            break;
        case 'G':
        case '`':
            col_ = clampCol(arg(0, 1) - 1);
            break;
        case 'd':
            row_ = clampRow(arg(0, 1) - 1);
            break;
        case 'C':
            col_ = clampCol(col_ + arg(0, 1));
            break;
        case 'D':
            col_ = clampCol(col_ - arg(0, 1));
            break;
        case 'A':
            row_ = clampRow(row_ - arg(0, 1));
            break;
        case 'B':
            row_ = clampRow(row_ + arg(0, 1));
            break;
        case 'X':
            // The cursor stays where it is: "5X" at column 10 blanks columns 10 to 14.
            Erase(row_, col_, col_ + arg(0, 1) - 1);
            break;
        case 'K': {
            // Read directly and not through arg, since zero is a mode of its own here: from the
            // cursor to the end of the line.
            const int mode = n.empty() ? 0 : n[0];
            if (mode == 0) Erase(row_, col_, columns_ - 1);
            if (mode == 1) Erase(row_, 0, col_);
            if (mode == 2) Erase(row_, 0, columns_ - 1);
            break;
        }
        case 'J': {
            const int mode = n.empty() ? 0 : n[0];
            if (mode == 0) {
                Erase(row_, col_, columns_ - 1);
                for (int row = row_ + 1; row < rows_; ++row) Erase(row, 0, columns_ - 1);
            } else if (mode == 1) {
                for (int row = 0; row < row_; ++row) Erase(row, 0, columns_ - 1);
                Erase(row_, 0, col_);
            } else {
                for (int row = 0; row < rows_; ++row) Erase(row, 0, columns_ - 1);
            }
            break;
        }
        case 'm':
            Sgr(plain);
            break;
        case 'r':
            top_ = clampRow(arg(0, 1) - 1);
            // Without parameters the region is the full screen again; "2;24r" sets rows 1 to 23.
            // The cursor goes to the top left in either case.
            bottom_ = clampRow(arg(1, rows_) - 1);
            row_ = col_ = 0;
            break;
        case 'S':
            ScrollUp(top_, bottom_, arg(0, 1));
            break;
        case 'T':
            ScrollDown(top_, bottom_, arg(0, 1));
            break;
        case 'L':
            // Inserting lines is a scroll of the part from the cursor's row to the region's
            // bottom, so rows above the cursor and below the region stay put. Outside the region
            // nothing scrolls.
            if (row_ >= top_ && row_ <= bottom_) ScrollDown(row_, bottom_, arg(0, 1));
            col_ = 0;
            break;
        case 'M':
            if (row_ >= top_ && row_ <= bottom_) ScrollUp(row_, bottom_, arg(0, 1));
            col_ = 0;
            break;
        case '@': {
            // The count is limited to the cells from the cursor to the edge, so that the copy
            // stays inside the row: at column 78 of 80, "5@" becomes 2 and just blanks the last
            // two cells. The copy runs backward because source and target overlap.
            const int count = std::min(arg(0, 1), columns_ - col_);
            auto begin = cells_.begin() + row_ * columns_;
            std::copy_backward(begin + col_, begin + columns_ - count, begin + columns_);
            Erase(row_, col_, col_ + count - 1);
            break;
        }
        case 'P': {
            const int count = std::min(arg(0, 1), columns_ - col_);
            auto begin = cells_.begin() + row_ * columns_;
            // Pulls the rest of the row left over the deleted cells, then blanks the same number
            // at the right end.
            std::copy(begin + col_ + count, begin + columns_, begin + col_);
            Erase(row_, columns_ - count, columns_ - 1);
            break;
        }
        case 'h':
        case 'l':
        case 't':
        case 'n':
            break;
        default:
            unknown_.push_back("CSI " + std::string(params) + final);
    }
}

// Output may be split anywhere. After "\x1b[3" nothing is consumed, and a following "1m" completes
// the sequence as "31m". Each break below leaves i at the start of the unfinished item, which is
// scanned again from there next time.
void VtScreen::Feed(std::string_view bytes) {
    pending_.append(bytes);
    std::size_t i = 0;
    const std::size_t size = pending_.size();
    while (i < size) {
        const auto c = static_cast<unsigned char>(pending_[i]);
        if (c == static_cast<unsigned char>(Esc)) {
            if (i + 1 >= size) break;
            const char next = pending_[i + 1];
            if (next == '[') {
                // Skips parameter and intermediate bytes; the first byte outside that range is the
                // final one that names the function.
                std::size_t j = i + 2;
                while (j < size && pending_[j] >= 0x20 && pending_[j] <= 0x3F) ++j;
                if (j >= size) break;
                // The view points into pending_, which therefore must not change until the loop is
                // done.
                Csi(std::string_view(pending_).substr(i + 2, j - i - 2), pending_[j]);
                i = j + 1;
            } else if (next == '(' || next == ')' || next == '#') {
                if (i + 2 >= size) break;
                Escape(pending_[i + 2], next);
                i += 3;
            } else if (next == ']') {
                const std::size_t end = pending_.find_first_of("\a\x1b", i + 2);
                // An operating system command ends with BEL or with ESC and one more byte. An ESC
                // as the last byte received has to wait for its partner. The text between is
                // dropped.
                if (end == std::string::npos || (pending_[end] == Esc && end + 1 >= size)) break;
                i = end + (pending_[end] == Esc ? 2 : 1);
            } else {
                Escape(next, 0);
                i += 2;
            }
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            Control(static_cast<char>(c));
            ++i;
            continue;
        }
        const std::size_t length = Utf8Length(c);
        if (i + length > size) break;
        const bool lineDrawing = shiftOut_ ? g1LineDrawing_ : g0LineDrawing_;
        // Only single bytes are translated, so UTF-8 glyphs come through unchanged even while line
        // drawing is on.
        if (length == 1 && lineDrawing)
            Put(LineDrawingGlyph(static_cast<char>(c)));
        else
            Put(pending_.substr(i, length));
        i += length;
    }
    // Drops what was handled and keeps an unfinished tail for the next call.
    pending_.erase(0, i);
}

}  // namespace tabry::test
