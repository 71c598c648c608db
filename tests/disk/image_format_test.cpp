// One detection over both tables of formats, the archives' and the flux images': each file is
// told by its first bytes (a KryoFlux stream by its name), and README's table of archive
// formats says what the table holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "disk/archive_format.h"
#include "disk/disk_image.h"
#include "flux/flux_format.h"

namespace tabry {
namespace {

using namespace std::string_literals;

ImageFormat FormatOf(const std::string& path, const std::string& head) {
    return ImageFormatOf(path, {reinterpret_cast<const std::uint8_t*>(head.data()), head.size()});
}

struct DetectCase {
    const char* what;
    std::string path;
    std::string head;
    ImageRoute route;
    const char* name;
};

TEST(ImageFormatOf, TellsEveryFormatOfBothTablesByItsOpening) {
    // The path d.imd comes with HFE bytes, so content has to outrank the name. The s suffix keeps
    // the zero bytes: without it the TeleDisk head would shrink to its two letters. The LBS
    // literal is split in two because \x01D would be read as one hexadecimal escape.
    const DetectCase cases[] = {
        {"ImageDisk", "d.img", "IMD 1.18: x", ImageRoute::Archive, "ImageDisk"},
        {"TeleDisk packed", "d.img", "td\0\x15"s, ImageRoute::Archive, "TeleDisk"},
        {"CopyQM", "d", "CQ\x14rest", ImageRoute::Archive, "CopyQM"},
        {"EDSK", "d.dsk", "EXTENDED CPC DSK File", ImageRoute::Archive, "CPCEMU EDSK"},
        {"LDBS", "d",
         "LBS\x01"
         "DSK",
         ImageRoute::Archive, "libdsk LBS"},
        {"MFI", "d.img", "MAMEFLOPPYIMAGE\0"s, ImageRoute::Flux, "MAME floppy image"},
        {"HFE", "d.imd", "HXCPICFE", ImageRoute::Flux, "HxC HFE"},
        {"a KryoFlux stream, by its name", "dump/track00.0.raw", "", ImageRoute::Flux,
         "KryoFlux stream"},
        {"a signature cut short", "d", "IM", ImageRoute::Raw, ""},
        {"TeleDisk without its zero", "d", "TD", ImageRoute::Raw, ""},
        // CFI has no signature: it is the second try of a file without a FAT volume.
        {"CFI by name", "d.cfi", "\x01\x02", ImageRoute::Raw, ""},
        {"a boot sector", "d.imd", "\xEB\x3C\x90MSDOS5.0", ImageRoute::Raw, ""},
    };
    for (const DetectCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageFormat format = FormatOf(c.path, c.head);
        EXPECT_EQ(format.route, c.route);
        EXPECT_EQ(format.name, c.name);
        // The archive pointer is set exactly when the route is Archive, and the flux pointer
        // likewise, so a Raw result has both null.
        EXPECT_EQ(format.archive != nullptr, c.route == ImageRoute::Archive);
        EXPECT_EQ(format.flux != nullptr, c.route == ImageRoute::Flux);
    }
}

TEST(ArchiveFormats, EveryFormatHasOneWayToBeToldAndADecoder) {
    for (const ArchiveFormat& format : ArchiveFormats()) {
        SCOPED_TRACE(std::string(format.key));
        EXPECT_NE(format.decoder, nullptr);
        // The two truth values must differ: a format has either a first opening or a name suffix,
        // not both and not neither. An entry told by its name gives true on the left and false on
        // the right.
        EXPECT_NE(format.openings.front().empty(), format.nameSuffix.empty());
        // Addresses are compared, so the lookup must return this very entry; of two entries
        // sharing a key, one would fail.
        EXPECT_EQ(ArchiveFormatNamed(format.key), &format);
        for (const std::string_view opening : format.openings) {
            if (opening.empty()) continue;
            const std::vector<std::uint8_t> head(opening.begin(), opening.end());
            EXPECT_EQ(ArchiveFormatOpening(head), &format);
        }
    }
    // The case of the suffix does not matter, but it counts only at the very end.
    EXPECT_EQ(ArchiveFormatByName("A/DISK.CfI"), ArchiveFormatNamed("cfi"));
    EXPECT_EQ(ArchiveFormatByName("disk.cfi.img"), nullptr);
}

// How README writes a format's opening: its printable part in backticks, a control byte after
// it in hexadecimal, the zero that ends some openings not at all.
std::string Written(std::string_view opening) {
    std::string out;
    std::size_t printable = 0;
    while (printable < opening.size() && opening[printable] >= 0x20) ++printable;
    out = "`" + std::string(opening.substr(0, printable)) + "`";
    // For the bytes C, Q, 14h the printable run is 2 long, so CQ is quoted above and this loop
    // adds " and 14h".
    for (const char c : opening.substr(printable)) {
        if (c == '\0') continue;
        char hex[16];
        // Without the cast, a byte from 80h up could be a negative char, widen to a negative int
        // and print eight digits instead of two.
        std::snprintf(hex, sizeof hex, " and %02Xh", static_cast<unsigned char>(c));
        out += hex;
    }
    return out;
}

std::string Recognition(const ArchiveFormat& format) {
    if (!format.nameSuffix.empty())
        return "the name alone: a file whose name ends in `" + std::string(format.nameSuffix) +
               "` (in any case)";
    std::string text = "content: ";
    // The loop stops at the first empty opening, so a format's openings must fill the list from
    // the front; from the second on, each is preceded by " or ".
    for (std::size_t i = 0; i < format.openings.size() && !format.openings[i].empty(); ++i)
        text += (i > 0 ? " or " : "") + Written(format.openings[i]);
    return text + " at the start";
}

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    // Dropping the leading bar avoids an empty first cell, and the closing bar adds none, because
    // getline finds nothing after it: "| a | b | c |" gives three cells. The row must not be
    // empty, or substr throws.
    std::istringstream in(row.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) {
        const auto first = cell.find_first_not_of(' ');
        const auto last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
}

// The rows of README's first table of formats (the archives'), but the raw image's.
std::vector<std::vector<std::string>> ReadmeArchiveRows() {
    std::ifstream readme(std::string(TABRY_SOURCE_DIR) + "/README.md");
    std::vector<std::vector<std::string>> rows;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "| Format | Usual name | Recognised by |") {
            inTable = true;
        } else if (inTable && !line.starts_with("|")) {
            // Reading ends at the first line without a leading bar, so later tables never mix in.
            break;
        } else if (inTable && !line.starts_with("|---") && !line.starts_with("| raw ")) {
            rows.push_back(Cells(line));
        }
    }
    return rows;
}

TEST(ArchiveFormats, ReadmeListsEveryFormatOfTheTableAndNoOther) {
    const auto rows = ReadmeArchiveRows();
    // A mismatch ends the test here, because the loop pairs both lists by position; README's rows
    // must therefore keep the order of the format table.
    ASSERT_EQ(rows.size(), ArchiveFormats().size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ArchiveFormat& format = ArchiveFormats()[i];
        SCOPED_TRACE(std::string(format.key));
        ASSERT_EQ(rows[i].size(), 3u);
        EXPECT_TRUE(rows[i][0].starts_with(format.name)) << rows[i][0];
        EXPECT_EQ(rows[i][1], "`" + std::string(format.usualName) + "`");
        EXPECT_EQ(rows[i][2], Recognition(format));
    }
}

}  // namespace
}  // namespace tabry
