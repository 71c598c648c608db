#pragma once
// The directory services of the catalogue, over the DOS disk services: searching the current
// directory for plain files and subdirectories and entering those, the default drive and
// current directories, and a drive's free space. Every operation works on the default drive unless
// given a letter; letters are upper-cased first. Failures give empty results, never an error.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tabry {

// The attribute mask of a search that finds the plain files and the subdirectories both.
inline constexpr std::uint8_t FilesAndSubdirectories = attr::Directory;
// How many records a search fetches at once.
inline constexpr std::size_t SearchBatch = 64;

// Runs one search of the current directory (a pattern may name a drive) to its end, in
// directory order: `take` sees each record found. The records after the first are fetched in
// batches into `room`, so a long directory costs the disk services a call per batch, not per
// name; a walk keeps its room from one directory to the next.
template <typename Take>
void SearchDirectory(DiskServices& disk, std::string_view pattern, std::uint8_t mask,
                     std::span<SearchRecord> room, Take&& take) {
    SearchRecord cursor;
    if (room.empty() || !disk.FindFirst(pattern, mask, cursor)) return;
    room[0] = cursor;
    std::size_t found = 1 + disk.FindNextMany(cursor, room.subspan(1));
    for (;;) {
        for (std::size_t i = 0; i < found; ++i) take(room[i]);
        if (found < room.size()) return;
        found = disk.FindNextMany(cursor, room);
    }
}

// Of what such a search finds: the plain files (plain, read-only, archive).
[[nodiscard]] inline bool IsPlainFile(const SearchRecord& record) {
    constexpr std::uint8_t NotPlain =
        attr::Hidden | attr::System | attr::VolumeLabel | attr::Directory;
    return (record.attribute & NotPlain) == 0;
}
// The subdirectories the walk takes: attribute exactly "directory" and a name that does not
// start with a dot, so "." and "..", and read-only, hidden, system or archived directories, are
// left out.
[[nodiscard]] inline bool IsWalkableDirectory(const SearchRecord& record) {
    return record.attribute == attr::Directory && !record.name.empty() && record.name[0] != '.';
}
// Enters a subdirectory that a search of the current directory found, by its place there;
// false when it cannot be entered (the current directory then stays).
[[nodiscard]] bool EnterFound(DiskServices& disk, const SearchRecord& record);

// The current directory of a drive ("" for the default drive): no drive letter, no leading
// backslash, "" for the root; "*" when the drive cannot tell.
std::string GetCurrentDirectory(DiskServices& disk, std::string_view drive);
char GetDefaultDrive(DiskServices& disk);
void SelectDefaultDrive(DiskServices& disk, std::string_view drive);
// False when the directory cannot be entered; the current one then stays.
bool ChangeDirectory(DiskServices& disk, std::string_view path);
// True when a plain file of that name is in the current directory of the default drive.
[[nodiscard]] bool FileExists(DiskServices& disk, std::string_view name);
// Sectors per cluster, bytes per sector, available and total clusters; all 0 when the drive
// cannot be read.
DiskFree GetDiskFreeSpace(DiskServices& disk, std::string_view drive);

}  // namespace tabry
