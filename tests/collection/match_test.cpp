// DAT files: the reader, and the disks that match names them.

#include <gtest/gtest.h>

#include <memory>

#include "collection/catalogue_rig.h"
#include "collection/dat_file.h"
#include "collection/digests.h"

namespace tabry::test {
namespace {

using collection::Crc32Hex;
using collection::DigestsOf;
using collection::Hex;

// The parser's text in `problem` is dropped here, as the tests ask only whether a DAT came back
// and what it holds.
std::optional<collection::DatFile> Read(const std::string& xml) {
    std::string problem;
    return collection::ReadDat(xml, problem);
}

// The span points into the string's own storage, so the string must outlive every use of it.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A rom is kept only with a size and at least one hash, so one of the three in Set A remains. Set
// B comes from a `machine` element and lands in the same list, after Set A.
TEST(DatFile, ReadsSetsAndRomsOfGameAndMachineElements) {
    const auto dat = Read(R"(<?xml version="1.0"?>
<datafile><header><name>Group - Disks</name></header>
<game name="Set A"><description>The first</description>
  <rom name="a.img" size="10" crc="0A0B0C0D" sha1="0123456789abcdef0123456789abcdef01234567"/>
  <rom name="nosize" crc="00000000"/>
  <rom name="nohash" size="3"/>
</game>
<machine name="Set B"><rom name="b" size="4" crc="deadbeef"/></machine>
</datafile>)");
    ASSERT_TRUE(dat);
    EXPECT_EQ(dat->name, "Group - Disks");
    ASSERT_EQ(dat->sets.size(), 2U);
    EXPECT_EQ(dat->sets[0].description, "The first");
    ASSERT_EQ(dat->sets[0].roms.size(), 1U);  // the rom without size and the one without hash out
    EXPECT_EQ(dat->sets[0].roms[0].size, 10U);
    // The hex digits are read in either case: upper here, lower in the `deadbeef` of Set B. A rom
    // without `sha1` is still kept, with its digest left unset.
    EXPECT_EQ(dat->sets[0].roms[0].crc32, 0x0A0B0C0DU);
    EXPECT_TRUE(dat->sets[0].roms[0].sha1);
    EXPECT_EQ(dat->sets[1].roms[0].crc32, 0xDEADBEEFU);
    EXPECT_FALSE(dat->sets[1].roms[0].sha1);
}

// An element left open, a foreign root element and an empty text each give no DAT at all, not an
// empty one.
TEST(DatFile, RefusesWhatIsNoDatAndFetchesNothing) {
    EXPECT_FALSE(Read("<datafile><game>"));
    EXPECT_FALSE(Read("<other/>"));
    EXPECT_FALSE(Read(""));
    // An external entity is neither fetched nor read: the name stays empty.
    const auto dat = Read(R"(<?xml version="1.0"?>
<!DOCTYPE datafile [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
<datafile><game name="&secret;"><rom name="x" size="1" crc="00000001"/></game></datafile>)");
    // A refusal of the whole document is accepted too. If it is read, the set's name must not hold
    // "root", a word the password file of a usual Unix system contains.
    if (dat) {
        ASSERT_EQ(dat->sets.size(), 1U);
        EXPECT_EQ(dat->sets[0].name.find("root"), std::string::npos);
    }
}

// The size and digests are computed from `content`, so a DAT entry agrees with a disk or file of
// the same bytes. `name` goes into the XML unescaped and must hold no quote, ampersand or angle
// bracket. Without `withSha1` only size and CRC32 are left to match by.
std::string Rom(const std::string& name, const std::string& content, bool withSha1 = true) {
    const auto d = DigestsOf(Bytes(content));
    std::string rom = "<rom name=\"" + name + "\" size=\"" + std::to_string(content.size()) +
                      "\" crc=\"" + Crc32Hex(d.crc32) + "\"";
    if (withSha1) rom += " sha1=\"" + Hex(d.sha1) + "\"";
    return rom + "/>";
}

// The fixture holds nothing; its parameter picks the database the catalogue is kept in.
class Match : public ::testing::TestWithParam<Backend> {};

TEST_P(Match, NamesDisksByImageAndTellsPartialSetsByFiles) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    FatImage whole;
    whole.Label("WHOLE").File("GAME.EXE", "the whole game");
    // Four of these files have the contents of roms in "Five Files". OTHER.DAT is in no set and
    // the rom "five" is on no disk, hence 4 of the 5. The rom names lack the .DAT ending, so the
    // contents make the match, not the names.
    FatImage part;
    part.Label("PART").Files("", {{"ONE.DAT", "one"},
                                  {"TWO.DAT", "two"},
                                  {"THREE.DAT", "three"},
                                  {"FOUR.DAT", "four"},
                                  {"OTHER.DAT", "other"}});
    const std::string wholePath = rig.Keep(whole, "whole.img");
    ASSERT_EQ(rig.Run({"add", wholePath, rig.Keep(part, "part.img")}).status, 0);
    // The image is read back as stored, so that the rom entry made from it describes exactly the
    // bytes that were added to the catalogue.
    const std::string image = ReadWholeFile(wholePath);
    const std::string dat = rig.Dir().Write(
        "group.dat",
        "<?xml version=\"1.0\"?><datafile><header><name>Group</name></header>"
        "<game name=\"Whole Game (1990)\">" +
            Rom("Whole Game (1990).img", image) + "</game><game name=\"Five Files\">" +
            Rom("one", "one") + Rom("two", "two") + Rom("three", "three") + Rom("four", "four") +
            Rom("five", "five") + "</game><game name=\"Absent\">" +
            Rom("absent", "not on any disk") + "</game></datafile>");
    const RunResult r = rig.Run({"match", dat});
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole output is compared, so a line about the set "Absent", of which no disk holds
    // anything, would fail the test.
    EXPECT_EQ(r.out,
              "disk 1 \"WHOLE\": " + wholePath +
                  "\n    is \"Whole Game (1990).img\" of set \"Whole Game (1990)\" of Group\n"
                  "disk 2 \"PART\": " +
                  rig.Dir().Path() +
                  "/part.img\n    holds 4 of the 5 files of set \"Five Files\" of Group\n");

    // A DAT with CRC32 and sizes only matches too.
    const std::string crcOnly =
        rig.Dir().Write("crc.dat", "<datafile><game name=\"By CRC\">" + Rom("one", "one", false) +
                                       Rom("two", "two", false) + "</game></datafile>");
    EXPECT_NE(rig.Run({"match", crcOnly}).out.find("holds 2 of the 2 files of set \"By CRC\""),
              std::string::npos);
    // A DAT that cannot be opened ends the command with status 1 and its name on standard error.
    const RunResult missing = rig.Run({"match", rig.Dir().Path() + "/none.dat"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.dat: cannot be opened"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, Match, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendNamer());

}  // namespace
}  // namespace tabry::test
