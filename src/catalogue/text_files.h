#pragma once
// The full-screen program's logo and notes: the label core's reads (label/text_files.h), with
// the notice of a missing logo and the notes cut to the label chosen.

#include <string_view>

namespace tabry {

struct Context;

// How the program ends without a logo: its status, and what it tells on the terminal.
inline constexpr int MissingLogoStatus = 1;
inline constexpr std::string_view MissingLogoNote =
    "the logo file WIDELOGO.TXT is missing, neither in the start directory nor installed with "
    "the program: copy examples/WIDELOGO.TXT of the sources here, or install tabry";

// Reads the logo into LogoLines 1..47. False when there is none: the notice has been shown
// for its three seconds, and the program is to end with MissingLogoStatus.
[[nodiscard]] bool LoadLogoFile(Context& ctx);
// Reads THIS525.TXT from the current directory of the default drive into NoteLines 1..11,
// each cut to LabelWidth - 4 characters.
void ReadNotesFile(Context& ctx);

}  // namespace tabry
