#pragma once
// The archive image formats, one row each: how its files begin (or, for a format without a
// signature, the name ending that names it), and the decoder that turns it into a sector image
// in a confined child (archive_decoder.h). The drives' and the catalogue's detection
// (ImageFormatOf), the fuzz targets (fuzz_archive_KEY over fuzz/corpus/archive_KEY) and the
// tests' list of formats are all made from this table; a test holds README's table of formats
// to it. A new format is a row here, the seeds of its corpus (fuzz/make-archive-seeds) and its
// row in README.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tabry {

class ArchiveDecoder;

struct ArchiveFormat {
    // A short name: the fuzz target's and the corpus folder's, and for libdsk's formats the
    // name of its driver (and of dsktrans's type that writes it).
    std::string_view key;
    std::string_view name;       // as the catalogue names it: "ImageDisk" ...
    std::string_view usualName;  // the name ending its files usually have: ".imd" ...
    // How its files begin (unused entries empty). A format with none is told by `nameSuffix`
    // (in any case), and only for a file that holds no FAT volume of its own.
    std::array<std::string_view, 2> openings;
    std::string_view nameSuffix;
    const ArchiveDecoder* decoder;
};

[[nodiscard]] std::span<const ArchiveFormat> ArchiveFormats();
// The format of a short name, or nothing.
[[nodiscard]] const ArchiveFormat* ArchiveFormatNamed(std::string_view key);
// The format whose file begins with `head`, or nothing. A file with one of these never goes
// the raw way, where by chance its bytes could pass for a FAT volume.
[[nodiscard]] const ArchiveFormat* ArchiveFormatOpening(std::span<const std::uint8_t> head);
// The format without a signature that the name `path` gives, or nothing.
[[nodiscard]] const ArchiveFormat* ArchiveFormatByName(std::string_view path);

}  // namespace tabry
