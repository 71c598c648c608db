#pragma once
// How an archive image becomes a sector image: a decoder reads the archive's private copy in
// the confined child that isolated_decode.h makes and writes the disk's sectors, in the order
// DOS numbers them, as many as the boot sector (or, on the early disks without one, the media
// byte) says the volume has; a sector the archive lacks or marks bad stays unreadable. Each
// row of the format table (archive_format.h) names its decoder: libdsk's (libdsk_decoder.h)
// reads every format there today, and a format libdsk lacks is a decoder of its own.

#include <optional>
#include <string>

#include "platform/sector_image.h"

namespace tabry {

struct ArchiveFormat;

// An archive file larger than this is not taken (a floppy's archive is a few megabytes).
inline constexpr std::size_t MaxArchiveFileBytes = std::size_t{16} << 20;

// A private copy in memory of an archive (a memfd), which a decoder opens by a path of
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

class ArchiveDecoder {
  public:
    virtual ~ArchiveDecoder() = default;
    // Readies the decoder in this process, before a child is made to decode (it loads its
    // library where the child's confinement could not); why it cannot be had, if it cannot.
    [[nodiscard]] virtual std::optional<std::string> Load() const = 0;
    // Whether the archive read from `fd` is unpacked whole into files as it decodes: the child
    // then has a private directory for them.
    [[nodiscard]] virtual bool NeedsScratch(int fd) const = 0;
    // Decodes `copy` as `format` (nothing: any format the decoder knows by content) into
    // `out`; false when it is none of them, when the disk holds no FAT volume whose layout can
    // be found, or when it is too large.
    [[nodiscard]] virtual bool Decode(const ArchiveCopy& copy, const ArchiveFormat* format,
                                      SectorImageWriter& out) const = 0;
};

}  // namespace tabry
