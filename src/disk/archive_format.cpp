/*
 * Looks up a row of one fixed table by short name, by opening bytes or by name ending. The results
 * point into that table, so callers do not free them, and where two rows would match the earlier
 * one wins.
 */
#include "disk/archive_format.h"

#include <algorithm>

#include "disk/libdsk_decoder.h"

namespace tabry {

namespace {

using namespace std::string_view_literals;

// The sv suffix matters for openings with a zero byte: "TD\0"sv has three characters, where a
// plain literal would be cut to two.
const std::array<ArchiveFormat, 8> Formats = {{
    {"imd", "ImageDisk", ".imd", {"IMD "sv}, {}, &Libdsk},
    // "td": advanced compression, which libdsk unpacks whole.
    {"tele", "TeleDisk", ".td0", {"TD\0"sv, "td\0"sv}, {}, &Libdsk},
    {"copyqm", "CopyQM", ".cqm", {"CQ\x14"sv}, {}, &Libdsk},
    {"dsk", "CPCEMU DSK", ".dsk", {"MV - CPC"sv}, {}, &Libdsk},
    {"edsk", "CPCEMU EDSK", ".dsk", {"EXTENDED CPC DSK"sv}, {}, &Libdsk},
    {"apridisk", "APRIDISK", ".dsk", {"ACT Apricot disk image"sv}, {}, &Libdsk},
    {"ldbs", "libdsk LBS", ".ldbs", {"LBS\x01"sv}, {}, &Libdsk},
    {"cfi", "CFI", ".cfi", {}, ".cfi", &Libdsk},
}};

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Only the text is lowered, so the suffix must be in lower case: "DISK.CFI" ends with ".cfi", but
// a suffix ".CFI" would match nothing.
bool EndsWithAnyCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(),
                      text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char want, char got) { return want == Lower(got); });
}

}  // namespace

std::span<const ArchiveFormat> ArchiveFormats() {
    return Formats;
}

const ArchiveFormat* ArchiveFormatNamed(std::string_view key) {
    const auto* found = std::find_if(Formats.begin(), Formats.end(),
                                     [key](const ArchiveFormat& f) { return f.key == key; });
    return found == Formats.end() ? nullptr : found;
}

const ArchiveFormat* ArchiveFormatOpening(std::span<const std::uint8_t> head) {
    const std::string_view start(reinterpret_cast<const char*>(head.data()), head.size());
    for (const ArchiveFormat& f : Formats) {
        for (const std::string_view opening : f.openings) {
            // An unused entry is empty, and any file starts with an empty text, so without this
            // test the first row would take them all. A head shorter than an opening does not
            // match it.
            if (!opening.empty() && start.starts_with(opening)) return &f;
        }
    }
    return nullptr;
}

const ArchiveFormat* ArchiveFormatByName(std::string_view path) {
    for (const ArchiveFormat& f : Formats) {
        if (!f.nameSuffix.empty() && EndsWithAnyCase(path, f.nameSuffix)) return &f;
    }
    return nullptr;
}

}  // namespace tabry
