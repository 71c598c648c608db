#pragma once
// The archive decoder of libdsk: the formats of the table that name it, and the others that
// libdsk knows by their content. libdsk is handed the private
// copy of the file, never the file itself, since it opens what it is given for writing.
// These run libdsk in the calling process; isolated_decode.h runs a decoder in a child. libdsk
// is loaded at the first decode (libdsk_library.h).

#include <optional>
#include <span>
#include <string>

#include "disk/archive_decoder.h"

namespace tabry {

// The libdsk drivers that know their format by its content, in the order they are tried on a
// file of no format the table tells: those of the table's formats with a signature, then the
// others libdsk knows by content.
std::span<const char* const> ContentFormats();

// True when the archive read from `fd` is packed whole (TeleDisk's advanced compression, or
// squeezed), which libdsk unpacks into a temporary file before it reads it.
bool PackedWhole(int fd);

// Decodes `copy` with the first of the libdsk drivers `formats` that takes it; false when none
// does, when the disk holds no FAT volume whose layout can be found, or when it is too large.
bool DecodeCopy(const ArchiveCopy& copy, std::span<const char* const> formats,
                SectorImageWriter& out);
// The same for the archive read from `fd`, copied first.
bool DecodeArchive(int fd, std::span<const char* const> formats, SectorImageWriter& out);

// A format of the table is read with the driver of its key. `soname`: the library loaded.
class LibdskDecoder final : public ArchiveDecoder {
  public:
    constexpr explicit LibdskDecoder(const char* soname) noexcept : soname_(soname) {}
    [[nodiscard]] std::optional<std::string> Load() const override;
    [[nodiscard]] bool NeedsScratch(int fd) const override;
    [[nodiscard]] bool Decode(const ArchiveCopy& copy, const ArchiveFormat* format,
                              SectorImageWriter& out) const override;

  private:
    const char* soname_;
};

extern const LibdskDecoder Libdsk;

}  // namespace tabry
