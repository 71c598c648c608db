/*
 * Replays a program's output through a terminal emulator and estimates the fewest bytes that would
 * turn each screen into the next. NeededBytes keeps one emulator running across the whole series
 * and hands neighbouring snapshots to FrameCost. That prices a plain rewrite with PlainCost, then
 * tries single scrolls on a copy of the old screen and keeps the cheapest total. Nothing is sent;
 * only lengths are added up.
 */
#include "screen_differences.h"

#include <algorithm>

#include "support/vt_screen.h"

namespace tabry::bench {

namespace {

using test::VtCell;
using Snapshot = std::vector<VtCell>;

// Cells lie row after row. At checks no bounds, and the comparisons below take their limits from
// the first grid, so both grids must have the same size.
struct Grid {
    int rows;
    int columns;
    Snapshot cells;
    const VtCell& At(int row, int col) const {
        return cells[static_cast<std::size_t>(row * columns + col)];
    }
};

// The cells are copied, so a snapshot stays as it was when the emulator is fed further.
Grid SnapshotOf(const test::VtScreen& vt) {
    Grid grid{vt.Rows(), vt.Columns(), {}};
    grid.cells.reserve(static_cast<std::size_t>(vt.Rows() * vt.Columns()));
    for (int row = 0; row < vt.Rows(); ++row)
        for (int col = 0; col < vt.Columns(); ++col) grid.cells.push_back(vt.At(row, col));
    return grid;
}

std::size_t Digits(int n) {
    return std::to_string(n).size();
}

// A colour's code: the sixteen have short ones, the rest 38;5;n (48;5;n).
std::size_t ColourCost(int colour) {
    if (colour < 0) return 5;  // 39m, 49m
    if (colour < 8) return 5;
    if (colour < 16) return 5 + (colour >= 8 ? 1 : 0);
    return 7 + Digits(colour);
}

// The codes that bring the look of `from` (nothing known when null) to that of `to`.
std::size_t LookCost(const VtCell* from, const VtCell& to) {
    // A null `from` makes this true, which keeps the colour tests below from dereferencing it.
    const bool attrs = from == nullptr || from->bold != to.bold || from->blink != to.blink ||
                       from->reverse != to.reverse;
    std::size_t cost = 0;
    // Any attribute change is priced as a reset plus two bytes for each attribute set: bold and
    // reverse give 8, as in ESC [ 0 ; 1 ; 7 m.
    if (attrs) cost += 4 + 2 * static_cast<std::size_t>(to.bold + to.blink + to.reverse);
    // After a reset the terminal's own colours stand.
    if (attrs ? to.fg >= 0 : from->fg != to.fg) cost += ColourCost(to.fg);
    if (attrs ? to.bg >= 0 : from->bg != to.bg) cost += ColourCost(to.bg);
    return cost;
}

std::size_t PlainCost(const Grid& a, const Grid& b, std::size_t* cells) {
    std::size_t cost = 0;
    for (int row = 0; row < a.rows; ++row) {
        int col = 0;
        while (col < a.columns) {
            if (a.At(row, col).LooksLike(b.At(row, col))) {
                ++col;
                continue;
            }
            // Row 4, column 9 counted from zero costs 4 + 1 + 2 = 7 bytes.
            cost += 4 + Digits(row + 1) + Digits(col + 1);  // ESC [ row ; col H
            // Each run starts with its look unknown, so its first cell pays for a full reset.
            const VtCell* look = nullptr;
            while (col < a.columns && !a.At(row, col).LooksLike(b.At(row, col))) {
                const VtCell& cell = b.At(row, col);
                // A space shows only background and reverse, so a difference in the rest costs
                // nothing and `look` stays at the last look paid for.
                const bool sameLook =
                    look != nullptr && look->bg == cell.bg && look->reverse == cell.reverse &&
                    (cell.glyph == " " ||
                     (look->fg == cell.fg && look->bold == cell.bold && look->blink == cell.blink));
                if (!sameLook) {
                    cost += LookCost(look, cell);
                    look = &cell;
                }
                cost += cell.glyph.size();
                if (cells != nullptr) ++*cells;
                ++col;
            }
        }
    }
    return cost;
}

bool SameRow(const Grid& a, int rowA, const Grid& b, int rowB) {
    for (int col = 0; col < a.columns; ++col)
        if (!a.At(rowA, col).LooksLike(b.At(rowB, col))) return false;
    return true;
}

// The rows top..bottom of `a` moved by `shift` (down when positive), blank rows coming in.
Grid Scrolled(const Grid& a, int top, int bottom, int shift) {
    // Rows outside the region stay as copied. Moved rows are read from `a`, so overlapping moves
    // cannot overwrite their source.
    Grid out = a;
    const auto row = [&out](int r) { return out.cells.begin() + r * out.columns; };
    for (int r = top; r <= bottom; ++r) {
        const int from = r - shift;
        if (from >= top && from <= bottom)
            std::copy_n(a.cells.begin() + from * a.columns, a.columns, row(r));
        else
            std::fill_n(row(r), a.columns, VtCell{});
    }
    return out;
}

std::size_t ScrollCost(int top, int bottom, int shift) {
    // ESC [ top ; bottom r, the cursor to the edge, the scrolls, the whole screen's region back.
    return 2 * (4 + 2 + 2) + 6 + 2 * static_cast<std::size_t>(std::abs(shift)) + Digits(top + 1) +
           Digits(bottom + 1);
}

std::size_t FrameCost(const Grid& a, const Grid& b, std::size_t& cells) {
    std::size_t best = PlainCost(a, b, &cells);
    for (int shift = -(a.rows - 1); shift < a.rows; ++shift) {
        if (shift == 0) continue;
        for (int row = 0; row < a.rows;) {
            // Whether row r of the new screen is the old row r - shift.
            const auto moved = [&](int r) {
                const int from = r - shift;
                return from >= 0 && from < a.rows && SameRow(b, r, a, from);
            };
            if (!moved(row)) {
                ++row;
                continue;
            }
            const int first = row;
            while (row < a.rows && moved(row)) ++row;
            const int last = row - 1;
            // A single matching row is not tried as a scroll.
            if (last - first < 1) continue;
            // The region must span both old and new places: rows 5 to 9 moved down by 2 came from
            // 3 to 7, giving 3 to 9.
            const int top = shift > 0 ? first - shift : first;
            const int bottom = shift > 0 ? last : last - shift;
            const Grid trial = Scrolled(a, top, bottom, shift);
            // Null keeps trial scrolls from counting changed cells again.
            best = std::min(best, ScrollCost(top, bottom, shift) + PlainCost(trial, b, nullptr));
        }
    }
    return best;
}

}  // namespace

DrawingCost NeededBytes(std::string_view before, const std::vector<std::string>& screens, int rows,
                        int columns) {
    test::VtScreen vt(rows, columns);
    vt.Feed(before);
    Grid previous = SnapshotOf(vt);
    DrawingCost cost;
    for (const std::string& screen : screens) {
        vt.Feed(screen);
        Grid now = SnapshotOf(vt);
        cost.bytes += FrameCost(previous, now, cost.cells);
        ++cost.frames;
        previous = std::move(now);
    }
    return cost;
}

}  // namespace tabry::bench
