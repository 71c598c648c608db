#pragma once
// The title and library-code dialog: shows the label size and type and the disk's name, edits
// the title (18 cells) with a confirmation, then asks for a library reference and edits and
// confirms the library code (6 cells). Each step can go back to the one before it. Forward
// when done (title padded to 18, code to 6, or six spaces when no reference is wanted); Escape
// after Esc anywhere, with F1 disarmed. Never Back. The help page follows the step.

#include <string>
#include <string_view>

#include "foundation/program_state.h"

namespace tabry {

class Ui;

// What the dialog shows about the label and the disk.
struct TitleFacts {
    std::string_view sizeName;  // " 3.5 x 1.5  Label"
    std::string_view typeItem;  // " Logo + Notes + Files "
    char drive = 0;             // 0: no letter shown
    std::string_view volumeLabel;
};

// The texts the dialog edits in place: written as they are edited, whatever way it ends.
struct TitleDraft {
    std::string& title;
    std::string& libraryCode;
};

[[nodiscard]] EntryResult TitleDialog(Ui& ui, const TitleFacts& facts, const TitleDraft& draft);

}  // namespace tabry
