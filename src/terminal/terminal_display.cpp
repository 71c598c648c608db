#include "terminal/terminal_display.h"

#include "terminal/terminal_output.h"

namespace tabry {

TerminalDisplay::TerminalDisplay(Terminal& terminal)
    : terminal_(terminal), shadow_(terminal.Depth()), painter_(terminal.Output(), terminal.Utf8()) {
    terminal_.OnRedraw([this] { Repaint(); });
}

void TerminalDisplay::Present(const Screen& screen) {
    terminal_.CheckResumed();
    if (!terminal_.BigEnough()) {
        terminal_.WaitUntilBigEnough();
        shadow_.Invalidate();
    }
    Show(shadow_.Want(screen), CursorOf(screen));
}

void TerminalDisplay::Repaint() {
    terminal_.Output().Forget();
    shadow_.Invalidate();
    const Frame last = shadow_.Shown();
    Show(last, shadow_.Cursor());
}

void TerminalDisplay::Show(const Frame& wanted, const CursorView& cursor) {
    TerminalOutput& out = terminal_.Output();
    // A cursor that goes away does so before the cells are written, one that shows after.
    if (!cursor.visible) out.SetCursorMode(CursorMode::Hidden);
    if (shadow_.Valid()) {
        painter_.Paint(shadow_.Shown(), wanted);
    } else {
        painter_.Repaint(shadow_.Shown(), wanted);
        shadow_.Validate();
    }
    // A hidden cursor is left wherever the last write put it: no moves are sent for it. A
    // shown one that moved is in a field, where the next key writes in the look of the cell
    // under it: that look is set now, so that the keystroke costs its character alone.
    if (cursor.visible) {
        out.MoveTo(cursor.row - 1, cursor.col - 1);
        if (cursor != shadow_.Cursor())
            out.SetLook(wanted[static_cast<std::size_t>(cursor.row - 1) * Screen::Cols +
                               static_cast<std::size_t>(cursor.col - 1)]
                            .look);
        out.SetCursorMode(cursor.shape == CursorShape::Insert ? CursorMode::Insert
                                                              : CursorMode::Normal);
    }
    shadow_.SetCursor(cursor);
    terminal_.Flush();
}

}  // namespace tabry
