/*
 * Tests DosDisk, which answers DOS-style searches, directory changes and file opens on lettered
 * drives, over FAT images built with mkfs.fat and mtools, over host directories and over paths
 * that cannot be opened. Most tests collect the names a search gives and compare them in order, so
 * the order in which an image is filled matters. The drives keep state between calls (the default
 * drive, a current directory for each, the disk last seen), and several tests depend on the
 * sequence of their calls. Naming a drive, as GetVolumeLabel does, makes it look at its path
 * again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "disk/dos_disk.h"
#include "support/fat_fixture.h"

namespace tabry {
namespace {

using namespace test;

// Runs a search to its end. The record is both the result and the place to go on from, so the same
// one is handed back to FindNext. A search that finds nothing gives an empty list, just as one
// that fails does.
std::vector<std::string> Found(DiskServices& disk, std::string_view pattern, std::uint8_t mask) {
    std::vector<std::string> names;
    SearchRecord r;
    for (bool ok = disk.FindFirst(pattern, mask, r); ok; ok = disk.FindNext(r))
        names.push_back(r.name.String());
    return names;
}

using Names = std::vector<std::string>;

class DosDiskOverImage : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no test meets the two optionals
        // empty.
        if (!FatToolsAvailable()) GTEST_SKIP() << "mkfs.fat or mtools missing";
        img_.emplace(360);
        // Each attribute is set on a file of its own, so that a wrong mask shows by the name it
        // lets in or leaves out.
        img_->Label("VOL").File("PLAIN.TXT").File("RO.TXT").Attrib("RO.TXT", "+r");
        img_->File("NOARC.TXT").Attrib("NOARC.TXT", "-a").File("HID.TXT").Attrib("HID.TXT", "+h");
        img_->File("SYS.TXT").Attrib("SYS.TXT", "+s").Dir("S1").Dir("S1/T").File("S1/T/DEEP.TXT");
        img_->Dir("S2");
        disk_.emplace(
            std::vector<DosDisk::DriveSpec>{{'A', img_->Path()}, {'B', "/nonexistent/b.img"}}, 'A');
    }
    // Declared before disk_ and so destroyed after it: the image outlasts the disk that reads it.
    std::optional<FatImage> img_;
    std::optional<DosDisk> disk_;
};

TEST_F(DosDiskOverImage, MasksSelectAsDosDoes) {
    // Mask 0 still finds read-only files and those without the archive bit; hidden and system
    // files, directories and the label stay out.
    EXPECT_EQ(Found(*disk_, "*.*", 0), (Names{"PLAIN.TXT", "RO.TXT", "NOARC.TXT"}));
    // The directory bit adds directories to the plain files, it does not select them alone.
    EXPECT_EQ(Found(*disk_, "*.*", attr::Directory),
              (Names{"PLAIN.TXT", "RO.TXT", "NOARC.TXT", "S1", "S2"}));
    ASSERT_TRUE(disk_->ChangeDirectory("S1"));
    EXPECT_EQ(Found(*disk_, "*.*", attr::Directory), (Names{".", "..", "T"}));
    EXPECT_EQ(Found(*disk_, "*.*", 0), Names{});
}

// Many at a time or one by one, a search finds the same records, and a record from a batch
// enters its directory as one from find next does.
TEST(DosDiskSearches, BatchesGiveWhatFindNextGives) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img(360);
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 150; ++i) files.emplace_back("F" + std::to_string(i) + ".TXT", "x");
    img.Dir("SUB").Files("SUB", files).File("SUB/HID.TXT").Attrib("SUB/HID.TXT", "+h");
    img.Dir("SUB/LAST");
    DosDisk disk({{'A', img.Path()}}, 'A');
    ASSERT_TRUE(disk.ChangeDirectory("SUB"));
    const Names expected = Found(disk, "*.*", attr::Directory);
    // 2 + 150 + 1: HID.TXT is hidden and not counted.
    ASSERT_EQ(expected.size(), 153U);  // ".", "..", the files and LAST
    // FindFirst takes one record and leaves 152. Batches of 7 fill 21 times and end with 5; 151
    // leaves LAST alone in a second batch; 200 takes all at once; 1 fills 152 times and ends on an
    // empty batch.
    for (const std::size_t batch : {1, 7, 64, 151, 200}) {
        SCOPED_TRACE(batch);
        SearchRecord cursor;
        ASSERT_TRUE(disk.FindFirst("*.*", attr::Directory, cursor));
        std::vector<SearchRecord> found{cursor};
        std::vector<SearchRecord> room(batch);
        // n starts at the batch size only to enter the loop. A batch that is not full is the last
        // one.
        for (std::size_t n = batch; n == batch;) {
            n = disk.FindNextMany(cursor, room);
            // Only the first n records are new; those behind them are left from the batch before.
            found.insert(found.end(), room.begin(), room.begin() + static_cast<long>(n));
        }
        // A search that has ended stays ended when asked again.
        EXPECT_EQ(disk.FindNextMany(cursor, room), 0U);
        Names names;
        for (const SearchRecord& r : found) names.push_back(r.name.String());
        EXPECT_EQ(names, expected);
        // The last record is LAST, the only subdirectory besides the dot entries, and it came out
        // of a batch.
        ASSERT_TRUE(disk.EnterFound(found.back()));
        EXPECT_EQ(disk.GetCurrentDirectory(0), "SUB\\LAST");
        ASSERT_TRUE(disk.ChangeDirectory(".."));
    }
}

TEST_F(DosDiskOverImage, NamesAndPatternsIgnoreCase) {
    EXPECT_EQ(Found(*disk_, "plain.txt", 0), Names{"PLAIN.TXT"});
    EXPECT_EQ(Found(*disk_, "a:ro.TXT", 0), Names{"RO.TXT"});
    EXPECT_EQ(Found(*disk_, "hid.txt", 0), Names{});  // hidden: not a plain file
    EXPECT_EQ(Found(*disk_, "\\s1\\t\\*.*", 0), Names{"DEEP.TXT"});
    // A pattern with a dot and nothing after it takes only names without an extension.
    EXPECT_EQ(Found(*disk_, "*.", attr::Directory), (Names{"S1", "S2"}));
    EXPECT_EQ(Found(*disk_, "P*.*", 0), Names{"PLAIN.TXT"});
}

TEST_F(DosDiskOverImage, ChangeDirectoryForms) {
    struct Case {
        std::string_view path;
        bool ok;
        std::string_view after;
    };
    // The cases run in order on one disk, each starting where the one before left off: "..\S1"
    // climbs from S2 to the root and then enters S1. A refused path must leave the directory at
    // S1, even where its first part exists. One trailing backslash is allowed, a doubled one
    // within the path is not.
    const std::vector<Case> cases = {
        {"S1", true, "S1"},
        {"t", true, "S1\\T"},
        {"..", true, "S1"},
        {"\\", true, ""},
        {"\\S1\\T\\", true, "S1\\T"},
        {"A:\\S2", true, "S2"},
        {"..\\S1", true, "S1"},
        {"NOPE", false, "S1"},
        {"", false, "S1"},
        {"\\PLAIN.TXT", false, "S1"},
        {"\\S1\\\\T", false, "S1"},
        {"*", false, "S1"},
        {"\\..", false, "S1"},
        {"A:", false, "S1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(disk_->ChangeDirectory(c.path), c.ok) << c.path;
        EXPECT_EQ(disk_->GetCurrentDirectory(0), c.after) << c.path;
    }
}

TEST_F(DosDiskOverImage, EachDriveKeepsItsCurrentDirectory) {
    const ScratchDir c;
    // C is a directory of the host and A an image, so both kinds of drive are used side by side.
    DosDisk disk({{'A', img_->Path()}, {'C', c.Path()}}, 'C');
    ASSERT_TRUE(disk.ChangeDirectory("A:\\S1\\T"));
    // 0 stands for the default drive, which is still C: changing A's directory does not select A.
    EXPECT_EQ(disk.GetCurrentDirectory(0), "");
    EXPECT_EQ(disk.GetCurrentDirectory('a'), "S1\\T");
    disk.SelectDefaultDrive('a');
    EXPECT_EQ(disk.GetDefaultDrive(), 'A');
    EXPECT_EQ(Found(disk, "*.*", 0), Names{"DEEP.TXT"});
    // A letter without a drive is ignored, and the default stays as it was.
    disk.SelectDefaultDrive('Z');
    EXPECT_EQ(disk.GetDefaultDrive(), 'A');
}

TEST_F(DosDiskOverImage, AnEmptyDriveFailsEverySearch) {
    // B names a path that does not exist; a drive of bytes that hold no FAT volume is alike.
    disk_->SelectDefaultDrive('B');
    // B can be selected although nothing opens there: the letter is known, unlike Z in the test
    // above.
    EXPECT_EQ(disk_->GetDefaultDrive(), 'B');
    // No value, where the root of a readable disk gives an empty string.
    EXPECT_EQ(disk_->GetCurrentDirectory(0), std::nullopt);
    EXPECT_EQ(Found(*disk_, "*.*", attr::Directory), Names{});
    EXPECT_FALSE(disk_->ChangeDirectory("\\"));
    EXPECT_EQ(disk_->GetDiskFreeSpace('B'), std::nullopt);
    EXPECT_EQ(disk_->GetVolumeLabel('B'), std::nullopt);
    EXPECT_EQ(disk_->OpenTextFile("X.TXT"), nullptr);

    const ScratchDir scratch;
    DosDisk junk({{'A', scratch.Write("junk.img", std::string(2048, 'j'))}}, 'A');
    EXPECT_EQ(junk.GetCurrentDirectory('A'), std::nullopt);
}

TEST_F(DosDiskOverImage, ANewDiskIsSeenWhenTheDriveIsNamedAgain) {
    ASSERT_TRUE(disk_->ChangeDirectory("S1"));
    // Labels come padded with spaces to the 11 characters of a FAT name: 3 letters and 8 spaces
    // here.
    EXPECT_EQ(disk_->GetVolumeLabel('A'), "VOL        ");
    FatImage other(360);
    other.Label("OTHER").File("NEW.TXT");
    // Overwrites the image at the path the drive already uses, as a floppy is changed in its
    // drive.
    std::filesystem::copy_file(other.Path(), img_->Path(),
                               std::filesystem::copy_options::overwrite_existing);
    // Searching the default drive without naming it does not look again, as DOS does not.
    EXPECT_EQ(Found(*disk_, "*.*", attr::Directory), (Names{".", "..", "T"}));
    // Names the drive, which makes it notice the new disk. The search above has to come first, as
    // it would otherwise find the new disk too.
    EXPECT_EQ(disk_->GetVolumeLabel('A'), "OTHER      ");
    EXPECT_EQ(disk_->GetCurrentDirectory('A'), "");  // the new disk has no S1
    EXPECT_EQ(Found(*disk_, "*.*", 0), Names{"NEW.TXT"});
}

// A walk lets go of each directory it leaves; going back in reads it again, with the same
// entries and subdirectories that can still be entered, and a search left open there ends.
TEST_F(DosDiskOverImage, ADirectoryLeftAndEnteredAgainIsTheSame) {
    // Enters by way of a found record, not a path, so each round also tests that a fresh record
    // leads into the directory.
    const auto enterS1 = [&] {
        SearchRecord r;
        bool ok = disk_->FindFirst("S1", attr::Directory, r);
        return ok && disk_->EnterFound(r);
    };
    // The first round reads S1 for the first time; the later ones return to it after it was left.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(enterS1());
        SearchRecord open;
        // Takes only the first of three entries and stays open while another search runs through
        // the same directory.
        ASSERT_TRUE(disk_->FindFirst("*.*", attr::Directory, open));
        EXPECT_EQ(Found(*disk_, "*.*", attr::Directory), (Names{".", "..", "T"}));
        ASSERT_TRUE(disk_->ChangeDirectory("T"));
        EXPECT_EQ(Found(*disk_, "*.*", 0), Names{"DEEP.TXT"});
        ASSERT_TRUE(disk_->ChangeDirectory(".."));
        ASSERT_TRUE(disk_->ChangeDirectory(".."));
        // Two entries were still to come, but the walk has left S1 for the root, and the search
        // ends instead of giving them.
        EXPECT_FALSE(disk_->FindNext(open));
        EXPECT_EQ(disk_->GetCurrentDirectory('A'), "");
    }
    EXPECT_EQ(disk_->GetVolumeLabel('A'), "VOL        ");
}

TEST_F(DosDiskOverImage, OpensPlainFilesOnly) {
    EXPECT_NE(disk_->OpenTextFile("plain.txt"), nullptr);
    EXPECT_NE(disk_->OpenTextFile("\\S1\\T\\DEEP.TXT"), nullptr);
    // Refused for its attribute: the searches above leave it out under mask 0 as well.
    EXPECT_EQ(disk_->OpenTextFile("HID.TXT"), nullptr);
    EXPECT_EQ(disk_->OpenTextFile("S1"), nullptr);
    EXPECT_EQ(disk_->OpenTextFile("*.TXT"), nullptr);
}

// Only a drive whose path cannot be opened is told of: one that opens and holds no volume (junk,
// an empty device) is not, and a drive that opens again is no longer.
TEST(DosDisk, TellsWhichDrivesCouldNotBeOpened) {
    const ScratchDir scratch;
    const std::string junk = scratch.Write("junk.img", std::string(2048, 'j'));
    const std::string locked = scratch.Write("locked.img", std::string(2048, 'j'));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Root may open a file whatever its permissions, so for root D opens, holds no volume and is
    // not told of.
    const bool root = ::geteuid() == 0;
    const std::string missing = scratch.Path() + "/none.img";
    DosDisk disk({{'A', missing}, {'B', junk}, {'D', locked}, {'E', scratch.Path() + "/later"}},
                 'A');
    // Called only to make each drive try its path; the labels themselves do not matter.
    for (const char letter : {'A', 'B', 'D', 'E'}) (void)disk.GetVolumeLabel(letter);
    std::vector<std::pair<char, int>> told;
    for (const auto& d : disk.UnopenedDrives()) told.emplace_back(d.letter, d.error);
    std::vector<std::pair<char, int>> expected = {{'A', ENOENT}};
    if (!root) expected.emplace_back('D', EACCES);
    expected.emplace_back('E', ENOENT);
    // B is absent because it opened, though it holds only junk. The others come in the order of
    // their letters.
    EXPECT_EQ(told, expected);
    EXPECT_EQ(disk.UnopenedDrives()[0].path, missing);

    // The path E failed on now exists, and naming E again takes it off the list. The last one left
    // is then D, or A when root could open D.
    std::filesystem::create_directory(scratch.Path() + "/later");
    (void)disk.GetVolumeLabel('E');
    EXPECT_EQ(disk.UnopenedDrives().back().letter, root ? 'A' : 'D');
}

TEST(DosDisk, DrivesFromTheEnvironment) {
    ::setenv("TABRY_DRIVE_A", "/tmp/a.img", 1);
    ::unsetenv("TABRY_DRIVE_B");
    // Reads the variables at the call, so both are set up before it. A takes its variable, B
    // without one falls back to a device, and the third drive is the current directory.
    const auto drives = DrivesFromEnvironment();
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].path, "/tmp/a.img");
    EXPECT_EQ(drives[1].path, "/dev/fd1");
    EXPECT_EQ(drives[2].path, std::filesystem::current_path().string());
    ::unsetenv("TABRY_DRIVE_A");
}

}  // namespace
}  // namespace tabry
