#include "devices/printer_reach.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "devices/printer_port_cups.h"

namespace tabry {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view CommandPrefix = "|";
constexpr char StartDrive = 'C';
constexpr int LinkLimit = 40;  // symbolic links followed in a row, as the kernel allows

std::optional<struct stat> StatOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writing to the block device `port` changes the drive when the drive is that device, or a file
// or directory of the file system on it.
bool OnDevice(const struct stat& port, const struct stat& disk) {
    return (S_ISBLK(disk.st_mode) && disk.st_rdev == port.st_rdev) || disk.st_dev == port.st_rdev;
}

// Where opening `path` to write lands, as an absolute path without links or dots: a symbolic
// link to a file not there yet is followed to the file that opening it would make.
fs::path LandingPlace(const std::string& path) {
    std::error_code error;
    fs::path at = fs::absolute(path, error);
    for (int links = 0; links < LinkLimit; ++links) {
        if (!fs::is_symlink(fs::symlink_status(at, error)) || fs::exists(at, error)) break;
        const fs::path target = fs::read_symlink(at, error);
        if (error) break;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return fs::weakly_canonical(at, error);
}

// Whether the file at `path` is, or would be made, below the directory `dir`.
bool LiesBelow(const std::string& dir, const std::string& path) {
    std::error_code error;
    const fs::path root = fs::canonical(dir, error);
    if (error) return false;
    const fs::path target = LandingPlace(path);
    const auto [rootEnd, targetAt] =
        std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return rootEnd == root.end() && targetAt != target.end();
}

// A file with more than one name may have one of them below the directory `dir`.
bool NamedBelow(const std::string& dir, const struct stat& file) {
    if (file.st_nlink < 2) return false;
    std::error_code error;
    for (fs::recursive_directory_iterator
             it(dir, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && SameFile(st, file)) return true;
    }
    return false;
}

}  // namespace

PrinterReach ReachOfPrinter(const std::string& setting, const std::string& drive) {
    if (setting.empty() || setting.starts_with(CommandPrefix) || setting.starts_with(CupsPrefix))
        return PrinterReach::None;
    const auto disk = StatOf(drive);
    if (!disk) return PrinterReach::None;
    const auto port = StatOf(setting);
    if (port && S_ISBLK(port->st_mode))
        return OnDevice(*port, *disk) ? PrinterReach::Device : PrinterReach::None;
    // A character device or a named pipe is written as a device, never as a file.
    if (port && !S_ISREG(port->st_mode)) return PrinterReach::None;
    if (port && SameFile(*port, *disk)) return PrinterReach::Itself;
    if (!S_ISDIR(disk->st_mode)) return PrinterReach::None;
    if (LiesBelow(drive, setting) || (port && NamedBelow(drive, *port)))
        return PrinterReach::Inside;
    return PrinterReach::None;
}

void KeepPrinterOffDrives(const std::string& setting,
                          const std::vector<DosDisk::DriveSpec>& drives) {
    for (const DosDisk::DriveSpec& drive : drives) {
        if (drive.letter == StartDrive) continue;
        const PrinterReach reach = ReachOfPrinter(setting, drive.path);
        if (reach != PrinterReach::None)
            throw PrinterOnDrive{setting, drive.letter, drive.path, reach};
    }
}

}  // namespace tabry
