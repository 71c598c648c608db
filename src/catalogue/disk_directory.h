#pragma once
// The directory services of the catalogue, over the DOS disk services: searching the current
// directory for plain files or subdirectories, the default drive and current directories, and
// a drive's free space. Every operation works on the default drive unless given a letter;
// letters are upper-cased first. Failures give empty results, never an error.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tabry {

struct Context;

// Plain files (plain, read-only, archive) of the current directory matching the pattern.
int CountFiles(Context& ctx, std::string_view pattern);
// Their names in directory order; at most `capacity` (the count taken before).
std::vector<std::string> ListFiles(Context& ctx, std::string_view pattern, std::size_t capacity);
// The same files with their whole search records (attribute and size too).
std::vector<SearchRecord> ListFileRecords(Context& ctx, std::string_view pattern,
                                          std::size_t capacity);
// Subdirectories whose attribute is exactly "directory" and whose name does not start with a
// dot: "." and "..", and read-only, hidden, system or archived directories, are left out.
int CountSubdirectories(Context& ctx, std::string_view pattern);
std::vector<std::string> ListSubdirectories(Context& ctx, std::string_view pattern,
                                            std::size_t capacity);

// The current directory of a drive ("" for the default drive): no drive letter, no leading
// backslash, "" for the root; "*" when the drive cannot tell.
std::string GetCurrentDirectory(Context& ctx, std::string_view drive);
char GetDefaultDrive(Context& ctx);
void SelectDefaultDrive(Context& ctx, std::string_view drive);
// False when the directory cannot be entered; the current one then stays.
bool ChangeDirectory(Context& ctx, std::string_view path);
// True when a plain file of that name is in the current directory of the default drive.
[[nodiscard]] bool FileExists(Context& ctx, std::string_view name);
// Sectors per cluster, bytes per sector, available and total clusters; all 0 when the drive
// cannot be read.
DiskFree GetDiskFreeSpace(Context& ctx, std::string_view drive);

}  // namespace tabry
