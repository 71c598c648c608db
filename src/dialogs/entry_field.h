#pragma once
// What the entry routines EditLine, EditNumber and AskYesNo share: opening and closing their
// field (EntryField, foundation/ui.h), showing its cursor and text, and the keys that leave it.

#include <optional>
#include <string_view>

#include "foundation/program_state.h"
#include "foundation/ui.h"
#include "platform/key.h"
#include "platform/screen_model.h"

namespace tabry {

// The field as it is shown: white on black when its colours are both 0. It becomes the
// screen context, and its colours are selected.
EntryField OpenField(Ui& ui, EntryField field);

// Selects the field's colours and puts the visible cursor on cell p in the given shape: what
// a routine does when it starts and again after a function-key action ran while it waited.
void ShowFieldCursor(Ui& ui, const EntryField& field, int p, CursorShape shape);

// Writes text into the field from cell p, in the field's colours, and leaves the cursor after
// it. The caller puts the cursor where it belongs afterwards.
void ShowFieldText(Ui& ui, const EntryField& field, int p, std::string_view text);

// What every entry routine does on leaving: white on black, cursor hidden in its normal shape.
void CloseField(Ui& ui);

// The keys that leave any field, and how: Enter, Tab and Down forward, Up and Shift-Tab back,
// Esc out. Nothing for any other key.
std::optional<EntryResult> LeavingKey(const Key& key);

}  // namespace tabry
