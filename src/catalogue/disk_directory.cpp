#include "catalogue/disk_directory.h"

#include <cctype>

#include "foundation/context.h"

namespace tabry {

namespace {

constexpr std::uint8_t PlainFiles = 0;
constexpr std::uint8_t WithSubdirectories = attr::Directory;

char DriveLetter(std::string_view drive) {
    if (drive.empty()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
}

bool IsWalkableDirectory(const SearchRecord& record) {
    return record.attribute == attr::Directory && !record.name.empty() && record.name[0] != '.';
}

// Runs one search to its end, handing each entry to `take`; stops early when it says so.
template <typename Take>
void Search(Context& ctx, std::string_view pattern, std::uint8_t mask, Take take) {
    DiskServices& disk = ctx.platform.disk;
    SearchRecord record;
    for (bool found = disk.FindFirst(pattern, mask, record); found; found = disk.FindNext(record)) {
        if (!take(record)) return;
    }
}

}  // namespace

int CountFiles(Context& ctx, std::string_view pattern) {
    int count = 0;
    Search(ctx, pattern, PlainFiles, [&](const SearchRecord&) { return ++count, true; });
    return count;
}

std::vector<std::string> ListFiles(Context& ctx, std::string_view pattern, std::size_t capacity) {
    std::vector<std::string> names;
    names.reserve(capacity);
    Search(ctx, pattern, PlainFiles, [&](const SearchRecord& r) {
        if (names.size() == capacity) return false;
        names.push_back(r.name);
        return true;
    });
    return names;
}

std::vector<SearchRecord> ListFileRecords(Context& ctx, std::string_view pattern,
                                          std::size_t capacity) {
    std::vector<SearchRecord> records;
    records.reserve(capacity);
    Search(ctx, pattern, PlainFiles, [&](const SearchRecord& r) {
        if (records.size() == capacity) return false;
        records.push_back(r);
        return true;
    });
    return records;
}

int CountSubdirectories(Context& ctx, std::string_view pattern) {
    int count = 0;
    Search(ctx, pattern, WithSubdirectories, [&](const SearchRecord& r) {
        if (IsWalkableDirectory(r)) ++count;
        return true;
    });
    return count;
}

std::vector<std::string> ListSubdirectories(Context& ctx, std::string_view pattern,
                                            std::size_t capacity) {
    std::vector<std::string> names;
    names.reserve(capacity);
    Search(ctx, pattern, WithSubdirectories, [&](const SearchRecord& r) {
        if (!IsWalkableDirectory(r)) return true;
        if (names.size() == capacity) return false;
        names.push_back(r.name);
        return true;
    });
    return names;
}

std::string GetCurrentDirectory(Context& ctx, std::string_view drive) {
    return ctx.platform.disk.GetCurrentDirectory(DriveLetter(drive)).value_or("*");
}

char GetDefaultDrive(Context& ctx) {
    return ctx.platform.disk.GetDefaultDrive();
}

void SelectDefaultDrive(Context& ctx, std::string_view drive) {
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
