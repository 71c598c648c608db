/*
 * Selects the field's colours again before each cursor move or print, so these steps do not depend
 * on what was selected in between. A routine opens its field first, shows text and cursor as often
 * as it needs, and closes the field on its way out.
 */
#include "dialogs/entry_field.h"

#include "screen/theme.h"

namespace tabry {

EntryField OpenField(Ui& ui, EntryField field) {
    if (field.colours.fg == 0 && field.colours.bg == 0) field.colours.fg = 7;
    ui.KeepField(field);
    ui.screen.SelectColours(field.colours);
    // The caller's own field keeps its colours, so later calls need this returned copy: with
    // colours 0, 0 the original would print black on black.
    return field;
}

void ShowFieldCursor(Ui& ui, const EntryField& field, int p, CursorShape shape) {
    Screen& screen = ui.screen;
    screen.SelectColours(field.colours);
    screen.Locate(field.row, field.Column(p));
    screen.SetCursorShape(shape);
    screen.ShowCursor(true);
}

void ShowFieldText(Ui& ui, const EntryField& field, int p, std::string_view text) {
    Screen& screen = ui.screen;
    screen.SelectColours(field.colours);
    screen.Locate(field.row, field.Column(p));
    screen.Print(text);
}

void CloseField(Ui& ui) {
    Screen& screen = ui.screen;
    screen.SelectColours(theme::Plain);
    screen.SetCursorShape(CursorShape::Normal);
    screen.ShowCursor(false);
}

std::optional<EntryResult> LeavingKey(const Key& key) {
    if (key.IsChar(keys::Tab) || key.IsChar(keys::Enter) || key.IsExtended(scan::Down))
        return EntryResult::Forward;
    if (key.IsExtended(scan::Up) || key.IsExtended(scan::ShiftTab)) return EntryResult::Back;
    if (key.IsChar(keys::Esc)) return EntryResult::Escape;
    return std::nullopt;
}

}  // namespace tabry
