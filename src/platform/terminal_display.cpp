#include "platform/terminal_display.h"

#include <curses.h>

#include "platform/cp437.h"

namespace tabry {

namespace {

constexpr int CursorHidden = 0;
constexpr int CursorNormal = 1;
constexpr int CursorInsert = 2;

attr_t AttributesOf(const Look& look) {
    attr_t attributes = A_NORMAL;
    if (look.bold) attributes |= A_BOLD;
    if (look.blink) attributes |= A_BLINK;
    if (look.reverse) attributes |= A_REVERSE;
    return attributes;
}

// The text and attributes of a glyph on a terminal without UTF-8: a letter of its
// line-drawing set where the terminal draws that letter without a byte above 127 (some
// terminals' sets are made of such bytes), else the nearest ASCII character.
wchar_t NarrowText(char32_t glyph, attr_t& attributes) {
    const cp437::NarrowGlyph narrow = cp437::Narrow(glyph);
    constexpr chtype HighestPlain = 0x7F;
    if (narrow.lineDrawing != 0 && (NCURSES_ACS(narrow.lineDrawing) & A_CHARTEXT) <= HighestPlain) {
        attributes |= A_ALTCHARSET;
        return static_cast<wchar_t>(narrow.lineDrawing);
    }
    return static_cast<wchar_t>(narrow.ascii);
}

int CursorModeOf(const CursorView& cursor) {
    if (!cursor.visible) return CursorHidden;
    return cursor.shape == CursorShape::Insert ? CursorInsert : CursorNormal;
}

}  // namespace

TerminalDisplay::TerminalDisplay(Terminal& terminal)
    : terminal_(terminal), shadow_(terminal.Depth()), pairs_(terminal.PairCapacity()) {
    terminal_.OnRedraw([this] { Repaint(); });
}

void TerminalDisplay::Present(const Screen& screen) {
    if (!terminal_.BigEnough()) {
        terminal_.WaitUntilBigEnough();
        werase(stdscr);
        clearok(curscr, TRUE);
        shadow_.Invalidate();
    }
    const RenderPlan plan = shadow_.Update(screen);
    if (plan.cells.empty() && !plan.cursor) return;
    if (!Apply(plan, false)) {
        // More colour combinations than pairs: hand them out afresh and draw everything.
        pairs_.Clear();
        shadow_.Invalidate();
        Apply(shadow_.Update(screen), true);
    }
    wrefresh(stdscr);
}

void TerminalDisplay::Repaint() {
    werase(stdscr);
    for (int row = 1; row <= Screen::Rows; ++row) {
        for (int col = 1; col <= Screen::Cols; ++col)
            Put(CellWrite{row, col, shadow_.At(row, col)}, true);
    }
    PlaceCursor(shadow_.Cursor(), true);
    clearok(curscr, TRUE);
    wrefresh(stdscr);
}

bool TerminalDisplay::Apply(const RenderPlan& plan, bool defaultPairAllowed) {
    for (const CellWrite& write : plan.cells) {
        if (!Put(write, defaultPairAllowed)) return false;
    }
    PlaceCursor(plan.cursor.value_or(shadow_.Cursor()),
                plan.cursor.has_value() || !plan.cells.empty());
    return true;
}

bool TerminalDisplay::Put(const CellWrite& write, bool defaultPairAllowed) {
    const Look& look = write.cell.look;
    short pair = 0;
    if (!IsMonochrome()) {
        const auto given = pairs_.For(look.fg, look.bg);
        if (!given && !defaultPairAllowed) return false;
        if (given) {
            if (given->fresh) init_pair(given->number, look.fg, look.bg);
            pair = given->number;
        }
    }
    attr_t attributes = AttributesOf(look);
    const wchar_t text[2] = {terminal_.Utf8() ? static_cast<wchar_t>(write.cell.glyph)
                                              : NarrowText(write.cell.glyph, attributes),
                             L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attributes, pair, nullptr);
    // The last cell of the last row leaves the cursor nowhere to go: ncurses reports that as
    // an error, but the cell is written.
    mvwadd_wch(stdscr, write.row - 1, write.col - 1, &cell);
    return true;
}

// Puts the terminal's cursor where the model has it. Cell writes move ncurses' cursor, so it
// is placed again after them even when the model's cursor stayed.
void TerminalDisplay::PlaceCursor(const CursorView& cursor, bool changed) {
    if (!changed) return;
    const int mode = CursorModeOf(cursor);
    if (mode != cursorMode_) {
        curs_set(mode);
        cursorMode_ = mode;
    }
    // A hidden cursor is left wherever the last write put it: no moves are sent for it.
    leaveok(stdscr, cursor.visible ? FALSE : TRUE);
    if (cursor.visible) wmove(stdscr, cursor.row - 1, cursor.col - 1);
}

}  // namespace tabry
