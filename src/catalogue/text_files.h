#pragma once
// The logo file WIDELOGO.TXT and the notes file THIS525.TXT.

namespace tabry {

struct Context;

// Reads WIDELOGO.TXT from the start directory into the logo lines; when it is missing, shows
// the notice and ends the program (does not return).
void LoadLogoFile(Context& ctx);
// Reads THIS525.TXT from the current directory of the default drive into NoteLines 1..11.
void ReadNotesFile(Context& ctx);

}  // namespace tabry
