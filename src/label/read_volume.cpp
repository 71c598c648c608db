#include "label/read_volume.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "label/disk_directory.h"
#include "label/text_files.h"
#include "label/volume_observer.h"
#include "label/walk_directory.h"

namespace tabry {

namespace {

constexpr std::string_view RootDirectory = "\\";

void Tell(VolumeObserver* observer, ReadStage stage) {
    if (observer != nullptr) observer->Stage(stage);
}

// While the read has the drive, a long directory read from the host lets the observer poll
// as the walk does between names.
class PollWhileReading {
  public:
    PollWhileReading(DiskServices& disk, VolumeObserver* observer) : disk_(disk) {
        if (observer != nullptr) disk.SetReadingHook([observer] { observer->Poll(); });
        set_ = observer != nullptr;
    }
    ~PollWhileReading() { Remove(); }
    PollWhileReading(const PollWhileReading&) = delete;
    PollWhileReading& operator=(const PollWhileReading&) = delete;

    void Remove() {
        if (set_) disk_.SetReadingHook({});
        set_ = false;
    }

  private:
    DiskServices& disk_;
    bool set_ = false;
};

// The default drive and the read drive's directory as they were when the read began, put back
// once: when the read is done, or when the observer abandons it. The observer is polled while
// directories are read in between, and no longer while the drive is put back, so putting it back
// never throws.
class StartDrive {
  public:
    StartDrive(DiskServices& disk, char drive, VolumeObserver* observer)
        : disk_(disk), drive_(drive), poll_(disk, observer) {
        const std::string letter = drive ? std::string(1, drive) : std::string();
        directory_ = GetCurrentDirectory(disk, letter);
        startDrive_ = GetDefaultDrive(disk);
        if (drive_) SelectDefaultDrive(disk, letter);
        pending_ = true;
    }
    ~StartDrive() { Restore(); }
    StartDrive(const StartDrive&) = delete;
    StartDrive& operator=(const StartDrive&) = delete;

    void Restore() {
        poll_.Remove();
        if (!pending_) return;
        pending_ = false;
        (void)ChangeDirectory(disk_, std::string(RootDirectory) + directory_);
        if (drive_) SelectDefaultDrive(disk_, std::string(1, startDrive_));
    }

  private:
    DiskServices& disk_;
    char drive_;
    PollWhileReading poll_;
    std::string directory_;
    char startDrive_ = 0;
    bool pending_ = false;
};

void Arrange(DiskCatalogue& catalogue, const FileListChoices& choices, VolumeObserver* observer) {
    if (choices.sortFiles) SortFileNames(catalogue);
    Tell(observer, choices.sortFiles ? ReadStage::Sorted : ReadStage::Unsorted);
    FileLayout layout = CountFileRows(catalogue, choices.labelSize);
    Tell(observer, ReadStage::Arranging);
    BuildNameSlots(catalogue, layout);
    Tell(observer, choices.stackFiles ? ReadStage::Stacked : ReadStage::NotStacked);
    BuildFileLines(catalogue, layout, choices);
}

void ReadRootNotes(DiskServices& disk, DiskCatalogue& catalogue, VolumeObserver* observer) {
    (void)ChangeDirectory(disk, RootDirectory);
    if (!FileExists(disk, NotesFileName)) {
        Tell(observer, ReadStage::NoNotes);
        return;
    }
    Tell(observer, ReadStage::ReadingNotes);
    ReadNotes(disk, catalogue.noteLines);
}

// The product of the three 16-bit factors, held at the largest 32-bit value rather than
// wrapped on a volume of very large clusters.
std::uint32_t Bytes(const DiskFree& f, std::uint16_t clusters) {
    const std::uint64_t bytes = std::uint64_t{f.sectorsPerCluster} * f.bytesPerSector * clusters;
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

VolumeRead ReadVolume(DiskServices& disk, char drive, const ReadChoices& choices,
                      DiskCatalogue& catalogue, VolumeObserver* observer) {
    catalogue.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
    Tell(observer, ReadStage::Searching);
    StartDrive start(disk, catalogue.drive, observer);
    (void)ChangeDirectory(disk, RootDirectory);
    catalogue.fileCount = 0;
    catalogue.dirCount = 0;
    catalogue.tooDeep = false;
    catalogue.fileNames.clear();
    catalogue.fileNames.reserve(MaxCatalogueFiles);
    // A disk with files off the label only (hidden or system ones) is blank to the label, not
    // to an observer of every file.
    const std::size_t offLabel = WalkDirectory(disk, catalogue, RootDepth, observer);
    if (catalogue.fileCount == 0 && catalogue.dirCount == 0 && offLabel == 0) {
        start.Restore();
        return VolumeRead::Blank;
    }
    if (choices.fileList) Arrange(catalogue, *choices.fileList, observer);
    ReadRootNotes(disk, catalogue, observer);
    Tell(observer, ReadStage::Read);
    start.Restore();
    const DiskFree free = GetDiskFreeSpace(disk, std::string(1, catalogue.drive));
    catalogue.freeBytes = Bytes(free, free.availableClusters);
    catalogue.totalBytes = Bytes(free, free.totalClusters);
    Tell(observer, ReadStage::Summed);
    return VolumeRead::Read;
}

}  // namespace tabry
