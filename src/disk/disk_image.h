#pragma once
// The volume of a disk image file or a block device. A raw image or a device is read where it
// lies, as a FAT volume. A file that opens with an archive format's signature, or a regular
// file that holds no FAT volume of its own, is handed to its decoder (libdsk's) in a child
// process (isolated_decode.h), and the FAT volume is read from the disk it decodes. The format
// is told by content alone, except for one without a signature (CFI), taken by its name when
// the file holds no FAT volume. A flux image is decoded in this process by the flux decoder.
// The two tables of formats, the archives' (archive_format.h) and the flux images'
// (flux_format.h), meet here.
//
// The drives and the catalogue both tell a file's format here (ImageFormatOf) and open it as a
// sector image (OpenSectorImage), so that both read the same formats.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/byte_source.h"
#include "platform/volume.h"

namespace tabry {

struct ArchiveFormat;
struct FluxFormat;

struct MountedImage {
    std::shared_ptr<Volume> volume;  // nothing when no volume could be read
    bool decoded = false;            // libdsk was asked (whatever it answered)
};

// `serve` (may be empty) is called every few milliseconds while an archive decodes; should it
// throw, the decode is abandoned and the exception goes on.
MountedImage MountImage(const std::string& path, bool regularFile, const ReadingHook& serve = {});

// How a file is read: where it lies, decoded by an archive decoder in a child, or by the flux
// decoder.
enum class ImageRoute { Raw, Archive, Flux };

struct ImageFormat {
    ImageRoute route = ImageRoute::Raw;
    std::string_view name;             // "ImageDisk", "MAME floppy image" ...; empty for raw
    const FluxFormat* flux = nullptr;  // the flux format, on the flux route
    // The archive format, on the archive route; nothing for a file of no format the table
    // tells, which is tried by the name rules and then by libdsk's drivers in turn.
    const ArchiveFormat* archive = nullptr;
};

// The bytes of a file that are enough to tell its format.
inline constexpr std::size_t ImageHeadBytes = 512;

// The format of the file or folder at `path`, whose first bytes are `head` (empty for a
// folder): a flux image, an archive by its signature, else raw. A raw file that holds no FAT
// volume may still be an archive (CFI, by its name, or one libdsk knows by content): that is
// the caller's second try, on the archive route with no format.
[[nodiscard]] ImageFormat ImageFormatOf(const std::string& path,
                                        std::span<const std::uint8_t> head);

struct OpenedImage {
    std::unique_ptr<ByteSource> source;  // nothing when no disk could be read
    std::uint64_t bytes = 0;             // the sector image's size
    // Why an archive image of a known format could not be decoded at all, where the user can
    // act on it (its decoder's library is missing); else empty.
    std::string problem;
};

// The sector image of an archive (read from `fd`, decoded in a child; `path` names its format
// where its content cannot) or of a flux image at `path`. A raw file is its own
// sector image and is not opened here.
[[nodiscard]] OpenedImage OpenSectorImage(const ImageFormat& format, const std::string& path,
                                          int fd, const ReadingHook& serve = {});

// Why the regular file at `path`, an archive image of a known format, cannot be read at all
// (its decoder's library is missing); nothing for any other file. Asked when no disk could be
// read from it.
[[nodiscard]] std::optional<std::string> ArchiveProblem(const std::string& path);

}  // namespace tabry
