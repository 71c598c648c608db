#include "platform/disk_image.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <span>
#include <string_view>

#include "platform/archive_decoder.h"
#include "platform/byte_source.h"
#include "platform/fat_volume.h"
#include "platform/flux_format.h"
#include "platform/isolated_decode.h"

namespace tabry {

namespace {

// How the archive formats begin. Only the route is chosen here: libdsk recognises the format
// again itself. A file with one of these never goes the raw way, where by chance its bytes
// could pass for a FAT volume.
constexpr std::array<std::string_view, 8> ArchiveSignatures = {{
    {"IMD ", 4},                     // ImageDisk
    {"TD\0", 3},                     // TeleDisk
    {"td\0", 3},                     // TeleDisk, advanced compression
    {"CQ\x14", 3},                   // CopyQM
    {"MV - CPC", 8},                 // CPCEMU DSK
    {"EXTENDED CPC DSK", 16},        // CPCEMU EDSK
    {"ACT Apricot disk image", 22},  // APRIDISK
    {"LBS\x01", 4},                  // libdsk's own block store
}};

// The first sector of the file, as much of it as the file holds: both an archive's signature
// and a FAT boot sector are read from it.
struct Head {
    std::array<std::uint8_t, BootSectorSize> bytes{};
    std::size_t size = 0;
};

Head ReadHead(const FileByteSource& file) {
    Head head;
    while (head.size < head.bytes.size()) {
        const ssize_t n = ::pread(file.Descriptor(), head.bytes.data() + head.size,
                                  head.bytes.size() - head.size, static_cast<off_t>(head.size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        head.size += static_cast<std::size_t>(n);
    }
    return head;
}

bool HasArchiveSignature(const Head& head) {
    const std::string_view start(reinterpret_cast<const char*>(head.bytes.data()), head.size);
    return std::any_of(ArchiveSignatures.begin(), ArchiveSignatures.end(),
                       [&](std::string_view signature) { return start.starts_with(signature); });
}

MountedImage DecodeFluxImage(const FluxFormat& format, const std::string& path) {
    auto source = DecodeFlux(format, path);
    if (!source) return {nullptr, true};
    return {FatVolume::Mount(std::shared_ptr<ByteSource>(std::move(source))), true};
}

MountedImage Decode(const FileByteSource& file, const std::string& path, const ReadingHook& serve) {
    auto source = DecodeIsolated(file.Descriptor(), FormatsForName(path), {}, serve);
    if (!source) return {nullptr, true};
    return {FatVolume::Mount(std::shared_ptr<ByteSource>(std::move(source))), true};
}

}  // namespace

MountedImage MountImage(const std::string& path, bool regularFile, const ReadingHook& serve) {
    if (KryoFluxFolder(path)) return DecodeFluxImage(*DetectFlux(path, {}), path);
    std::shared_ptr<FileByteSource> file(FileByteSource::Open(path));
    if (!file) return {};
    // A device is read once, by the mount: a drive without a disk is not asked twice.
    std::optional<std::span<const std::uint8_t, BootSectorSize>> boot;
    Head head;
    if (regularFile) {
        head = ReadHead(*file);
        if (const FluxFormat* flux = DetectFlux(path, std::span(head.bytes).first(head.size)))
            return DecodeFluxImage(*flux, path);
        if (HasArchiveSignature(head)) return Decode(*file, path, serve);
        if (head.size == head.bytes.size()) boot.emplace(head.bytes);
    }
    if (auto volume = FatVolume::Mount(file, boot)) return {std::move(volume), false};
    if (!regularFile) return {};
    return Decode(*file, path, serve);
}

}  // namespace tabry
