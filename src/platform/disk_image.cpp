#include "platform/disk_image.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "platform/archive_decoder.h"
#include "platform/byte_source.h"
#include "platform/fat_volume.h"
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
constexpr std::size_t SignatureBytes = 22;

bool HasArchiveSignature(const FileByteSource& file) {
    std::array<char, SignatureBytes> start{};
    ssize_t n;
    do {
        n = ::pread(file.Descriptor(), start.data(), start.size(), 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    const std::string_view head(start.data(), static_cast<std::size_t>(n));
    return std::any_of(ArchiveSignatures.begin(), ArchiveSignatures.end(),
                       [&](std::string_view signature) { return head.starts_with(signature); });
}

MountedImage Decode(const FileByteSource& file, const std::string& path) {
    auto source = DecodeIsolated(file.Descriptor(), FormatsForName(path));
    if (!source) return {nullptr, true};
    return {FatVolume::Mount(std::shared_ptr<ByteSource>(std::move(source))), true};
}

}  // namespace

MountedImage MountImage(const std::string& path, bool regularFile) {
    std::shared_ptr<FileByteSource> file(FileByteSource::Open(path));
    if (!file) return {};
    if (regularFile && HasArchiveSignature(*file)) return Decode(*file, path);
    if (auto volume = FatVolume::Mount(file)) return {std::move(volume), false};
    if (!regularFile) return {};
    return Decode(*file, path);
}

}  // namespace tabry
