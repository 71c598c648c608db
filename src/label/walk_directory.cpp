#include "label/walk_directory.h"

#include <array>
#include <string>
#include <vector>

#include "foundation/disk_catalogue.h"
#include "label/disk_directory.h"
#include "label/volume_observer.h"

namespace tabry {

namespace {

constexpr std::string_view AllFiles = "*.*";
constexpr std::string_view Parent = "..";

// What one walk carries down the tree: the text of the directory being walked (for an
// observer that sees the files; kept as the walk goes down and up rather than asked of the
// drive), and the subdirectories found in the directories on the way down, each directory's
// after those of its parent.
struct Walk {
    DiskServices& disk;
    DiskCatalogue& catalogue;
    VolumeObserver* observer;
    bool paths;
    std::uint8_t mask;  // the search's: hidden and system entries too for an observer of all
    std::string here;
    std::vector<SearchRecord> pending;
    std::size_t offLabel = 0;                       // the files shown to the observer off the label
    std::array<SearchRecord, SearchBatch> batch{};  // the room of every directory's search
};

void AddFileName(DiskCatalogue& catalogue, std::string_view name) {
    ++catalogue.fileCount;
    if (catalogue.fileNames.size() < static_cast<std::size_t>(MaxCatalogueFiles))
        catalogue.fileNames.emplace_back(name);
}

// A subdirectory that only an observer of every file enters: any but "." and "..".
bool IsOtherDirectory(const SearchRecord& record) {
    return (record.attribute & attr::Directory) != 0 && !record.name.empty() &&
           record.name[0] != '.';
}

// One pass over the entries of the current directory: its files go to the catalogue as they
// come, its subdirectories wait in `pending`. Off the label (`onLabel` false: a directory the
// label does not enter, or below one) the observer alone sees the files.
void ReadEntries(Walk& walk, bool onLabel) {
    SearchDirectory(walk.disk, AllFiles, walk.mask, walk.batch, [&](const SearchRecord& record) {
        if (onLabel && IsPlainFile(record)) {
            AddFileName(walk.catalogue, record.name);
            if (walk.observer == nullptr) return;
            if (walk.paths) walk.observer->File(walk.here, record, true);
            walk.observer->Poll();
            return;
        }
        const bool every = walk.mask != FilesAndSubdirectories;
        if ((onLabel && IsWalkableDirectory(record)) || (every && IsOtherDirectory(record))) {
            walk.pending.push_back(record);
        } else if (every && (record.attribute & attr::Directory) == 0) {
            ++walk.offLabel;
            walk.observer->File(walk.here, record, false);
            walk.observer->Poll();
        }
    });
}

void WalkHere(Walk& walk, int depth, bool onLabel) {
    if (depth > MaxDepth) {
        if (!onLabel) return;  // the label's tree is not too deep for what lies off it
        walk.catalogue.tooDeep = true;
        if (walk.observer != nullptr) walk.observer->TooDeep();
        return;
    }
    const std::size_t first = walk.pending.size();
    ReadEntries(walk, onLabel);
    const std::size_t last = walk.pending.size();
    for (std::size_t i = first; i < last; ++i)
        if (onLabel && IsWalkableDirectory(walk.pending[i])) ++walk.catalogue.dirCount;
    for (std::size_t i = first; i < last; ++i) {
        // Each child is entered by its place in this directory and left by "..": one that
        // cannot be entered stays counted but is not walked, so the walk never reads the
        // wrong directory.
        if (!EnterFound(walk.disk, walk.pending[i])) continue;
        const std::size_t hereLength = walk.here.size();
        if (walk.paths) {
            if (hereLength > 0) walk.here += '\\';
            walk.here += walk.pending[i].name;
        }
        WalkHere(walk, depth + DepthStep, onLabel && IsWalkableDirectory(walk.pending[i]));
        walk.here.resize(hereLength);
        (void)ChangeDirectory(walk.disk, Parent);
    }
    walk.pending.resize(first);
}

}  // namespace

std::size_t WalkDirectory(DiskServices& disk, DiskCatalogue& catalogue, int depth,
                          VolumeObserver* observer) {
    const bool paths = observer != nullptr && observer->SeesFiles();
    const bool every = paths && observer->SeesEveryFile();
    constexpr std::uint8_t EveryEntry = FilesAndSubdirectories | attr::Hidden | attr::System;
    Walk walk{disk,
              catalogue,
              observer,
              paths,
              every ? EveryEntry : FilesAndSubdirectories,
              paths ? GetCurrentDirectory(disk, "") : "",
              {}};
    WalkHere(walk, depth, true);
    return walk.offLabel;
}

}  // namespace tabry
