#pragma once
// The logo file WIDELOGO.TXT and the notes file THIS525.TXT as values, each read as code page
// 437 (a file in UTF-8 turned into it, see text_encoding.h). The notes are read whole: cutting
// them to what a label line holds belongs to the label.

#include <optional>
#include <string_view>

#include "foundation/disk_catalogue.h"

namespace tabry {

class DiskServices;
class SystemInfo;

inline constexpr std::string_view LogoFileName = "WIDELOGO.TXT";
inline constexpr std::string_view NotesFileName = "THIS525.TXT";

using NoteLines = NumberedLines<NoteLineTotal>;

// The logo of WIDELOGO.TXT in the current directory of the default drive (the start
// directory) or, when no plain file of that name is there, of the copy installed with the
// program: items 1..47, those the file lacks empty. Nothing when neither exists.
[[nodiscard]] std::optional<LogoLines> ReadLogo(DiskServices& disk, SystemInfo& system);
// Reads THIS525.TXT of the current directory of the default drive into notes 1..11; a note
// the file has no item for keeps its value.
void ReadNotes(DiskServices& disk, NoteLines& notes);
// Each note cut to what a line of a label `labelWidth` wide holds: labelWidth - 4 characters.
void CutNotesToLabel(NoteLines& notes, int labelWidth);

}  // namespace tabry
