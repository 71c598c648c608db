/*
 * Walks drive A from its root and checks which files and directories enter the catalogue, in which
 * order and how deep. WalkA sets up the drive, directory and cursor and passes a ScanScreen as
 * observer, while the observer tests call WalkDirectory with a recorder of their own. Either way
 * the walk fills the rig's catalogue with names, counts and the too-deep flag, which the tests
 * read afterwards. Images must be finished before the rig is built on them, and a second walk gets
 * a new rig so that the counts start from nothing.
 */
#include "label/walk_directory.h"

#include <gtest/gtest.h>

#include "catalogue/scan_disk.h"
#include "catalogue_rig.h"
#include "disk/fat_volume.h"
#include "label/disk_directory.h"
#include "label/file_list.h"
#include "label/volume_observer.h"

namespace tabry {
namespace {

using namespace test;
using Names = std::vector<std::string>;

// Walks drive A from its root, as the full-screen scan does.
void WalkA(CatalogueRig& rig) {
    // The drive comes first: the path in the next call names no drive and so applies to the
    // default one.
    SelectDefaultDrive(rig.ctx.platform.disk, "A");
    ChangeDirectory(rig.ctx.platform.disk, "\\");
    // The too-deep message is written at the cursor, so this fixes where the first one appears.
    rig.ctx.screen.Locate(7, 1);
    ScanScreen screen(rig.ctx.ui, rig.ctx.catalogue, nullptr);
    WalkDirectory(rig.ctx.platform.disk, rig.ctx.catalogue, RootDepth, &screen);
}

TEST(WalkDirectory, DepthFirstOwnFilesFirstInDirectoryOrder) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img;
    // Files and directories are created in mixed order on purpose: ROOT3.TXT is made after S1 and
    // S2 but must still come before their files, and S1/T must be finished before S2 begins.
    img.File("ROOT2.TXT").File("ROOT1.TXT").Dir("S1").Dir("S2").File("S1/F1.TXT").Dir("S1/T");
    img.File("S1/T/TF.TXT").File("S2/F2.TXT").File("ROOT3.TXT").Dir("S1/EMPTY");
    CatalogueRig rig(img.Path());
    WalkA(rig);
    EXPECT_EQ(rig.Names(),
              (Names{"ROOT2.TXT", "ROOT1.TXT", "ROOT3.TXT", "F1.TXT", "TF.TXT", "F2.TXT"}));
    EXPECT_EQ(rig.ctx.catalogue.fileCount, 6);
    EXPECT_EQ(rig.ctx.catalogue.dirCount, 4);  // S1, S2, T and the empty one
}

TEST(WalkDirectory, NineLevelsDownTheLastIsCountedButNotRead) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img;
    std::string path;
    for (int level = 1; level <= 9; ++level) {
        // Grows by one level each round: L1, then L1/L2, with a file F1.TXT, F2.TXT and so on in
        // each.
        path += (path.empty() ? "" : "/") + std::string("L") + std::to_string(level);
        img.Dir(path).File(path + "/F" + std::to_string(level) + ".TXT");
    }
    CatalogueRig rig(img.Path());
    // Chosen before the walk, because the message is expected in the colours then in force.
    rig.Screen().SelectColours(4, 3);
    WalkA(rig);
    // F9.TXT is missing since the ninth directory is not entered, though dirCount below includes
    // it.
    EXPECT_EQ(rig.Names(), (Names{"F1.TXT", "F2.TXT", "F3.TXT", "F4.TXT", "F5.TXT", "F6.TXT",
                                  "F7.TXT", "F8.TXT"}));
    EXPECT_EQ(rig.ctx.catalogue.dirCount, 9);
    EXPECT_TRUE(rig.ctx.catalogue.tooDeep);
    EXPECT_EQ(rig.Screen().RowText(7, 1, 16), "Too many levels ");
    EXPECT_EQ(rig.Screen().At(7, 1).attr, MakeAttr(4, 3));
    // The cursor is left at the start of the next row, so a second message would go below the
    // first instead of over it.
    EXPECT_EQ(rig.Screen().CursorRow(), 8);
    EXPECT_EQ(rig.Screen().CursorCol(), 1);
}

// What a listing sees of the walk: each file in walk order, with its directory, size and
// attributes; the catalogue fills as it does without an observer.
TEST(WalkDirectory, AnObserverSeesEveryFileWithItsDirectorySizeAndAttributes) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img;
    img.File("B.TXT", "twelve bytes").Dir("S1").File("S1/RO.DAT", "").Attrib("S1/RO.DAT", "+r");
    img.Dir("S1/T").File("S1/T/DEEP.BIN", std::string(70000, 'z')).File("A.TXT", "a");
    struct Seen {
        std::string directory, name;
        std::uint32_t size;
        std::uint8_t attribute;
        // Lets the vectors of records be compared as a whole.
        bool operator==(const Seen&) const = default;
    };
    struct Observer : VolumeObserver {
        // The recorder asks for files but not for every file, so it is shown those that go on the
        // label.
        bool SeesFiles() const override { return true; }
        void File(std::string_view directory, const SearchRecord& r, bool) override {
            // The directory is copied into a string because a string_view does not own its
            // characters.
            seen.push_back({std::string(directory), r.name.String(), r.size, r.attribute});
        }
        std::vector<Seen> seen;
    } observer;
    CatalogueRig rig(img.Path());
    SelectDefaultDrive(rig.ctx.platform.disk, "A");
    ChangeDirectory(rig.ctx.platform.disk, "\\");
    WalkDirectory(rig.ctx.platform.disk, rig.ctx.catalogue, RootDepth, &observer);
    // The root is an empty text and deeper paths have no leading backslash. DEEP.BIN is over
    // 65,535 bytes, so a size cut to 16 bits would show.
    const std::vector<Seen> expected = {
        {"", "B.TXT", 12, attr::Archive},
        {"", "A.TXT", 1, attr::Archive},
        {"S1", "RO.DAT", 0, attr::Archive | attr::ReadOnly},
        {"S1\\T", "DEEP.BIN", 70000, attr::Archive},
    };
    EXPECT_EQ(observer.seen, expected);
    EXPECT_EQ(rig.Names(), (Names{"B.TXT", "A.TXT", "RO.DAT", "DEEP.BIN"}));
    EXPECT_EQ(rig.ctx.catalogue.dirCount, 2);
    EXPECT_FALSE(rig.ctx.catalogue.tooDeep);
}

TEST(WalkDirectory, OnlyPlainFilesAndPlainSubdirectoriesAreTaken) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img;
    img.File("RO.TXT").Attrib("RO.TXT", "+r").File("HID.TXT").Attrib("HID.TXT", "+h");
    img.File("SYS.TXT")
        .Attrib("SYS.TXT", "+s")
        .Dir("RODIR")
        .File("RODIR/IN.TXT")
        .Attrib("RODIR", "+r");
    // The volume label is an entry of the root directory too and must not be taken for a file.
    img.Dir("HIDDIR").File("HIDDIR/IN2.TXT").Attrib("HIDDIR", "+h").Label("LABEL");
    CatalogueRig rig(img.Path());
    WalkA(rig);
    // Read-only does not keep a file off the label, but a read-only directory is neither counted
    // nor walked, so IN.TXT is missing.
    EXPECT_EQ(rig.Names(), Names{"RO.TXT"});
    EXPECT_EQ(rig.ctx.catalogue.dirCount, 0);

    // An observer of every file sees the others too, off the label, in the walk's order; the
    // catalogue stays the label's.
    struct Observer : VolumeObserver {
        bool SeesFiles() const override { return true; }
        // Widens the walk to hidden and system files and to the directories that the label leaves
        // out.
        bool SeesEveryFile() const override { return true; }
        void File(std::string_view directory, const SearchRecord& r, bool onLabel) override {
            // The root's directory is empty, so its files start with the backslash; those not on
            // the label are marked.
            seen.push_back(std::string(directory) + "\\" + r.name.String() +
                           (onLabel ? "" : " off"));
        }
        Names seen;
    } observer;
    CatalogueRig every(img.Path());
    SelectDefaultDrive(every.ctx.platform.disk, "A");
    ChangeDirectory(every.ctx.platform.disk, "\\");
    WalkDirectory(every.ctx.platform.disk, every.ctx.catalogue, RootDepth, &observer);
    // The files in RODIR and HIDDIR are off the label because of their directory, having no such
    // attribute themselves.
    EXPECT_EQ(observer.seen, (Names{"\\RO.TXT", "\\HID.TXT off", "\\SYS.TXT off",
                                    "RODIR\\IN.TXT off", "HIDDIR\\IN2.TXT off"}));
    EXPECT_EQ(every.Names(), Names{"RO.TXT"});
    EXPECT_EQ(every.ctx.catalogue.dirCount, 0);
}

TEST(WalkDirectory, ASubdirectoryThatCannotBeEnteredIsCountedNotWalked) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img;
    img.Dir("S1").File("S1/ONCE.TXT").Dir("S2");
    // S2's entry is made to share S1's cluster: entering it would walk S1 a second time.
    const auto v = FatVolume::Mount(std::shared_ptr<ByteSource>(FileByteSource::Open(img.Path())));
    // S1 was created first, so it is entry 0, and its ref is the cluster where it starts.
    const auto s1 = v->Root()->entries[0].ref;
    // Directory entries are 32 bytes long and hold the low word of the first cluster at offset 26,
    // low byte first; the second entry is S2. This has to be written before the rig opens the
    // image.
    WriteAt(img.Path(), v->Geometry().rootOffset + 32 + 26,
            std::string{static_cast<char>(s1), '\0'});
    CatalogueRig rig(img.Path());
    WalkA(rig);
    EXPECT_EQ(rig.Names(), Names{"ONCE.TXT"});
    // S2 is counted when its entry is met, before it proves impossible to enter.
    EXPECT_EQ(rig.ctx.catalogue.dirCount, 2);
}

TEST(WalkDirectory, MoreThan750FilesAreAllCountedAndTheFirst750Kept) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img(1440);
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 1; i <= 760; ++i) files.emplace_back("F" + std::to_string(i) + ".TXT", "");
    // The files go into a subdirectory because a FAT12 root has a fixed number of entries, while a
    // subdirectory can grow.
    img.Dir("MANY").Files("MANY", files);
    CatalogueRig rig(img.Path(), 1);
    WalkA(rig);
    EXPECT_EQ(rig.ctx.catalogue.fileCount, 760);
    ASSERT_EQ(rig.ctx.catalogue.fileNames.size(), 750u);
    EXPECT_EQ(rig.ctx.catalogue.fileNames[749], "F750.TXT");
    // Turned off before arranging, so that a file's place on the label follows from its number in
    // the walk.
    rig.ctx.state.settings.sortFiles = false;
    ArrangeFileList(rig.ctx.catalogue, FileListChoicesOf(rig.ctx.state));
    // R = 188: the fourth column holds files 565 to 750.
    EXPECT_EQ(rig.ctx.catalogue.fileLines[186].substr(45, 12), "F750    .TXT");
    EXPECT_EQ(rig.ctx.catalogue.fileLines[187].substr(45, 12), std::string(12, ' '));
    EXPECT_EQ(rig.ctx.catalogue.fileLines[188].substr(30, 13), "F564    .TXT ");
    // One line past R, so even the first column is blank.
    EXPECT_EQ(rig.ctx.catalogue.fileLines[189].substr(0, 13), std::string(13, ' '));
}

TEST(WalkDirectory, CurrentDirectoryTexts) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img;
    img.Dir("SUB1").Dir("SUB1/SUB2");
    CatalogueRig rig(img.Path());
    // The drive letter may be in lower case, and the root is given as an empty text.
    EXPECT_EQ(GetCurrentDirectory(rig.ctx.platform.disk, "a"), "");
    ChangeDirectory(rig.ctx.platform.disk, "A:\\SUB1\\SUB2");
    // The answer has neither the drive nor the leading backslash.
    EXPECT_EQ(GetCurrentDirectory(rig.ctx.platform.disk, "A"), "SUB1\\SUB2");
    EXPECT_EQ(GetCurrentDirectory(rig.ctx.platform.disk, "B"), "*");  // an empty drive
    EXPECT_EQ(GetCurrentDirectory(rig.ctx.platform.disk, ""), "");    // C, the start directory
    // Changing the directory of A by a path with its drive letter has not made A the default.
    EXPECT_EQ(GetDefaultDrive(rig.ctx.platform.disk), 'C');
}

}  // namespace
}  // namespace tabry
