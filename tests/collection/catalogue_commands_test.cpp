// The commands of tabry-catalogue over images made with mkfs.fat and mtools: what is stored,
// found, shown as duplicates, verified and exported.

#include <gtest/gtest.h>

#include <memory>

#include "collection/catalogue_rig.h"
#include "support/archive_fixture.h"

namespace tabry::test {
namespace {

using nlohmann::json;

// Ten lines, of which the first returns as notes[0] and the last, A017, as library_code.
constexpr const char* Notes = "First note\r\nSecond\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nA017\r\n";

// A labelled disk with notes, a hidden and a system file, a long name and a subdirectory.
std::unique_ptr<FatImage> GamesDisk() {
    // The fixed serial makes the stored value predictable: 1234ABCD is reported as 1234-ABCD. The
    // size is in KiB, so image_bytes must be 1440 * 1024 = 1474560.
    auto image = std::make_unique<FatImage>(1440, std::vector<std::string>{"-i", "1234ABCD"});
    image->Label("GAMES1")
        .File("THIS525.TXT", Notes)
        .File("README.TXT", "read me first\r\n")
        .File("HIDDEN.SYS", "hidden bytes")
        .File("IO.SYS", "system bytes")
        .Dir("SUB")
        .File("SUB/Long file name.txt", std::string(5000, 'L'))
        .Attrib("HIDDEN.SYS", "+h")
        .Attrib("IO.SYS", "+s");
    return image;
}

// A failed find is reported with its stderr but does not stop the caller, which then goes on with
// whatever lines were printed.
std::vector<json> FindJson(const CatalogueRig& rig, const std::string& pattern) {
    const RunResult r = rig.Run({"find", "--json", pattern});
    EXPECT_EQ(r.status, 0) << r.err;
    return CatalogueRig::Lines(r.out);
}

// The parameter is the database backend, so a test written once must hold for both SQLite and
// PostgreSQL.
class CatalogueCommands : public ::testing::TestWithParam<Backend> {};

TEST_P(CatalogueCommands, AddKeepsEveryEntryAndTheDiskFacts) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    const std::string raw = rig.Keep(*GamesDisk(), "games1.img");
    const RunResult add = rig.Run({"add", raw});
    ASSERT_EQ(add.status, 0) << add.err;
    // Progress and the summary go to stderr, which leaves stdout free for results. The count of
    // five takes in the hidden file, the system file and the one inside SUB, but not SUB itself.
    EXPECT_NE(add.err.find("tabry-catalogue: disk 1 of 1: " + raw + " (GAMES1), 5 files: added"),
              std::string::npos)
        << add.err;
    EXPECT_NE(add.err.find("tabry-catalogue: 1 disk read, 0 sources skipped"), std::string::npos);

    const RunResult disks = rig.Run({"disks", "--json"});
    const auto lines = CatalogueRig::Lines(disks.out);
    ASSERT_EQ(lines.size(), 1U);
    const json& d = lines[0];
    EXPECT_EQ(d["source"], raw);
    EXPECT_EQ(d["volume"], "GAMES1");
    EXPECT_EQ(d["serial"], "1234-ABCD");
    EXPECT_EQ(d["oem_name"], "mkfs.fat");
    EXPECT_EQ(d["library_code"], "A017");
    EXPECT_EQ(d["notes"][0], "First note");
    EXPECT_EQ(d["file_count"], 5);
    EXPECT_EQ(d["directory_count"], 1);
    EXPECT_EQ(d["image_bytes"], 1474560);
    EXPECT_EQ(d["format"], "raw");

    const auto all = FindJson(rig, "*");
    ASSERT_EQ(all.size(), 6U);  // five files and the subdirectory
    const auto hidden = FindJson(rig, "hidden.sys");
    ASSERT_EQ(hidden.size(), 1U);
    // The archive bit is there beside the one set with Attrib, so both names are expected, in this
    // order.
    EXPECT_EQ(hidden[0]["attributes"], json::array({"hidden", "archive"}));
    EXPECT_EQ(hidden[0]["size"], 12);
    // printf 'hidden bytes' | sha1sum
    EXPECT_EQ(hidden[0]["sha1"], "6cc7c54ae3ddb2cafaa7989ddf8a1a7b0bc12cc6");
    EXPECT_EQ(FindJson(rig, "io.sys")[0]["attributes"], json::array({"system", "archive"}));
    // The pattern is tried against names in any case, and the one entry it finds carries both its
    // 8.3 alias and its long name.
    const auto longName = FindJson(rig, "LONG*");
    ASSERT_EQ(longName.size(), 1U);
    EXPECT_EQ(longName[0]["directory"], "\\SUB");
    EXPECT_EQ(longName[0]["name"], "LONGFI~1.TXT");
    EXPECT_EQ(longName[0]["long_name"], "Long file name.txt");
    EXPECT_EQ(longName[0]["size"], 5000);
    EXPECT_TRUE(longName[0]["date"].is_string());
    // FAT numbers data clusters from 2, and files written earlier already hold the first ones, so
    // this file must start later.
    EXPECT_GT(longName[0]["first_cluster"].get<int>(), 2);
}

TEST_P(CatalogueCommands, OneDiskFromTwoFormatsIsOneDiskWithBothSources) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_DSKTRANS();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    const std::string raw = rig.Keep(*GamesDisk(), "games1.img");
    const std::string imd = rig.Dir().Path() + "/games1.imd";
    ConvertImage(raw, ImageDisk, imd);
    // The raw image is given twice and its ImageDisk conversion once. Both hold the same sectors,
    // so the three arguments must end as one disk with two sources: the conversion adds a source
    // and the repeat adds nothing.
    const auto added = rig.Run({"add", raw, imd, raw});
    ASSERT_EQ(added.status, 0) << added.err;
    const auto disks = CatalogueRig::Lines(rig.Run({"disks", "--json"}).out);
    ASSERT_EQ(disks.size(), 1U);
    ASSERT_EQ(disks[0]["sources"].size(), 2U);
    EXPECT_EQ(disks[0]["sources"][1]["source"], imd);
    EXPECT_EQ(disks[0]["sources"][1]["format"], "ImageDisk");
    EXPECT_EQ(FindJson(rig, "*").size(), 6U);  // not stored twice

    const RunResult found = rig.Run({"find", "readme.*"});
    // The text form prints one line for the file and joins the disk's sources with commas, in the
    // order they were added. The 15 bytes are 13 characters and the CRLF.
    EXPECT_EQ(found.out,
              "\\README.TXT  15 bytes  on disk 1 \"GAMES1\" code A017: " + raw + ", " + imd + "\n");
}

TEST_P(CatalogueCommands, FindTakesShellPatternsInAnyCase) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    FatImage image;
    image.Files("", {{"ALPHA.TXT", "a"}, {"BETA.TXT", "b"}, {"GAMMA.DOC", "c"}});
    ASSERT_EQ(rig.Run({"add", rig.Keep(image, "a.img")}).status, 0);
    // The hits are out of three files. For example, "[ab]*" takes ALPHA.TXT and BETA.TXT, and
    // "[!ab]*" leaves only GAMMA.DOC. A pattern without hits still exits with status 0, which
    // FindJson checks.
    const struct {
        const char* pattern;
        std::size_t hits;
    } cases[] = {{"*.txt", 2},  {"*.TXT", 2},     {"?eta.*", 1},  {"[ab]*", 2},
                 {"[!ab]*", 1}, {"gamma.doc", 1}, {"nothing*", 0}};
    for (const auto& c : cases) EXPECT_EQ(FindJson(rig, c.pattern).size(), c.hits) << c.pattern;
}

TEST_P(CatalogueCommands, DuplicatesAcrossDisksLargestFirst) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    const std::string big(3000, 'B');
    FatImage one;
    // ONLY1.DAT here and ONLY2.DAT on the other disk have the same size but different bytes, so
    // they must not form a group. BIG.DAT and BIGCOPY.DAT share their bytes under different names,
    // so they must.
    one.Label("ONE").Files("", {{"BIG.DAT", big}, {"SMALL.DAT", "s"}, {"ONLY1.DAT", "1"}});
    FatImage two;
    two.Label("TWO").Files("", {{"BIGCOPY.DAT", big}, {"SMALL.DAT", "s"}, {"ONLY2.DAT", "2"}});
    ASSERT_EQ(rig.Run({"add", rig.Keep(one, "one.img"), rig.Keep(two, "two.img")}).status, 0);
    const auto groups = CatalogueRig::Lines(rig.Run({"duplicates", "--json"}).out);
    ASSERT_EQ(groups.size(), 2U);
    // Order matters: the 3000-byte pair comes before the 1-byte pair, and inside a group the copy
    // on the disk added first leads.
    EXPECT_EQ(groups[0]["size"], 3000);
    ASSERT_EQ(groups[0]["copies"].size(), 2U);
    EXPECT_EQ(groups[0]["copies"][0]["volume"], "ONE");
    EXPECT_EQ(groups[0]["copies"][1]["name"], "BIGCOPY.DAT");
    EXPECT_EQ(groups[1]["size"], 1);
    const RunResult text = rig.Run({"duplicates"});
    // Disks are numbered in the order they were added, so the second image is disk 2.
    EXPECT_NE(text.out.find("    \\BIGCOPY.DAT  on disk 2 \"TWO\": "), std::string::npos)
        << text.out;
}

TEST_P(CatalogueCommands, VerifyTellsUnchangedChangedAndUnknown) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    FatImage image;
    image.Label("KEEP").Files("", {{"A.TXT", "first"}, {"B.TXT", "stays"}, {"C.TXT", "goes"}});
    const std::string path = rig.Keep(image, "keep.img");
    ASSERT_EQ(rig.Run({"add", path}).status, 0);
    const RunResult same = rig.Run({"verify", path});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, path + ": unchanged: disk 1 \"KEEP\": " + path + "\n");
    // The stored disk's verified field is set once a verify has run on it.
    EXPECT_FALSE(CatalogueRig::Lines(rig.Run({"disks", "--json"}).out)[0]["verified"].is_null());

    // One edit of each kind: A.TXT gets new contents, C.TXT goes and D.TXT appears. B.TXT is left
    // alone as the control.
    image.Delete("A.TXT").File("A.TXT", "second").Delete("C.TXT").File("D.TXT", "new");
    // Keep overwrites the file under the same path, so the catalogue still knows the source while
    // its contents differ from what was stored.
    rig.Keep(image, "keep.img");
    const RunResult changed = rig.Run({"verify", path});
    // Status 1 stands for a difference as well as for an unknown disk; only an unchanged disk
    // gives 0.
    EXPECT_EQ(changed.status, 1);
    EXPECT_NE(changed.out.find(path + ": changed: disk 1"), std::string::npos) << changed.out;
    EXPECT_NE(changed.out.find("    changed (contents"), std::string::npos) << changed.out;
    EXPECT_NE(changed.out.find("): \\A.TXT\n"), std::string::npos) << changed.out;
    EXPECT_NE(changed.out.find("    added: \\D.TXT"), std::string::npos);
    EXPECT_NE(changed.out.find("    gone: \\C.TXT"), std::string::npos);
    // Here npos is the wanted result: an unchanged file must not be mentioned.
    EXPECT_EQ(changed.out.find("B.TXT"), std::string::npos);

    FatImage other;
    other.File("X.TXT", "x");
    const RunResult unknown = rig.Run({"verify", rig.Keep(other, "other.img")});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.out.find(": not in the catalogue"), std::string::npos);
}

TEST_P(CatalogueCommands, ExportWritesEveryEntryInEachFormat) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    FatImage image;
    image.Label("EXP").Files("", {{"A.TXT", "a"}, {"B,C.TXT", "quoted"}});
    const std::string path = rig.Keep(image, "exp.img");
    ASSERT_EQ(rig.Run({"add", path}).status, 0);
    const RunResult csv = rig.Run({"export", "--format=csv"});
    ASSERT_EQ(csv.status, 0);
    // The header is cut at the first CRLF. If the output had no CRLF, find would give npos, substr
    // would return the whole output and the comparison would fail.
    EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n")),
              "disk,volume,library_code,source,directory,name,long_name,size,date,attributes,"
              "first_cluster,crc32,md5,sha1");
    // A comma inside a name forces quotes around the field, otherwise it would split into two
    // columns.
    EXPECT_NE(csv.out.find(",\"B,C.TXT\","), std::string::npos) << csv.out;
    // A disk can be picked by its number, as here, or by its source path, as in the dfxml export
    // below.
    const auto jsonl = CatalogueRig::Lines(rig.Run({"export", "--format=jsonl", "1"}).out);
    ASSERT_EQ(jsonl.size(), 2U);
    EXPECT_EQ(jsonl[0]["md5"], "0cc175b9c0f1b6a831c399e269772661");  // md5 of "a"
    const RunResult xml = rig.Run({"export", "--format=dfxml", path});
    EXPECT_NE(xml.out.find("<filename>A.TXT</filename>"), std::string::npos) << xml.out;
    EXPECT_NE(xml.out.find("<hashdigest type=\"sha1\">86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"),
              std::string::npos);
    // A disk number that the catalogue does not hold fails with 1, while an unknown format is a
    // usage error with 2.
    EXPECT_EQ(rig.Run({"export", "--format=csv", "7"}).status, 1);
    EXPECT_EQ(rig.Run({"export", "--format=pdf"}).status, 2);
}

TEST_P(CatalogueCommands, EmptyLabelledDiskIsADiskAndUnreadableSourcesAreSkipped) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    FatImage empty;
    empty.Label("BLANK");
    const std::string junk = rig.Dir().Write("junk.img", std::string(4096, 'j'));
    // The good image comes first and two bad sources follow. The run must exit with 1 because of
    // them and still store the good disk.
    const RunResult add = rig.Run({"add", rig.Keep(empty, "empty.img"), junk, "/nonexistent"});
    EXPECT_EQ(add.status, 1);
    EXPECT_NE(add.err.find("junk.img: skipped: no disk can be read from it"), std::string::npos)
        << add.err;
    const auto disks = CatalogueRig::Lines(rig.Run({"disks", "--json"}).out);
    ASSERT_EQ(disks.size(), 1U);
    EXPECT_EQ(disks[0]["volume"], "BLANK");
    // A disk without files is kept as a record with a count of zero, not treated as unreadable.
    EXPECT_EQ(disks[0]["file_count"], 0);
}

// Each test above is run once for each backend listed here.
INSTANTIATE_TEST_SUITE_P(Backends, CatalogueCommands,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendNamer());

}  // namespace
}  // namespace tabry::test
