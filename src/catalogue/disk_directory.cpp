/*
 * Passes the catalogue's directory requests to ctx.platform.disk, turning drive strings into
 * letters and failed queries into plain fallback values.
 */
#include "catalogue/disk_directory.h"

#include <cctype>

#include "foundation/context.h"

namespace tabry {

namespace {

constexpr std::uint8_t PlainFiles = 0;

// An empty string gives 0, which stands for the default drive in the queries below; "b:" gives
// 'B'.
char DriveLetter(std::string_view drive) {
    if (drive.empty()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
}

}  // namespace

bool EnterFound(Context& ctx, const SearchRecord& record) {
    return ctx.platform.disk.EnterFound(record);
}

std::string GetCurrentDirectory(Context& ctx, std::string_view drive) {
    return ctx.platform.disk.GetCurrentDirectory(DriveLetter(drive)).value_or("*");
}

char GetDefaultDrive(Context& ctx) {
    return ctx.platform.disk.GetDefaultDrive();
}

void SelectDefaultDrive(Context& ctx, std::string_view drive) {
    // With 0 there is no drive to select, so an empty string leaves the default as it is.
    if (const char letter = DriveLetter(drive)) ctx.platform.disk.SelectDefaultDrive(letter);
}

bool ChangeDirectory(Context& ctx, std::string_view path) {
    return ctx.platform.disk.ChangeDirectory(path);
}

bool FileExists(Context& ctx, std::string_view name) {
    SearchRecord record;
    return ctx.platform.disk.FindFirst(name, PlainFiles, record);
}

DiskFree GetDiskFreeSpace(Context& ctx, std::string_view drive) {
    return ctx.platform.disk.GetDiskFreeSpace(DriveLetter(drive)).value_or(DiskFree{});
}

}  // namespace tabry
