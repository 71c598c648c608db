/*
 * Loads the logo and the notes: each file is first decoded whole to code page 437, then split into
 * items that fill numbered lines from 1 up.
 */
#include "label/text_files.h"

#include <algorithm>
#include <memory>

#include "label/disk_directory.h"
#include "label/text_encoding.h"
#include "label/text_items.h"

namespace tabry {

namespace {

constexpr int NoteMargin = 4;  // a note line is this much narrower than the label line

template <std::size_t N>
void ReadItems(TextFile& file, NumberedLines<N>& lines) {
    // Decoded before splitting, because whether the bytes are UTF-8 can only be told from the
    // whole text.
    TextInMemory text(ReadCp437Text(file));
    TextItemReader reader(text);
    for (int n = 1; n <= NumberedLines<N>::Count; ++n) {
        auto item = ReadTextItem(reader);
        if (!item) break;
        lines[n] = std::move(*item);
    }
}

}  // namespace

std::optional<LogoLines> ReadLogo(DiskServices& disk, SystemInfo& system) {
    std::unique_ptr<TextFile> file;
    if (FileExists(disk, LogoFileName)) {
        file = disk.OpenTextFile(LogoFileName);
    } else {
        file = system.OpenInstalledFile(LogoFileName);
        if (!file) return std::nullopt;
    }
    LogoLines logo;
    // A logo file that is found but does not open gives empty lines, not nothing.
    if (file) ReadItems(*file, logo);
    return logo;
}

void ReadNotes(DiskServices& disk, NoteLines& notes) {
    const auto file = disk.OpenTextFile(NotesFileName);
    if (file) ReadItems(*file, notes);
}

void CutNotesToLabel(NoteLines& notes, int labelWidth) {
    // Clamped before the cast: width 3 gives 0, where -1 would become a huge size and cut nothing.
    const auto width = static_cast<std::size_t>(std::max(0, labelWidth - NoteMargin));
    for (std::string& line : notes) {
        if (line.size() > width) line.resize(width);
    }
}

}  // namespace tabry
