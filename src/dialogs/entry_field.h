#pragma once
// Where and how an entry field is shown: the cell the cursor stood on when the routine was
// called, its width, and its colours. Shared by EditLine, EditNumber and AskYesNo.

#include <string_view>

#include "platform/screen_model.h"

namespace tabry {

struct Context;

struct EntryField {
    int row = 1;
    int col = 1;
    int width = 1;
    int fg = 7;
    int bg = 0;

    // Screen column of the field's cell p (1-based); p = width + 1 is the cell past the end.
    int Column(int p) const { return col + p - 1; }
};

// The field at the cursor in CurrentFg on CurrentBg; when both are 0, CurrentFg becomes 7
// first. The field's colours are selected.
EntryField OpenField(Context& ctx, int width);

// Selects the field's colours and puts the visible cursor on cell p in the given shape: what
// a routine does when it starts and again after a function-key action ran while it waited.
void ShowFieldCursor(Context& ctx, const EntryField& field, int p, CursorShape shape);

// Writes text into the field from cell p, in the field's colours, and leaves the cursor after
// it. The caller puts the cursor where it belongs afterwards.
void ShowFieldText(Context& ctx, const EntryField& field, int p, std::string_view text);

// What every entry routine does on leaving: white on black, cursor hidden in its normal shape.
void CloseField(Context& ctx);

}  // namespace tabry
