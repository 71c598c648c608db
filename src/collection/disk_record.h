#pragma once
// What the catalogue of a collection knows of one disk and of each of its entries, as read from
// a source and as stored. Texts are UTF-8 (names and notes converted from code page 437).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collection/digests.h"

namespace tabry::collection {

// One entry of the disk: a file or a subdirectory (its contents then empty), hidden and system
// ones included.
struct FileRecord {
    std::string directory;  // "\" for the root, "\GAMES\DATA" below it
    std::string name;       // the 8.3 name
    std::string longName;   // the VFAT long name, or empty
    std::uint32_t size = 0;
    std::uint16_t date = 0;  // DOS packed date and time; 0 when the source has none
    std::uint16_t time = 0;
    std::uint8_t attributes = 0;
    std::uint32_t firstCluster = 0;
    bool readable = true;          // the contents could be read whole (else `digests` are of none)
    std::uint32_t badSectors = 0;  // sectors of its chain that were not read
    Digests digests;

    bool IsDirectory() const;
};

// A directory of the disk with sectors that were not read.
struct DamagedDirectoryRecord {
    std::string path;  // "\" for the root, "\GAMES" below it
    std::uint32_t badSectors = 0;
    std::uint32_t unlistedEntries = 0;  // at most this many of its entries are not listed
};

// The health of a disk read from sectors (not of a folder): its sectors by status, and what
// the bad ones hit beside the files (whose own count is in FileRecord).
struct HealthRecord {
    // Read, unreadable, missing, filled, deleted data (HealthStatusNames).
    std::array<std::uint32_t, 5> sectors{};
    std::uint32_t bootBadSectors = 0;
    std::vector<std::uint32_t> fatBadSectors;  // by FAT copy
    bool fatCopiesDiffer = false;
    std::vector<DamagedDirectoryRecord> directories;

    std::uint32_t BadSectors() const;  // every sector not read
    bool Damaged() const;              // a sector not read, or the FAT copies differ
};
// The names of HealthRecord's sector counts, in their order, as the catalogue writes them.
inline constexpr std::array<const char*, 5> HealthStatusNames = {"read", "unreadable", "missing",
                                                                 "filled", "deleted"};

// How a source was read: a raw image, an archive or a flux image decoded to a sector image, a
// block device or a host folder.
enum class SourceKind { RawImage, ArchiveImage, FluxImage, BlockDevice, Folder };

struct DiskRecord {
    std::string source;  // the source's absolute path
    SourceKind kind = SourceKind::RawImage;
    std::string format;    // "raw", "ImageDisk", "MAME floppy image", "folder" ...
    std::string geometry;  // "1440 KB, 80 x 2 x 18, 512-byte sectors", or empty
    std::uint64_t sourceBytes = 0;
    Digests sourceDigests;  // of the file as it lies (for a folder: of its manifest)
    std::uint64_t imageBytes = 0;
    Digests imageDigests;  // of the decoded sector image: what names the disk
    std::optional<std::string> volumeLabel;
    std::optional<std::uint32_t> serial;
    std::string oemName;
    int fileCount = 0;
    int directoryCount = 0;
    std::uint64_t freeBytes = 0;
    std::uint64_t totalBytes = 0;
    std::vector<std::string> notes;  // the notes file's lines, the empty ones after the last cut
    std::vector<FileRecord> files;
    std::optional<HealthRecord> health;  // none for a folder, or a disk stored before

    std::string LibraryCode() const;  // the notes' tenth line
};

std::string KindName(SourceKind kind);

}  // namespace tabry::collection
