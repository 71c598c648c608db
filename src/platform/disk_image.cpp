#include "platform/disk_image.h"

#include <array>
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

bool HasArchiveSignature(ByteSource& file) {
    std::array<std::uint8_t, SignatureBytes> start{};
    for (std::size_t length = SignatureBytes; length >= 3; --length) {
        // Read whole or not at all: a file shorter than the longest signature is read shorter.
        if (!file.ReadAt(0, std::span(start).first(length))) continue;
        const std::string_view head(reinterpret_cast<const char*>(start.data()), length);
        for (const std::string_view signature : ArchiveSignatures) {
            if (head.starts_with(signature)) return true;
        }
        return false;
    }
    return false;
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
