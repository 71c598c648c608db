/*
 * Brings the terminal from one frame of cells to another by queueing strings in a TerminalOutput,
 * while the caller's `shown` frame is updated to mirror what those strings do. Paint tries the
 * update with and without a scroll and keeps the shorter; Repaint starts from a cleared terminal
 * instead. Both end in PaintRows, which hands each differing row to PaintRow, and that chooses
 * between erasing and writing with Reach placing the cursor. The choices rest on `shown` being
 * true to the terminal, so a string queued without the matching change to `shown` would leave
 * wrong cells standing.
 */
#include "terminal/screen_painter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "codepage/cp437.h"

namespace tabry {

namespace {

constexpr int Rows = Screen::Rows;
constexpr int Cols = Screen::Cols;
// A move after an erase, as the erase's choice counts it.
constexpr std::size_t MoveAfterErase = 4;
// Bridging a gap is weighed only up to this many cells.
constexpr int LongestBridge = 8;

const TerminalCell* RowOf(const Frame& frame, int row) {
    return frame.data() + static_cast<std::ptrdiff_t>(row) * Cols;
}

bool SameRow(const Frame& a, int rowA, const Frame& b, int rowB) {
    return std::equal(RowOf(a, rowA), RowOf(a, rowA) + Cols, RowOf(b, rowB));
}

// Equal rows give equal hashes, but unequal rows may too, so a match only nominates a pair and
// FindScroll still confirms it with SameRow.
std::uint64_t RowHash(const Frame& frame, int row) {
    std::uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ULL;
    };
    for (const TerminalCell* cell = RowOf(frame, row); cell != RowOf(frame, row) + Cols; ++cell) {
        mix(cell->glyph);
        // Packs the whole look into one value: fg in bits 0-15, bg in 16-31, the flags in 32-34.
        // The narrowing to 16 bits keeps a negative colour from sign-extending over the fields
        // above it.
        mix(static_cast<std::uint64_t>(static_cast<std::uint16_t>(cell->look.fg)) |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(cell->look.bg)) << 16 |
            static_cast<std::uint64_t>(cell->look.bold) << 32 |
            static_cast<std::uint64_t>(cell->look.blink) << 33 |
            static_cast<std::uint64_t>(cell->look.reverse) << 34);
    }
    return hash;
}

// Encodes by range, one to four bytes, and sets the size that View relies on. U+2500, for
// instance, takes the three-byte branch and gives E2 94 80.
CellText Utf8(char32_t ch) {
    CellText text;
    auto& b = text.bytes;
    if (ch < 0x80) {
        b[0] = static_cast<char>(ch);
        text.size = 1;
    } else if (ch < 0x800) {
        b[0] = static_cast<char>(0xC0 | (ch >> 6));
        b[1] = static_cast<char>(0x80 | (ch & 0x3F));
        text.size = 2;
    } else if (ch < 0x10000) {
        b[0] = static_cast<char>(0xE0 | (ch >> 12));
        b[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        b[2] = static_cast<char>(0x80 | (ch & 0x3F));
        text.size = 3;
    } else {
        b[0] = static_cast<char>(0xF0 | (ch >> 18));
        b[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        b[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        b[3] = static_cast<char>(0x80 | (ch & 0x3F));
        text.size = 4;
    }
    return text;
}

bool Blank(const TerminalCell& cell) {
    return cell.glyph == U' ';
}

}  // namespace

ScreenPainter::ScreenPainter(TerminalOutput& out, bool utf8) : out_(out), utf8_(utf8) {}

CellText ScreenPainter::Text(const TerminalCell& cell) const {
    if (utf8_) return Utf8(cell.glyph);
    const cp437::NarrowGlyph narrow = cp437::Narrow(cell.glyph);
    CellText text;
    text.size = 1;
    // Unsigned, because the letter indexes the acs table. A zero letter, one beyond the table or
    // an empty table entry falls back to the ASCII form.
    const auto letter = static_cast<unsigned char>(narrow.lineDrawing);
    if (letter != 0 && letter < out_.Strings().acs.size() && out_.Strings().acs[letter] != 0) {
        text.bytes[0] = out_.Strings().acs[letter];
        text.acs = true;
    } else {
        text.bytes[0] = narrow.ascii;
    }
    return text;
}

// Tries every shift in both directions and looks for runs of rows that it would put right. Rows
// are hashed once up front, so most of the comparisons cost a single integer test.
std::optional<ScrollMove> ScreenPainter::FindScroll(const Frame& shown, const Frame& wanted) {
    std::array<bool, Rows> changed{};
    int changedRows = 0;
    for (int row = 0; row < Rows; ++row) {
        changed[static_cast<std::size_t>(row)] = !SameRow(shown, row, wanted, row);
        changedRows += changed[static_cast<std::size_t>(row)];
    }
    if (changedRows < 2) return std::nullopt;
    std::array<std::uint64_t, Rows> was{};
    std::array<std::uint64_t, Rows> now{};
    for (int row = 0; row < Rows; ++row) {
        was[static_cast<std::size_t>(row)] = RowHash(shown, row);
        now[static_cast<std::size_t>(row)] = RowHash(wanted, row);
    }
    // Row `row` of `wanted` is row `row - shift` of `shown`.
    const auto moved = [&](int row, int shift) {
        const int from = row - shift;
        return from >= 0 && from < Rows &&
               now[static_cast<std::size_t>(row)] == was[static_cast<std::size_t>(from)] &&
               SameRow(wanted, row, shown, from);
    };
    std::optional<ScrollMove> best;
    // Starting at 1 with a strict comparison below demands at least two changed rows, and on a tie
    // keeps the shift found first.
    int bestRows = 1;
    for (int shift = -(Rows - 1); shift <= Rows - 1; ++shift) {
        if (shift == 0) continue;
        // The runs of rows that the shift brings right; the one with most changed rows in it.
        for (int row = 0; row < Rows;) {
            if (!moved(row, shift)) {
                ++row;
                continue;
            }
            const int first = row;
            // Unchanged rows may lengthen a run, but only changed ones count as gain: a scroll
            // over identical rows brings nothing.
            int fixed = 0;
            while (row < Rows && moved(row, shift))
                fixed += changed[static_cast<std::size_t>(row++)];
            const int last = row - 1;
            if (fixed > bestRows) {
                bestRows = fixed;
                best = shift > 0 ? ScrollMove{first - shift, last, shift}
                                 : ScrollMove{first, last - shift, shift};
            }
        }
    }
    return best;
}

// Repeats in `shown` what the terminal does on a scroll, with the opened lines blank in the look
// `erased`.
void ScreenPainter::ApplyScroll(Frame& shown, const ScrollMove& move, const Look& erased) const {
    const TerminalCell blank{U' ', erased};
    const auto rowStart = [&shown](int row) {
        return shown.begin() + static_cast<std::ptrdiff_t>(row) * Cols;
    };
    const int n = std::abs(move.count);
    if (move.count > 0) {
        for (int row = move.bottom; row >= move.top + n; --row)
            std::copy(rowStart(row - n), rowStart(row - n) + Cols, rowStart(row));
        for (int row = move.top; row < move.top + n; ++row)
            std::fill(rowStart(row), rowStart(row) + Cols, blank);
    } else {
        for (int row = move.top; row <= move.bottom - n; ++row)
            std::copy(rowStart(row + n), rowStart(row + n) + Cols, rowStart(row));
        for (int row = move.bottom - n + 1; row <= move.bottom; ++row)
            std::fill(rowStart(row), rowStart(row) + Cols, blank);
    }
}

void ScreenPainter::Paint(Frame& shown, const Frame& wanted) {
    const std::optional<ScrollMove> move =
        out_.CanScroll() ? FindScroll(shown, wanted) : std::nullopt;
    if (!move) {
        PaintRows(shown, wanted);
        return;
    }
    // Both ways: the scroll is kept when it is shorter.
    const TerminalOutput::Checkpoint start = out_.Mark();
    // Painting changes the frame it is given, so the trials run on a copy and `shown` stays intact
    // for the second attempt.
    Frame trial = shown;
    PaintRows(trial, wanted);
    // Measured from the mark, so output that was already pending does not count.
    const std::size_t plainCost = out_.PendingSize() - start.size;
    out_.Rewind(start);
    trial = shown;
    out_.Scroll(move->top, move->bottom, move->count);
    ApplyScroll(trial, *move, out_.ErasedLook());
    PaintRows(trial, wanted);
    if (out_.PendingSize() - start.size < plainCost) {
        shown = trial;
        return;
    }
    // A tie also lands here. The plain update was rewound to measure the scroll, so it has to be
    // queued again.
    out_.Rewind(start);
    PaintRows(shown, wanted);
}

void ScreenPainter::Repaint(Frame& shown, const Frame& wanted) {
    // The terminal is cleared in the blank that covers most of the screen, where it can erase
    // in it and nothing lies beyond the screen that would take it too.
    Look fill;
    if (out_.Lines() == Rows && out_.Columns() == Cols) {
        // Blanks come in runs of one look, and a screen has few looks.
        struct Count {
            Look look;
            int cells;
        };
        std::vector<Count> counts;
        int most = 0;
        const auto add = [&](const Look& look, int cells) {
            auto it = std::find_if(counts.begin(), counts.end(),
                                   [&look](const Count& c) { return c.look == look; });
            if (it == counts.end()) it = counts.insert(counts.end(), Count{look, 0});
            it->cells += cells;
            if (it->cells > most) {
                most = it->cells;
                fill = look;
            }
        };
        std::size_t i = 0;
        while (i < wanted.size()) {
            const TerminalCell& cell = wanted[i];
            std::size_t end = i + 1;
            while (end < wanted.size() && wanted[end] == cell) ++end;
            // A run may cross row ends, which does no harm since only cells are counted. Looks the
            // terminal cannot erase in are left out, as a clear could not produce them.
            if (Blank(cell) && out_.CanErase(cell.look)) add(cell.look, static_cast<int>(end - i));
            i = end;
        }
    }
    if (out_.Strings().clear.empty()) {
        // Nothing is known to be on the terminal: every cell is written.
        shown.fill(TerminalCell{U'\uFFFF', Look{}});
    } else {
        // The look is set before the clear because the erased cells are recorded as having it;
        // PaintRows then writes only what differs from that blank.
        out_.SetLook(fill);
        out_.ClearScreen();
        shown.fill(TerminalCell{U' ', fill});
    }
    PaintRows(shown, wanted);
}

void ScreenPainter::PaintRows(Frame& shown, const Frame& wanted) {
    for (int row = 0; row < Rows; ++row) {
        if (!SameRow(shown, row, wanted, row)) PaintRow(row, shown, wanted);
    }
}

void ScreenPainter::PaintRow(int row, Frame& shown, const Frame& wanted) {
    TerminalCell* has = shown.data() + static_cast<std::ptrdiff_t>(row) * Cols;
    const TerminalCell* wants = RowOf(wanted, row);
    // Clearing to the end of the line is allowed only when the terminal is exactly as wide as the
    // screen; on a wider one it would wipe columns beyond it.
    const bool clearToEnd = out_.HasClearLine() && out_.Columns() == Cols;
    int col = 0;
    for (;;) {
        while (col < Cols && has[col] == wants[col]) ++col;
        if (col >= Cols) return;
        const TerminalCell& cell = wants[col];
        if (Blank(cell) && out_.CanErase(cell.look)) {
            int end = col + 1;
            while (end < Cols && wants[end] == cell) ++end;
            int dirty = 0;
            // Counts only the cells in the run that are wrong now. Each would take at least one
            // byte to write, so this is a low estimate of what the erase saves.
            for (int c = col; c < end; ++c) dirty += !(has[c] == wants[c]);
            const auto dirtyCount = static_cast<std::size_t>(dirty);
            if (end == Cols && clearToEnd && dirtyCount > out_.ClearLineCost()) {
                Reach(row, col, wanted);
                out_.SetLook(cell.look);
                out_.ClearLine();
                std::copy(wants + col, wants + Cols, has + col);
                return;
            }
            if (out_.HasEraseChars()) {
                bool more = false;
                for (int c = end; c < Cols && !more; ++c) more = !(has[c] == wants[c]);
                // Erasing characters leaves the cursor at the start of the run, so if anything
                // further right differs, a later move is charged too. With an erase of 4 bytes and
                // more to paint, the total is 8 and nine dirty cells are needed.
                const std::size_t cost =
                    out_.EraseCharsCost(end - col) + (more ? MoveAfterErase : 0);
                if (dirtyCount > cost) {
                    Reach(row, col, wanted);
                    out_.SetLook(cell.look);
                    out_.EraseChars(end - col);
                    std::copy(wants + col, wants + end, has + col);
                    col = end;
                    continue;
                }
            }
        }
        // Reach comes before SetLook: it can rewrite skipped cells only in the look still in
        // force, and setting the new one first would spoil that comparison.
        Reach(row, col, wanted);
        const CellText text = Text(cell);
        out_.SetLook(cell.look, text.acs);
        out_.Put(text.View());
        has[col] = cell;
        ++col;
    }
}

// Relies on the cells between the cursor and `col` already being as `wanted` has them, so writing
// them again changes nothing visible.
void ScreenPainter::Reach(int row, int col, const Frame& wanted) {
    if (out_.CursorKnown() && out_.Row() == row && out_.Col() < col &&
        col - out_.Col() <= LongestBridge && out_.LookKnown()) {
        const TerminalCell* wants = RowOf(wanted, row);
        std::array<CellText, LongestBridge> gap{};
        std::size_t bytes = 0;
        bool same = true;
        // Kept aside because writing moves the output's cursor column, while the gap is indexed
        // from where it began.
        const int from = out_.Col();
        for (int c = from; c < col && same; ++c) {
            const CellText text = Text(wants[c]);
            // One cell in another look or character set ends the attempt, since switching would
            // cost bytes that this sum leaves out.
            same = wants[c].look == out_.CurrentLook() && text.acs == out_.CurrentAcs();
            gap[static_cast<std::size_t>(c - from)] = text;
            bytes += text.size;
        }
        // Equal cost favours rewriting. Three ASCII cells cost 3 bytes and replace a move of 3 or
        // more; three line-drawing cells in UTF-8 cost 9.
        if (same && bytes <= out_.MoveCost(row, col)) {
            for (int c = from; c < col; ++c)
                out_.Put(gap[static_cast<std::size_t>(c - from)].View());
            return;
        }
    }
    out_.MoveTo(row, col);
}

}  // namespace tabry
