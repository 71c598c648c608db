/*
 * Drives the shared screen for one entry field, from opening to closing. Opening records the
 * cursor's cell, so the caller places the cursor first; the later drawing calls select the field's
 * colours and position afresh, since other output may have changed both.
 */
#include "dialogs/entry_field.h"

#include "foundation/context.h"

namespace tabry {

EntryField OpenField(Context& ctx, int width) {
    ProgramState& s = ctx.state;
    // Black on black would hide the text. The new foreground goes into the shared input state and
    // stays there after the field closes.
    if (s.input.CurrentFg == 0 && s.input.CurrentBg == 0) s.input.CurrentFg = 7;
    const EntryField field{ctx.screen.CursorRow(), ctx.screen.CursorCol(), width, s.input.CurrentFg,
                           s.input.CurrentBg};
    ctx.screen.SelectColours(field.fg, field.bg);
    return field;
}

void ShowFieldCursor(Context& ctx, const EntryField& field, int p, CursorShape shape) {
    Screen& screen = ctx.screen;
    screen.SelectColours(field.fg, field.bg);
    screen.Locate(field.row, field.Column(p));
    screen.SetCursorShape(shape);
    screen.ShowCursor(true);
}

void ShowFieldText(Context& ctx, const EntryField& field, int p, std::string_view text) {
    Screen& screen = ctx.screen;
    screen.SelectColours(field.fg, field.bg);
    screen.Locate(field.row, field.Column(p));
    screen.Print(text);
}

void CloseField(Context& ctx) {
    Screen& screen = ctx.screen;
    screen.SelectColours(7, 0);
    screen.SetCursorShape(CursorShape::Normal);
    screen.ShowCursor(false);
}

}  // namespace tabry
