#pragma once
// The logo file WIDELOGO.TXT and the notes file THIS525.TXT, each read as code page 437 (a
// file in UTF-8 turned into it, see text_encoding.h).

namespace tabry {

struct Context;

// Reads WIDELOGO.TXT from the current directory of the default drive (the start directory)
// into LogoLines 1..47; when no plain file of that name is there, shows the notice and ends
// the program with status 1 (does not return).
void LoadLogoFile(Context& ctx);
// Reads THIS525.TXT from the current directory of the default drive into NoteLines 1..11,
// each cut to LabelWidth - 4 characters.
void ReadNotesFile(Context& ctx);

}  // namespace tabry
