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
    std::string here;
    std::vector<SearchRecord> pending;
    std::array<SearchRecord, SearchBatch> batch{};  // the room of every directory's search
};

void AddFileName(DiskCatalogue& catalogue, std::string_view name) {
    ++catalogue.fileCount;
    if (catalogue.fileNames.size() < static_cast<std::size_t>(MaxCatalogueFiles))
        catalogue.fileNames.emplace_back(name);
}

// One pass over the entries of the current directory: its files go to the catalogue as they
// come, its subdirectories wait in `pending`.
void ReadEntries(Walk& walk) {
    SearchDirectory(walk.disk, AllFiles, FilesAndSubdirectories, walk.batch,
                    [&](const SearchRecord& record) {
                        if (IsPlainFile(record)) {
                            AddFileName(walk.catalogue, record.name);
                            if (walk.observer == nullptr) return;
                            if (walk.paths) walk.observer->File(walk.here, record);
                            walk.observer->Poll();
                        } else if (IsWalkableDirectory(record)) {
                            walk.pending.push_back(record);
                        }
                    });
}

void WalkHere(Walk& walk, int depth) {
    if (depth > MaxDepth) {
        walk.catalogue.tooDeep = true;
        if (walk.observer != nullptr) walk.observer->TooDeep();
        return;
    }
    const std::size_t first = walk.pending.size();
    ReadEntries(walk);
    const std::size_t last = walk.pending.size();
    walk.catalogue.dirCount += static_cast<int>(last - first);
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
        WalkHere(walk, depth + DepthStep);
        walk.here.resize(hereLength);
        (void)ChangeDirectory(walk.disk, Parent);
    }
    walk.pending.resize(first);
}

}  // namespace

void WalkDirectory(DiskServices& disk, DiskCatalogue& catalogue, int depth,
                   VolumeObserver* observer) {
    const bool paths = observer != nullptr && observer->SeesFiles();
    Walk walk{disk, catalogue, observer, paths, paths ? GetCurrentDirectory(disk, "") : "", {}};
    WalkHere(walk, depth);
}

}  // namespace tabry
