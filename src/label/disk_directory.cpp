/*
 * Adapts DiskServices for callers that name drives by strings: the string is reduced to one
 * letter, and a missing result becomes a plain fallback value.
 */
#include "label/disk_directory.h"

#include <cctype>

namespace tabry {

namespace {

// With a mask of 0 a DOS search passes over directories, so FileExists does not take a directory
// of that name for a file.
constexpr std::uint8_t PlainFiles = 0;

char DriveLetter(std::string_view drive) {
    if (drive.empty()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
}

}  // namespace

bool EnterFound(DiskServices& disk, const SearchRecord& record) {
    return disk.EnterFound(record);
}

std::string GetCurrentDirectory(DiskServices& disk, std::string_view drive) {
    return disk.GetCurrentDirectory(DriveLetter(drive)).value_or("*");
}

char GetDefaultDrive(DiskServices& disk) {
    return disk.GetDefaultDrive();
}

void SelectDefaultDrive(DiskServices& disk, std::string_view drive) {
    // An empty string gives letter 0, which leaves the default drive as it is.
    if (const char letter = DriveLetter(drive)) disk.SelectDefaultDrive(letter);
}

bool ChangeDirectory(DiskServices& disk, std::string_view path) {
    return disk.ChangeDirectory(path);
}

bool FileExists(DiskServices& disk, std::string_view name) {
    SearchRecord record;
    return disk.FindFirst(name, PlainFiles, record);
}

DiskFree GetDiskFreeSpace(DiskServices& disk, std::string_view drive) {
    return disk.GetDiskFreeSpace(DriveLetter(drive)).value_or(DiskFree{});
}

}  // namespace tabry
