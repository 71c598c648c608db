#pragma once
// Reads an archive disk image (ImageDisk, TeleDisk, CopyQM, CPCEMU DSK and EDSK, APRIDISK, CFI
// and the other formats libdsk knows by their content) through libdsk into a sector image:
// the sectors in the order DOS numbers them, as many as the boot sector (or, on the early
// disks without one, the media byte) says the volume has. A sector the archive lacks or marks
// bad stays unreadable. libdsk is handed a private copy of the file in memory, never the file
// itself, since it opens what it is given for writing.
// This runs libdsk in the calling process; isolated_decode.h runs it in a child.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/sector_image.h"

namespace tabry {

// An archive file larger than this is not taken (a floppy's archive is a few megabytes).
inline constexpr std::size_t MaxArchiveFileBytes = std::size_t{16} << 20;

// The libdsk drivers that know their format by its content, in the order they are tried.
std::span<const char* const> ContentFormats();
// The formats tried for a file: CFI, which has no signature, when the name ends in ".cfi"
// (in any case), else those known by content.
std::span<const char* const> FormatsForName(std::string_view path);

// True when the archive read from `fd` is packed whole (TeleDisk's advanced compression, or
// squeezed), which libdsk unpacks into a temporary file before it reads it.
bool PackedWhole(int fd);

// A private copy in memory of an archive (a memfd), which libdsk opens by a path of
// /proc/self/fd: what it does to the copy reaches no file.
class ArchiveCopy {
  public:
    // The copy of the archive read from `fd` (with pread only); nothing when it is no regular
    // file, or one larger than an archive is taken.
    static std::optional<ArchiveCopy> Of(int fd);
    ~ArchiveCopy();
    ArchiveCopy(ArchiveCopy&& other) noexcept;
    ArchiveCopy(const ArchiveCopy&) = delete;
    ArchiveCopy& operator=(const ArchiveCopy&) = delete;
    ArchiveCopy& operator=(ArchiveCopy&&) = delete;
    int Descriptor() const { return fd_; }
    std::string Path() const;

  private:
    explicit ArchiveCopy(int fd) : fd_(fd) {}
    int fd_;
};

// Decodes `copy` with the first of `formats` that takes it; false when none does, when the
// disk holds no FAT volume whose layout can be found, or when it is too large.
bool DecodeCopy(const ArchiveCopy& copy, std::span<const char* const> formats,
                SectorImageWriter& out);
// The same for the archive read from `fd`, copied first.
bool DecodeArchive(int fd, std::span<const char* const> formats, SectorImageWriter& out);

}  // namespace tabry
