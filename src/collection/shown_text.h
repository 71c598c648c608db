#pragma once
// How the catalogue's texts are written: to a terminal (names and notes from disks are
// outside input: no control character goes out as itself), as JSON, as dates.

#include <cstdint>
#include <string>
#include <string_view>

#include "collection/store.h"

namespace tabry::collection {

// UTF-8 text as it may reach a terminal: control characters (C0, DEL, C1), bytes that are no
// valid UTF-8 and, outside a UTF-8 locale, every byte above 127 as \xNN; a backslash as itself.
[[nodiscard]] std::string TerminalSafe(std::string_view text);

// A DOS packed date and time as "1994-03-12T14:05:08"; empty for none.
[[nodiscard]] std::string DosStamp(std::uint16_t date, std::uint16_t time);

// The attributes by their names ("read-only", "hidden", "system", "directory", "archive").
[[nodiscard]] std::vector<std::string_view> AttributeNames(std::uint8_t attributes);

// How a person finds a disk in the box: its volume label, its library code and its sources.
[[nodiscard]] std::string WhereToFind(const StoredDisk& disk);

// A file's path on its disk, "\DIR\NAME.EXT", with the long name after it where it has one.
[[nodiscard]] std::string ShownPath(const FileRecord& file);

}  // namespace tabry::collection
