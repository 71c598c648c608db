// The FAT volume's reads for a catalogue: entry details (dates, long names) against mdir's
// listing, whole contents along the chains, and the boot sector's facts.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "disk/fat_boot_facts.h"
#include "disk/fat_volume.h"
#include "platform/byte_source.h"
#include "support/fat_fixture.h"

namespace tabry::test {
namespace {

// "NAME EXT SIZE DATE TIME LONGNAME" of each entry, as both sides show it.
using Rows = std::vector<std::string>;

std::string Row(const std::string& base, const std::string& ext, const std::string& size,
                const std::string& date, const std::string& time, const std::string& longName) {
    return base + "|" + ext + "|" + size + "|" + date + "|" + time + "|" + longName;
}

std::string Trim(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// mdir -a of the root: fixed columns for the name, then size, date, time and long name.
Rows MdirRows(const std::string& image) {
    const ScratchDir scratch;
    const std::string out = scratch.Path() + "/mdir.txt";
    EXPECT_EQ(RunProgram({"mdir", "-a", "-i", image, "::/"}, out), 0);
    std::istringstream in(ReadWholeFile(out));
    const std::regex rest(R"(^\s*(<DIR>|\d+)\s+(\d{4}-\d{2}-\d{2})\s+(\d{1,2}):(\d{2})\s*(.*)$)");
    Rows rows;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        // The length test comes first because it keeps line[0] off an empty line and substr(12)
        // within the text. A listed entry starts with its name in the first column, so a line that
        // starts with a blank is not one.
        if (line.size() < 13 || line[0] == ' ') continue;
        const std::string tail = line.substr(12);
        if (!std::regex_match(tail, m, rest)) continue;
        // DetailRows pads the hour to two digits, so an hour that mdir writes with one, as in
        // "9:05", has to become "09:05" before the rows can be equal.
        const std::string hour = m[3].str().size() == 1 ? "0" + m[3].str() : m[3].str();
        rows.push_back(Row(Trim(line.substr(0, 8)), Trim(line.substr(9, 3)),
                           m[1] == "<DIR>" ? "dir" : m[1].str(), m[2], hour + ":" + m[4].str(),
                           Trim(m[5])));
    }
    return rows;
}

Rows DetailRows(FatVolume& volume) {
    const Listing* root = volume.Root();
    const auto details = volume.Details(*root);
    EXPECT_EQ(details.size(), root->entries.size());
    Rows rows;
    for (const EntryDetails& d : details) {
        // Details answers for each entry of the listing, the volume label too, while the rows
        // taken from mdir hold files and directories alone. An entry that also has the directory
        // bit stays in.
        if ((d.attribute & attr::VolumeLabel) && !(d.attribute & attr::Directory)) continue;
        const std::string raw(d.rawName.begin(), d.rawName.end());
        char date[16];
        char time[8];
        // The packed date holds the years since 1980 in its top seven bits, then four bits of
        // month and five of day: 0x5A21 gives 45, 1 and 1, written 2025-01-01.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1980 + (d.date >> 9), (d.date >> 5) & 15,
                      d.date & 31);
        std::snprintf(time, sizeof time, "%02d:%02d", d.time >> 11, (d.time >> 5) & 63);
        rows.push_back(Row(Trim(raw.substr(0, 8)), Trim(raw.substr(8)),
                           (d.attribute & attr::Directory) ? "dir" : std::to_string(d.size), date,
                           time, d.longName));
    }
    return rows;
}

std::shared_ptr<FatVolume> Mount(const std::string& image) {
    return FatVolume::Mount(std::shared_ptr<ByteSource>(FileByteSource::Open(image)));
}

TEST(FatEntryDetails, DatesTimesAndLongNamesAreThoseMdirShows) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage image(1440);
    image.Label("DETAILS")
        .File("PLAIN.TXT", "plain")
        .File("A rather long file name.text", "long")
        .File("mixed Case.c", "mixed")
        .File("HIDDEN.BIN", "h")
        .Dir("Some Directory")
        .Attrib("HIDDEN.BIN", "+h")
        .Delete("PLAIN.TXT")
        .File("AFTER.TXT", "after a deleted entry");
    const auto volume = Mount(image.Path());
    ASSERT_TRUE(volume);
    const Rows mdir = MdirRows(image.Path());
    // Four files and one directory are left: the deleted PLAIN.TXT and the label do not count. The
    // fixed number keeps the comparison below from passing on two empty lists.
    EXPECT_EQ(mdir.size(), 5U);
    EXPECT_EQ(DetailRows(*volume), mdir);
}

TEST(FatEntryDetails, ContentsAreReadWholeAlongTheChain) {
    TABRY_REQUIRE_FAT_TOOLS();
    std::string big;
    // Running numbers make each stretch of the text differ from the rest, so a cluster skipped,
    // read twice or taken out of order shows up. One repeated letter would hide that.
    for (int i = 0; big.size() < 200000; ++i) big += std::to_string(i) + ",";
    FatImage image(1440);
    image.File("SMALL.TXT", "x").File("BIG.DAT", big).Delete("SMALL.TXT").File("EMPTY.TXT", "");
    const auto volume = Mount(image.Path());
    ASSERT_TRUE(volume);
    const Listing* root = volume->Root();
    for (const DirEntry& e : root->entries) {
        std::string read;
        // The pieces arrive in file order and are joined here. The call must also succeed for
        // EMPTY.TXT, which has no bytes to deliver.
        EXPECT_TRUE(volume->ReadContents(e, [&read](std::span<const std::uint8_t> piece) {
            read.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        }));
        EXPECT_EQ(read, e.name == "BIG.DAT" ? big : "") << e.name.String();
    }
}

TEST(FatBootFacts, SerialOemNameAndLabelFieldOfTheBootSector) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage image(720, {"-i", "1234ABCD", "-n", "BOOTLBL"});
    const std::string bytes = ReadWholeFile(image.Path());
    std::array<std::uint8_t, BootSectorSize> boot{};
    std::copy_n(bytes.begin(), BootSectorSize, boot.begin());
    const auto facts = ReadBootFacts(boot);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->oemName, "mkfs.fat");
    EXPECT_EQ(facts->serial, 0x1234ABCDU);
    EXPECT_EQ(facts->label, "BOOTLBL");
    EXPECT_EQ(facts->fileSystem, "FAT12");
    EXPECT_EQ(SerialText(*facts->serial), "1234-ABCD");
    boot[38] = 0;  // no extended boot record: no serial
    // The arrow needs facts to be there: clearing the byte takes away the serial, not the whole
    // result. The check after it is the other case, where a blank sector yields no facts at all.
    EXPECT_FALSE(ReadBootFacts(boot)->serial);
    EXPECT_FALSE(ReadBootFacts(std::array<std::uint8_t, BootSectorSize>{}));
}

}  // namespace
}  // namespace tabry::test

namespace tabry {
namespace {

TEST(DosStampText, IsoTextOfThePackedDateAndTime) {
    // Seconds are stored halved, so the 7 in the second case is written as 14. Only a date word of
    // zero means no date: year 0 with month 1 and day 1 is 1980-01-01. In the last case the fields
    // are 127, 15, 31, 31, 63 and 31, and the text still has 19 characters.
    const struct {
        std::uint16_t date, time;
        std::string_view text;
    } cases[] = {
        {0, 0x6000, ""},  // no date: nothing, whatever the time
        {(14 << 9) | (3 << 5) | 1, (12 << 11) | (30 << 5) | 7, "1994-03-01T12:30:14"},
        {(0 << 9) | (1 << 5) | 1, 0, "1980-01-01T00:00:00"},
        // Fields out of range are written as they stand, never wider.
        {0xFFFF, 0xFFFF, "2107-15-31T31:63:62"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DosStampText(c.date, c.time).View(), c.text) << c.date << " " << c.time;
}

}  // namespace
}  // namespace tabry
