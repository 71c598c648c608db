#pragma once
// Reading a volume into its catalogue: walks the drive's tree from its root, sorts and lays out
// the file names, reads the notes file of the root (whole, uncut) and the drive's sizes, telling
// an observer of each stage. The default drive and the drive's current directory are put back
// afterwards, however the read ends.

#include <optional>

#include "label/file_list.h"

namespace tabry {

class DiskServices;
class VolumeObserver;

struct ReadChoices {
    // The layout of the file lines; nothing when no lines are wanted (the names are then
    // neither sorted nor laid out).
    std::optional<FileListChoices> fileList = FileListChoices{};
};

enum class VolumeRead {
    Read,   // the catalogue holds the disk
    Blank,  // nothing was found: no file and no directory (an empty drive too); for an
            // observer of every file, none off the label either
};

// `drive` is the letter of the drive read (0: the default drive). The catalogue's counts, names
// and lines are rebuilt; its notes are written only where the notes file has items (the caller
// empties them first); FreeBytes and TotalBytes are set on a disk that is not blank.
[[nodiscard]] VolumeRead ReadVolume(DiskServices& disk, char drive, const ReadChoices& choices,
                                    DiskCatalogue& catalogue, VolumeObserver* observer = nullptr);

}  // namespace tabry
