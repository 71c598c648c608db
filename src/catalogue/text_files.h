#pragma once
// The full-screen program's logo and notes: the label core's reads (label/text_files.h), with
// the notice of a missing logo and the notes cut to the label chosen.

#include <string_view>

#include "foundation/disk_catalogue.h"
#include "foundation/ui.h"
#include "label/text_files.h"
#include "platform/platform.h"

namespace tabry {

// How the program ends without a logo: its status, and what it tells on the terminal.
inline constexpr int MissingLogoStatus = 1;
inline constexpr std::string_view MissingLogoNote =
    "the logo file WIDELOGO.TXT is missing, neither in the start directory nor installed with "
    "the program: copy examples/WIDELOGO.TXT of the sources here, or install tabry";

// Reads the logo into LogoLines 1..47. False when there is none: the notice has been shown
// for its three seconds, and the program is to end with MissingLogoStatus.
[[nodiscard]] bool LoadLogoFile(Ui& ui, DiskServices& disk, SystemInfo& system,
                                LogoLines& logoLines);
// Reads THIS525.TXT from the current directory of the default drive into NoteLines 1..11,
// each cut to labelWidth - 4 characters.
void ReadNotesFile(DiskServices& disk, NoteLines& notes, int labelWidth);

}  // namespace tabry
