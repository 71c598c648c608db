/*
 * Names an archive image by comparing the first bytes of a file with a table of signatures, in
 * table order.
 */
#include "collection/archive_names.h"

#include <array>

namespace tabry::collection {

namespace {

struct Signature {
    std::string_view opening;
    std::string_view name;
};

// The lengths are given because "TD\0" holds a NUL, at which a view built from the bare literal
// would end.
constexpr std::array<Signature, 8> Signatures = {{
    {{"IMD ", 4}, "ImageDisk"},
    {{"TD\0", 3}, "TeleDisk"},
    {{"td\0", 3}, "TeleDisk"},
    {{"CQ\x14", 3}, "CopyQM"},
    {{"MV - CPC", 8}, "CPCEMU DSK"},
    {{"EXTENDED CPC DSK", 16}, "CPCEMU EDSK"},
    {{"ACT Apricot disk image", 22}, "APRIDISK"},
    {{"LBS\x01", 4}, "libdsk LBS"},
}};

}  // namespace

std::string_view ArchiveFormatName(std::span<const std::uint8_t> head) {
    const std::string_view start(reinterpret_cast<const char*>(head.data()), head.size());
    for (const Signature& s : Signatures)
        if (start.starts_with(s.opening)) return s.name;
    return {};
}

}  // namespace tabry::collection
