/*
 * Runs the whole scan of drive A over FAT images and directory drives, then checks what it leaves
 * on the screen, in the catalogue, on the speaker and clock, and in the drive state. A test fills
 * the disk first, builds a CatalogueRig on its path, sets settings and queues keys, and then calls
 * Scan, which does not return before the scan is over. Scan turns a thrown Unwind into a return
 * value, so a test can tell a normal end from one forced by a key. The tests with keys also check
 * that the default drive is C again afterwards.
 */
#include "catalogue/scan_disk.h"
#include "app/screen_steps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/settings_keys.h"
#include "catalogue_rig.h"
#include "label/get_vol.h"

namespace tabry {
namespace {

using namespace test;

// The too-deep messages and the restart prompt are expected in this colour as well as the stage
// texts.
constexpr std::uint8_t Stage = MakeAttr(4, 3);
constexpr std::uint8_t Summary = MakeAttr(0, 3);

// RowText takes its last column inclusively, hence the less one: 14 characters from column 48 end
// at column 61.
std::string At(Screen& s, int row, int col, std::size_t length) {
    return s.RowText(row, col, col + static_cast<int>(length) - 1);
}

// Runs the scan of drive A to its end: normal return (its result in `result` when given), or
// the unwinding that ends it.
std::optional<Unwind> Scan(CatalogueRig& rig, ScanResult* result = nullptr) {
    // An Unwind is thrown by value through RunScan, so it is caught here and copied out; the
    // reference would not outlive the handler.
    try {
        const ScanResult read = RunScan(rig.ctx, "A:*.*");
        // Skipped when RunScan throws, so the caller's variable then keeps the value it had
        // before.
        if (result != nullptr) *result = read;
    } catch (const Unwind& u) {
        return u;
    }
    return std::nullopt;
}

// A 360 KB disk with four files, two nested directories, a label and notes, made afresh for each
// test.
class ScanOfImage : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skip also leaves SetUp, so img_ stays empty; the test bodies use it unchecked and
        // rely on not being run then.
        if (!FatToolsAvailable()) GTEST_SKIP() << "mkfs.fat or mtools missing";
        img_.emplace(360);
        // ZED.TXT is made before ALPHA.COM so that directory order differs from sorted order, and
        // MID.DOC lies in S1 so that a walk comes to it after the root's files.
        img_->Label("MYDISK").File("ZED.TXT").File("ALPHA.COM").Dir("S1").File("S1/MID.DOC");
        // Three items in two lines: the comma splits the first line, while the quotes keep both
        // the leading spaces and the comma of the second.
        img_->File("THIS525.TXT", "Games, utilities\r\n\"  Indented, kept\"\r\n");
        img_->Dir("S1/DEEP");
    }
    // Optional because the image may be made only once the tools are known to be there.
    std::optional<FatImage> img_;
};

TEST_F(ScanOfImage, ReportsEveryStageAndTheSummary) {
    CatalogueRig rig(img_->Path());
    // The rig starts with the prompts off; without this the list of tones would be empty.
    rig.ctx.state.settings.soundPrompts = true;
    Screen& s = rig.Screen();
    EXPECT_FALSE(Scan(rig));
    const std::vector<std::tuple<int, int, std::string, std::uint8_t>> texts = {
        {25, 31, "Press F10 to Quit", MakeAttr(14, 1)},
        {6, 48, "Searching Disk", Stage},
        {8, 48, "Sorting Files", Stage},
        {10, 48, "Arranging Files", Stage},
        {12, 48, "Stacking Files", Stage},
        {14, 48, "Reading Disk Notes", Stage},
        {13, 17, "    4 File(s) Found", Summary},
        {14, 19, "  2 Directories Found", Summary},
        // 354 clusters of 1 KB, 6 of them used: four files and two directories.
        {15, 11, "    356,352 Disk Bytes Free ", Summary},
        {16, 11, "    362,496 Total Disk Space ", Summary},
    };
    for (const auto& [row, col, text, attr] : texts) {
        EXPECT_EQ(At(s, row, col, text.size()), text) << row;
        EXPECT_EQ(s.At(row, col).attr, attr) << row;
        // The last cell is checked as well as the first, so a colour change part way to the end
        // shows up: the 17 characters of the F10 text run from column 31 to 47.
        EXPECT_EQ(s.At(row, col + static_cast<int>(text.size()) - 1).attr, attr) << row;
    }
    EXPECT_EQ(s.CursorRow(), 18);
    EXPECT_EQ(s.CursorCol(), 31);
    EXPECT_EQ(rig.Names(),
              (std::vector<std::string>{"ALPHA.COM", "MID.DOC", "THIS525.TXT", "ZED.TXT"}));
    EXPECT_EQ(rig.ctx.catalogue.noteLines[1], "Games");
    EXPECT_EQ(rig.ctx.catalogue.noteLines[2], "utilities");
    EXPECT_EQ(rig.ctx.catalogue.noteLines[3], "  Indented, kept");
    // The name is padded to 8 characters before the dot, which makes 13 with the extension and a
    // closing space.
    EXPECT_EQ(rig.ctx.catalogue.fileLines[1].substr(0, 13), "ALPHA   .COM ");
    // Six beeps of 2500 Hz, half a tick each, and two pauses of a second.
    ASSERT_EQ(rig.tp.speaker.tones.size(), 6u);
    for (const auto& t : rig.tp.speaker.tones) EXPECT_EQ(t.hz, 2500);
    EXPECT_NEAR(rig.tp.clock.slept, 2.0, 1e-9);
    // GetVol writes into a string that already has its length: the label fills the first 11
    // characters and the twelfth stays a blank.
    std::string label(12, ' ');
    GetVol(rig.ctx.platform.disk, "a", label);
    EXPECT_EQ(label, "MYDISK      ");
}

TEST_F(ScanOfImage, UnsortedAndNotStackedAreSaidSo) {
    CatalogueRig rig(img_->Path());
    rig.ctx.state.settings.sortFiles = false;
    rig.ctx.state.settings.stackFiles = false;
    EXPECT_FALSE(Scan(rig));
    EXPECT_EQ(At(rig.Screen(), 8, 48, 19), "Files left unsorted");
    EXPECT_EQ(At(rig.Screen(), 12, 48, 17), "Files Not Stacked");
    // Walk order: the root's files as they were created, then the one in S1.
    EXPECT_EQ(rig.Names(),
              (std::vector<std::string>{"ZED.TXT", "ALPHA.COM", "THIS525.TXT", "MID.DOC"}));
    EXPECT_TRUE(rig.tp.speaker.tones.empty());  // SoundPrompts off
}

TEST_F(ScanOfImage, PutsTheStartDriveAndDirectoryBackAndWritesNothing) {
    // Reads the image anew at every call, so the two sums compare the file before and after the
    // scan.
    const auto checksum = [&] { return std::hash<std::string>{}(ReadWholeFile(img_->Path())); };
    struct stat before {};
    ::stat(img_->Path().c_str(), &before);
    // Time and sum are taken before the rig opens the image, so a write made on opening it would
    // be noticed too.
    const auto sum = checksum();
    CatalogueRig rig(img_->Path());
    // Drive A gets a current directory of its own while C stays the default, so the scan has two
    // separate things to put back.
    ASSERT_TRUE(rig.disk.ChangeDirectory("A:\\S1\\DEEP"));
    EXPECT_FALSE(Scan(rig));
    EXPECT_EQ(rig.disk.GetDefaultDrive(), 'C');
    EXPECT_EQ(rig.disk.GetCurrentDirectory('A'), "S1\\DEEP");
    struct stat after {};
    ::stat(img_->Path().c_str(), &after);
    EXPECT_EQ(checksum(), sum);
    // A rewrite with the same bytes would leave the sum equal but move the modification time.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(ScanOfImage, EscDuringTheWalkEndsTheProgramWithTheDrivePutBack) {
    CatalogueRig rig(img_->Path());
    ASSERT_TRUE(rig.disk.ChangeDirectory("A:\\S1"));
    // One key is taken per file name: the x after the first has no effect, the Esc after the
    // second ends the walk, which leaves two of the four files counted.
    rig.tp.keyboard.Press({Ch('x'), Esc});
    rig.tp.keyboard.ReleaseNext();
    const auto end = Scan(rig);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->reason, Unwind::Reason::End);
    EXPECT_EQ(end->status, 0);
    EXPECT_EQ(rig.ctx.catalogue.fileCount, 2);  // the x was taken after the first name
    EXPECT_EQ(rig.disk.GetDefaultDrive(), 'C');
    EXPECT_EQ(rig.disk.GetCurrentDirectory('A'), "S1");
}

TEST_F(ScanOfImage, AFunctionKeyThatRestartsMidWalkAlsoPutsTheDriveBack) {
    CatalogueRig rig(img_->Path());
    // The handler throws from inside the walk, so the drive has to be put back while the exception
    // passes through, not just on a normal return.
    rig.ctx.functionKeys.Arm(FunctionKey::F9, [] { throw Unwind{Unwind::Reason::Restart}; });
    rig.tp.keyboard.Press(F(9));
    rig.tp.keyboard.ReleaseNext();
    const auto end = Scan(rig);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->reason, Unwind::Reason::Restart);
    EXPECT_EQ(rig.disk.GetDefaultDrive(), 'C');
}

// A directory drive whose root holds more entries than are read between two key polls.
struct LongDirectory {
    // Counts the root alone; with the file in s1 the drive holds 1001.
    static constexpr int Files = 1000;
    LongDirectory() {
        for (int i = 1; i <= Files; ++i)
            dir.Write("file" + std::to_string(100000 + i) + ".dat", "");
        // Gives the tests a directory S1 to stand in before the scan.
        dir.Write("s1/inner.txt", "");
    }
    ScratchDir dir;
};

TEST(ScanDisk, KeysActWhileALongHostDirectoryIsRead) {
    const LongDirectory drive;
    struct Case {
        const char* what;
        Key key;
        Unwind::Reason reason;
    };
    for (const Case& c :
         {Case{"Esc", Esc, Unwind::Reason::End}, Case{"F9", F(9), Unwind::Reason::Restart}}) {
        SCOPED_TRACE(c.what);
        // A new rig for each key, so that catalogue, keyboard and current directory start afresh
        // over the same drive.
        CatalogueRig rig(drive.dir.Path());
        rig.ctx.functionKeys.Arm(FunctionKey::F9, [] { throw Unwind{Unwind::Reason::Restart}; });
        ASSERT_TRUE(rig.disk.ChangeDirectory("A:\\S1"));
        rig.tp.keyboard.Press(c.key);
        rig.tp.keyboard.ReleaseNext();
        const auto end = Scan(rig);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->reason, c.reason);
        // With a poll after each name alone the count would be at least 1.
        EXPECT_EQ(rig.ctx.catalogue.fileCount, 0);  // taken while the root was read
        EXPECT_EQ(rig.disk.GetDefaultDrive(), 'C');
        EXPECT_EQ(rig.disk.GetCurrentDirectory('A'), "S1");
    }
}

// The polling while a directory is read must end with the scan. If it went on, FindFirst below
// would take the Esc and the last Poll would find nothing.
TEST(ScanDisk, AfterTheScanReadingADirectoryLeavesTheKeysAlone) {
    const LongDirectory drive;
    CatalogueRig rig(drive.dir.Path());
    EXPECT_FALSE(Scan(rig));
    EXPECT_EQ(rig.ctx.catalogue.fileCount, LongDirectory::Files + 1);
    rig.tp.keyboard.Press(Esc);
    rig.tp.keyboard.ReleaseNext();
    SearchRecord record;
    EXPECT_TRUE(rig.disk.FindFirst("A:*.*", 0, record));  // the drive read anew, at length
    EXPECT_TRUE(rig.tp.keyboard.Poll());                  // the Esc still waits
}

TEST(ScanDisk, NotesOnlyFromAPlainFileInTheRoot) {
    TABRY_REQUIRE_FAT_TOOLS();
    for (const bool hidden : {false, true}) {
        FatImage img;
        // The nested file is there in both rounds, so a search that went on into SUB would give
        // "nested" when the root's file is hidden.
        img.Dir("SUB").File("SUB/THIS525.TXT", "nested\r\n").File("THIS525.TXT", "root\r\n");
        if (hidden) img.Attrib("THIS525.TXT", "+h");
        CatalogueRig rig(img.Path());
        EXPECT_FALSE(Scan(rig));
        // The shorter text is compared with two blanks up to the 18 columns of the other, so a
        // leftover end of that one would fail.
        EXPECT_EQ(At(rig.Screen(), 14, 48, 18),
                  hidden ? "No Notes on Disk  " : "Reading Disk Notes");
        EXPECT_EQ(rig.ctx.catalogue.noteLines[1], hidden ? "" : "root");
    }
}

TEST(ScanDisk, TooDeepDirectoriesAreReportedBelowTheFirstMessage) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img;
    // Eight nested levels are walked; the two directories on the ninth are each reported, on rows
    // 7 and 8, and still counted, which makes 10.
    img.Dir("1").Dir("1/2").Dir("1/2/3").Dir("1/2/3/4").Dir("1/2/3/4/5").Dir("1/2/3/4/5/6");
    img.Dir("1/2/3/4/5/6/7")
        .Dir("1/2/3/4/5/6/7/8")
        .Dir("1/2/3/4/5/6/7/8/9A")
        .Dir("1/2/3/4/5/6/7/8/9B");
    CatalogueRig rig(img.Path());
    EXPECT_FALSE(Scan(rig));
    EXPECT_EQ(At(rig.Screen(), 7, 1, 15), "Too many levels");
    EXPECT_EQ(At(rig.Screen(), 8, 1, 15), "Too many levels");
    EXPECT_EQ(rig.Screen().At(8, 1).attr, Stage);
    EXPECT_EQ(At(rig.Screen(), 14, 19, 21), " 10 Directories Found");
    EXPECT_EQ(At(rig.Screen(), 13, 17, 19), "    0 File(s) Found");
}

TEST(ScanDisk, AFunctionKeyDuringTheWalkLeavesTheReportsWhereAndHowTheyWere) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img;
    // A.TXT gives the walk a name to poll after. The root's files come before its subdirectories,
    // so the key is served before the ninth level is reported.
    img.File("A.TXT", "a\r\n").Dir("1").Dir("1/2").Dir("1/2/3").Dir("1/2/3/4").Dir("1/2/3/4/5");
    img.Dir("1/2/3/4/5/6").Dir("1/2/3/4/5/6/7").Dir("1/2/3/4/5/6/7/8").Dir("1/2/3/4/5/6/7/8/9");
    CatalogueRig rig(img.Path());
    ArmFunctionKeys(rig.ctx);
    rig.tp.keyboard.Press(F(5));  // served after the first file name
    rig.tp.keyboard.ReleaseNext();
    EXPECT_FALSE(Scan(rig));
    // Shows that F5 was really served; otherwise the position and colour checks below would prove
    // nothing.
    EXPECT_TRUE(rig.ctx.state.settings.soundPrompts);
    EXPECT_EQ(At(rig.Screen(), 7, 1, 15), "Too many levels");
    EXPECT_EQ(rig.Screen().At(7, 1).attr, Stage);
    EXPECT_EQ(At(rig.Screen(), 8, 48, 13), "Sorting Files");
    EXPECT_EQ(rig.Screen().At(8, 48).attr, Stage);
}

struct BlankCase {
    const char* what;
    // Fills the image if need be and returns the path for drive A, which may name no file at all.
    std::function<std::string(FatImage&)> make;
};

TEST(ScanDisk, ABlankDiskOrAnEmptyDriveRestartsAfterAKey) {
    TABRY_REQUIRE_FAT_TOOLS();
    const std::vector<BlankCase> cases = {
        {"only hidden and system files and a label",
         [](FatImage& img) {
             img.File("H.TXT")
                 .Attrib("H.TXT", "+h")
                 .File("S.TXT")
                 .Attrib("S.TXT", "+s")
                 .Label("BLANK");
             return img.Path();
         }},
        {"no disk", [](FatImage& img) { return img.Path() + ".missing"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FatImage img;
        CatalogueRig rig(c.make(img));
        // Queued before the scan because the prompt waits for it inside RunScan; Exhausted below
        // confirms that it was taken.
        rig.tp.keyboard.Press(Ch(' '));
        // Starts as the other value, so Blank can come from the scan alone.
        ScanResult result = ScanResult::Read;
        // A blank disk ends in a normal return with a result, unlike F9 above, which restarts by
        // an Unwind.
        EXPECT_FALSE(Scan(rig, &result));
        EXPECT_EQ(result, ScanResult::Blank) << "the program starts again";
        EXPECT_EQ(At(rig.Screen(), 15, 23, 35), "Disk is blank or Drive door is open");
        EXPECT_EQ(At(rig.Screen(), 16, 24, 33), "Any key will restart this program");
        EXPECT_EQ(rig.Screen().At(16, 24).attr, Stage);
        // The warning sounds although SoundPrompts is off; nothing else does.
        ASSERT_EQ(rig.tp.speaker.tones.size(), 1u);
        EXPECT_EQ(rig.tp.speaker.tones[0].hz, 250);
        // Two ticks of the PC timer at 18.2 a second, about 0.11 seconds.
        EXPECT_NEAR(rig.tp.speaker.tones[0].seconds, 2 / 18.2, 1e-9);
        EXPECT_TRUE(rig.tp.keyboard.Exhausted());
        EXPECT_EQ(rig.disk.GetDefaultDrive(), 'C');
        EXPECT_EQ(At(rig.Screen(), 8, 48, 13), std::string(13, ' '));  // no later stage ran
    }
}

TEST(GetVol, LeavesTheLabelStringAloneWithoutAVolumeLabel) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img;
    img.File("A.TXT");
    CatalogueRig rig(img.Path());
    std::string label(12, ' ');
    GetVol(rig.ctx.platform.disk, "A", label);
    EXPECT_EQ(label, std::string(12, ' '));
    FatImage named;
    named.Label("NAMED");
    CatalogueRig rig2(named.Path());
    // Ten characters, one too few for the 11 of a volume label, so nothing is written.
    std::string shortLabel = "0123456789";
    GetVol(rig2.ctx.platform.disk, "A:", shortLabel);
    EXPECT_EQ(shortLabel, "0123456789");
    // Thirteen characters: NAMED padded to 11 replaces the first ones and the last two dashes
    // remain.
    std::string longLabel = "-------------";
    GetVol(rig2.ctx.platform.disk, "a", longLabel);
    EXPECT_EQ(longLabel, "NAMED      --");
    // Neither an empty drive text nor drive B changes the string, so it still shows the result of
    // the call before.
    GetVol(rig2.ctx.platform.disk, "", longLabel);
    GetVol(rig2.ctx.platform.disk, "B", longLabel);
    EXPECT_EQ(longLabel, "NAMED      --");
}

}  // namespace
}  // namespace tabry
