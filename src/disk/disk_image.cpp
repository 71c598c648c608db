/*
 * Turns the bytes at a path into a mounted FAT volume, whether they are plain sectors, a flux
 * image or an archive. MountImage reads the head of a regular file and ImageFormatOf picks a route
 * from it. On the flux and archive routes OpenSectorImage decodes the image into a sector source,
 * which Mounted hands to FatVolume; plain sectors are mounted straight from the file. A regular
 * file that matches no signature and holds no FAT volume gets a second try as an archive.
 */
#include "disk/disk_image.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "disk/archive_decoder.h"
#include "disk/archive_format.h"
#include "disk/fat_volume.h"
#include "disk/isolated_decode.h"
#include "disk/libdsk_decoder.h"
#include "flux/flux_disk.h"
#include "flux/flux_format.h"
#include "platform/byte_source.h"

namespace tabry {

namespace {

// The first sector of the file, as much of it as the file holds: both a format's signature
// and a FAT boot sector are read from it.
struct Head {
    std::array<std::uint8_t, BootSectorSize> bytes{};
    std::size_t size = 0;
};
static_assert(BootSectorSize >= ImageHeadBytes);

Head ReadHead(const FileByteSource& file) {
    Head head;
    // One pread may return fewer bytes than asked for, so the loop goes on until the array is
    // full. An interrupted call is repeated; end of file and any other error both stop it, leaving
    // `size` at the bytes really read.
    while (head.size < head.bytes.size()) {
        const ssize_t n = ::pread(file.Descriptor(), head.bytes.data() + head.size,
                                  head.bytes.size() - head.size, static_cast<off_t>(head.size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        head.size += static_cast<std::size_t>(n);
    }
    return head;
}

// The archive format of a file on the archive route: by its signature, or by its name on the
// second try.
const ArchiveFormat* KnownArchive(const ImageFormat& format, const std::string& path) {
    return format.archive != nullptr ? format.archive : ArchiveFormatByName(path);
}

// The flag stays true even when nothing could be mounted: SurveySource looks for a mapfile only
// where it is false.
MountedImage Mounted(OpenedImage image) {
    if (!image.source) return {nullptr, true};
    return {FatVolume::Mount(std::shared_ptr<ByteSource>(std::move(image.source))), true};
}

}  // namespace

ImageFormat ImageFormatOf(const std::string& path, std::span<const std::uint8_t> head) {
    // Flux goes first, so a file that both tests accept takes the flux route.
    if (const FluxFormat* flux = DetectFlux(path, head))
        return {ImageRoute::Flux, flux->name, flux};
    if (const ArchiveFormat* archive = ArchiveFormatOpening(head))
        return {ImageRoute::Archive, archive->name, nullptr, archive};
    return {};
}

OpenedImage OpenSectorImage(const ImageFormat& format, const std::string& path, int fd,
                            const ReadingHook& serve) {
    switch (format.route) {
        case ImageRoute::Flux: {
            if (format.flux == nullptr) break;
            auto disk = FluxDisk::Open(format.flux->open(path));
            if (!disk) break;
            // `g` refers into the disk, so the size is worked out before the disk is moved away.
            // The leading 64-bit factor widens the whole product: 80 cylinders, 2 heads, 9 sectors
            // of 512 bytes give 737,280.
            const FluxGeometry& g = disk->Geometry();
            const std::uint64_t bytes =
                std::uint64_t{g.cylinders} * g.heads * g.sectorsPerTrack * g.sectorBytes;
            return {std::move(disk), bytes, {}};
        }
        case ImageRoute::Archive: {
            const ArchiveFormat* archive = KnownArchive(format, path);
            const ArchiveDecoder& decoder = archive != nullptr ? *archive->decoder : Libdsk;
            // With no known format Libdsk decodes with a null format. A Load problem returned here
            // is dropped by Mounted, which looks only at the source; ArchiveProblem asks Load
            // again for that text.
            if (archive != nullptr) {
                if (auto problem = decoder.Load()) return {nullptr, 0, std::move(*problem)};
            }
            auto image = DecodeIsolated(fd, decoder, archive, {}, serve);
            if (!image) break;
            const std::uint64_t bytes = std::uint64_t{image->SectorBytes()} * image->SectorCount();
            return {std::move(image), bytes, {}};
        }
        case ImageRoute::Raw:
            break;
    }
    return {};
}

std::optional<std::string> ArchiveProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const auto file = FileByteSource::Open(path);
    if (!file) return std::nullopt;
    const Head head = ReadHead(*file);
    const ImageFormat format =
        ImageFormatOf(path, std::span(head.bytes).first(std::min(head.size, ImageHeadBytes)));
    // A flux format carries no archive, so without this return KnownArchive would go on to judge
    // the file by its name.
    if (format.route == ImageRoute::Flux) return std::nullopt;
    const ArchiveFormat* archive = KnownArchive(format, path);
    if (archive == nullptr) return std::nullopt;
    return archive->decoder->Load();
}

MountedImage MountImage(const std::string& path, bool regularFile, const ReadingHook& serve) {
    if (!regularFile && KryoFluxFolder(path)) {
        const ImageFormat format = ImageFormatOf(path, {});
        // There is no open file to pass for a folder; the flux route opens by path and ignores the
        // descriptor.
        return Mounted(OpenSectorImage(format, path, -1));
    }
    std::shared_ptr<FileByteSource> file(FileByteSource::Open(path));
    if (!file) return {};
    // A device is read once, by the mount: a drive without a disk is not asked twice.
    std::optional<std::span<const std::uint8_t, BootSectorSize>> boot;
    // Declared outside the block because `boot` points into its bytes until the mount below. A
    // file too short to fill it leaves `boot` empty.
    Head head;
    if (regularFile) {
        head = ReadHead(*file);
        const ImageFormat format =
            ImageFormatOf(path, std::span(head.bytes).first(std::min(head.size, ImageHeadBytes)));
        if (format.route != ImageRoute::Raw)
            return Mounted(OpenSectorImage(format, path, file->Descriptor(), serve));
        if (head.size == head.bytes.size()) boot.emplace(head.bytes);
    }
    if (auto volume = FatVolume::Mount(file, boot)) return {std::move(volume), false};
    if (!regularFile) return {};
    // The null archive makes KnownArchive go by the file's name.
    const ImageFormat archive{ImageRoute::Archive, {}, nullptr, nullptr};
    return Mounted(OpenSectorImage(archive, path, file->Descriptor(), serve));
}

}  // namespace tabry
