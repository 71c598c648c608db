#include "app/read_source.h"

#include <sys/stat.h>

#include "disk/disk_image.h"
#include "disk/source_disk.h"
#include "foundation/disk_catalogue.h"
#include "label/read_volume.h"

namespace tabry {

namespace {

constexpr char SourceDrive = 'A';
constexpr std::string_view NoDisk = "no FAT12 or FAT16 disk can be read from it";
constexpr std::string_view EmptyDisk = "empty disk: no files and no directories";

// What can be tried as a source without opening it: a file, a block device or a directory.
bool CanBeTried(const std::string& source, struct stat& st) {
    return !source.empty() && ::stat(source.c_str(), &st) == 0 &&
           (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode) || S_ISDIR(st.st_mode));
}

}  // namespace

std::optional<std::string> ReadSource(SourceDisk& disk, const std::string& source,
                                      const ReadChoices& choices, DiskCatalogue& catalogue,
                                      VolumeObserver* observer) {
    // The source is opened once, by the drive; only one that gives no disk is looked at again,
    // for the host's reason.
    struct stat st {};
    if (!CanBeTried(source, st) || (disk.Use(source, &st), !disk.GetDiskFreeSpace(SourceDrive))) {
        if (auto problem = SourceProblem(source)) return problem;
        return ArchiveProblem(source).value_or(std::string(NoDisk));
    }
    // What belongs to one disk starts empty, as before every drive menu.
    for (std::string& line : catalogue.noteLines) line.clear();
    if (ReadVolume(disk, SourceDrive, choices, catalogue, observer) == VolumeRead::Blank)
        return std::string(EmptyDisk);
    return std::nullopt;
}

}  // namespace tabry
