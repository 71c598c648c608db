#pragma once
// The DOS disk services over drives A:, B: and C:. Each drive is a FAT12/16 image (raw, or an
// archive image that libdsk reads: disk_image.h) or device, or a host directory; a drive whose path
// cannot be read is an empty drive, on which every search fails. A drive is looked at again
// whenever an operation names its letter, and by the first operation on it after it has been
// selected, so a new disk (or a changed image) is seen by the next scan; an unchanged image
// keeps what was read of it. Nothing is ever written to any drive.

#include <sys/stat.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "disk/fat_entry_details.h"
#include "platform/platform.h"
#include "platform/volume.h"

namespace tabry {

class DosDisk : public DiskServices {
  public:
    struct DriveSpec {
        char letter;
        std::string path;
    };
    DosDisk(const std::vector<DriveSpec>& drives, char defaultDrive);
    // Puts a fixed volume behind a drive letter (it is never looked at again).
    void Attach(char letter, std::shared_ptr<Volume> volume);
    // Looks at a drive now and keeps what it found: it is never looked at again, so a disk
    // that is read once is opened once. `known`, where given, is what stat() just told of
    // the drive's path, which then is not asked again.
    void Keep(char letter, const struct stat* known = nullptr);

    struct UnopenedDrive {
        char letter;
        std::string path;
        int error;  // errno of the failed attempt
    };
    // The drives whose path could not be opened at all when they were last looked at (a
    // missing device, no access): not those that opened and held no disk or no volume.
    std::vector<UnopenedDrive> UnopenedDrives() const;
    // The volume a drive holds as it was last looked at; nothing when it holds none.
    std::shared_ptr<Volume> VolumeOf(char letter);

    void SetReadingHook(ReadingHook hook) override { *readingHook_ = std::move(hook); }
    // How many entries a host directory drive shows of one directory, from its next read on
    // (DOS's limit unless told otherwise).
    void SetHostEntryLimit(std::size_t limit) { hostEntryLimit_ = limit; }
    char GetDefaultDrive() override { return default_; }
    void SelectDefaultDrive(char drive) override;
    std::optional<std::string> GetCurrentDirectory(char drive) override;
    bool ChangeDirectory(std::string_view path) override;
    bool EnterFound(const SearchRecord& record) override;
    bool FindFirst(std::string_view pattern, std::uint8_t mask, SearchRecord& record) override;
    bool FindNext(SearchRecord& record) override;
    std::size_t FindNextMany(SearchRecord& record, std::span<SearchRecord> out) override;
    std::optional<FoundEntryDetails> FoundDetails(const SearchRecord& record) override;
    std::optional<DiskFree> GetDiskFreeSpace(char drive) override;
    std::optional<std::string> GetVolumeLabel(char drive) override;
    std::unique_ptr<TextFile> OpenTextFile(std::string_view name) override;

  private:
    struct Identity {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modifiedSec = 0, modifiedNsec = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Drive {
        char letter = 0;
        std::string path;
        bool fixed = false;
        bool looked = false;       // read since it was attached or last selected
        bool undecodable = false;  // an archive image of this identity that gave no volume
        int openError = 0;         // errno when the path could not be opened when last looked at
        std::shared_ptr<Volume> volume;
        std::optional<Identity> identity;
        // The current directory: its names from the root, and the listings from the root's to
        // its own once they have been found on the drive's volume (empty until then).
        std::vector<std::string> current;
        std::vector<const Listing*> trail;
    };
    struct Place {
        std::vector<const Listing*> trail;  // the root's listing, then each directory's
        std::vector<std::string> path;
    };
    struct Search {
        std::uint32_t id = 0;
        std::shared_ptr<Volume> volume;
        const Listing* listing = nullptr;
        NameKey pattern{};
        bool everything = false;  // the pattern matches every name ("*.*")
        bool exact = false;       // it has no wildcards: it matches `name` only
        DosName name;
        std::uint8_t mask = 0;
    };

    Drive* Find(char letter);
    // The drive an operation names (0: the default drive, taken as it is once it has been read;
    // a letter: looked at again first).
    Drive* Use(char letter);
    void Refresh(Drive& drive, const struct stat* known = nullptr);
    void MountImage(Drive& drive, bool regularFile);
    std::optional<Place> Resolve(Drive& drive, const std::vector<std::string>& components);
    const Listing* CurrentListing(Drive& drive);
    bool LeaveDirectory(Drive& drive);
    void Forget(const Drive& drive, const Listing* listing);
    // Splits an optional drive prefix off a path and finds the directory part's listing;
    // `last` receives the part after the last separator.
    const Listing* DirectoryOf(std::string_view path, Drive*& drive, std::string_view& last);

    std::vector<Drive> drives_;
    char default_;
    // Shared with the host volumes, which call it while they read.
    std::shared_ptr<ReadingHook> readingHook_ = std::make_shared<ReadingHook>();
    std::size_t hostEntryLimit_ = MaxDirectoryEntries;
    static constexpr std::size_t SearchSlots = 8;
    std::array<Search, SearchSlots> searches_{};
    std::uint32_t lastSearch_ = 0;
    // The details of the entries of the latest search asked about, read once for all of them.
    std::uint32_t detailsSearch_ = 0;
    std::vector<EntryDetails> details_;
};

// Where the drives come from: TABRY_DRIVE_A and TABRY_DRIVE_B (unset: /dev/fd0 and /dev/fd1),
// C: the current directory at the call.
std::vector<DosDisk::DriveSpec> DrivesFromEnvironment();
// The disk services of the real platform: drives from the environment, C: the default drive.
std::unique_ptr<DosDisk> MakeDosDisk();

}  // namespace tabry
