/*
 * Checks reading a disk into a catalogue, from the walk over its files through sorting, arranging
 * and notes to the sums, and reading the logo text. An observer is told each stage and polled
 * during the walk, and it can end the read by throwing. Whichever way a read ends, the default
 * drive and the current directory of the disk read must be as they were before. The fake disk
 * starts with another default drive and a subdirectory current, so a missed restore is noticed.
 */
#include "label/read_volume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/disk_catalogue.h"
#include "label/text_files.h"
#include "label/volume_observer.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using test::FakeDisk;
using Stages = std::vector<ReadStage>;

// Records the stages it is told, and can abandon the read at its n-th poll.
struct StageLog : VolumeObserver {
    void Stage(ReadStage stage) override { stages.push_back(stage); }
    void Poll() override {
        // The count is raised before it is compared, so abandonAt at 0 never matches and the read
        // runs through. What is thrown is an int.
        if (++polls == abandonAt) throw polls;
    }
    Stages stages;
    int polls = 0;
    int abandonAt = 0;
};

// Drive A with the subdirectory SUB current, C the default drive, as a front end leaves them.
struct VolumeRig {
    VolumeRig() {
        disk.AddDrive('C');
        disk.AddDrive('A');
        disk.AddDir('A', "SUB");
        disk.drives['A'].current = "SUB";
    }
    VolumeRead Read(const ReadChoices& choices = {}) {
        // The drive letter is given in lower case on purpose; the catalogue is expected to hold it
        // as 'A'.
        return ReadVolume(disk, 'a', choices, catalogue, &log);
    }
    void ExpectDrivesPutBack() {
        EXPECT_EQ(disk.GetDefaultDrive(), 'C');
        EXPECT_EQ(disk.drives['A'].current, "SUB");
    }
    FakeDisk disk;
    DiskCatalogue catalogue;
    StageLog log;
};

TEST(ReadVolume, ABlankDiskIsAValueAndTheDrivesArePutBack) {
    VolumeRig rig;
    // The rig's SUB goes too, so its current directory must be cleared with it.
    rig.disk.drives['A'].root.children.clear();  // nothing at all
    rig.disk.drives['A'].current.clear();
    // A hidden file alone still leaves the disk blank, and the stale count of 9 below must be
    // reset to 0.
    rig.disk.AddFile('A', "HIDDEN.SYS", "h", attr::Hidden);
    rig.catalogue.fileCount = 9;
    EXPECT_EQ(rig.Read(), VolumeRead::Blank);
    EXPECT_EQ(rig.catalogue.fileCount, 0);
    EXPECT_EQ(rig.catalogue.drive, 'A');
    EXPECT_EQ(rig.log.stages, Stages{ReadStage::Searching}) << "no later stage ran";
    EXPECT_EQ(rig.disk.GetDefaultDrive(), 'C');

    // A drive that holds no disk reads as blank too.
    DiskCatalogue none;
    // Drive B was never added to the fake disk. The call also leaves out the observer, which is
    // optional.
    EXPECT_EQ(ReadVolume(rig.disk, 'B', {}, none), VolumeRead::Blank);
}

TEST(ReadVolume, EveryStageInOrderAndTheNotesWhole) {
    VolumeRig rig;
    const std::string note(60, 'n');
    rig.disk.AddFile('A', "B.TXT", "b");
    rig.disk.AddFile('A', "A.TXT", "a");
    // The notes file is an ordinary file as well, so it also appears among the names and takes one
    // of the three polls.
    rig.disk.AddFile('A', "THIS525.TXT", note + "\r\nsecond\r\n");
    rig.catalogue.noteLines[3] = "kept";
    EXPECT_EQ(rig.Read(), VolumeRead::Read);
    EXPECT_EQ(rig.log.stages, (Stages{ReadStage::Searching, ReadStage::Sorted, ReadStage::Arranging,
                                      ReadStage::Stacked, ReadStage::ReadingNotes, ReadStage::Read,
                                      ReadStage::Summed}));
    EXPECT_EQ(rig.catalogue.fileNames, (std::vector<std::string>{"A.TXT", "B.TXT", "THIS525.TXT"}));
    EXPECT_EQ(rig.catalogue.dirCount, 1);
    EXPECT_EQ(rig.catalogue.freeBytes, 102400u);
    EXPECT_EQ(rig.catalogue.totalBytes, 362496u);
    EXPECT_EQ(rig.catalogue.noteLines[1], note) << "the read does not cut the notes";
    EXPECT_EQ(rig.catalogue.noteLines[2], "second");
    EXPECT_EQ(rig.catalogue.noteLines[3], "kept") << "a note the file lacks keeps its value";
    EXPECT_EQ(rig.log.polls, 3) << "a poll after each file";
    rig.ExpectDrivesPutBack();

    // Cutting belongs to the label: 53 characters on a 3.5-inch label, whole on the widest.
    NoteLines notes = rig.catalogue.noteLines;
    CutNotesToLabel(notes, 57);
    EXPECT_EQ(notes[1], std::string(53, 'n'));
    notes = rig.catalogue.noteLines;
    CutNotesToLabel(notes, 80);
    EXPECT_EQ(notes[1], note);
}

TEST(ReadVolume, WithoutLinesTheNamesStayInWalkOrder) {
    VolumeRig rig;
    rig.disk.AddFile('A', "B.TXT", "b");
    rig.disk.AddFile('A', "A.TXT", "a");
    // Without line choices the sorting, arranging and stacking stages are skipped altogether.
    // There is no notes file on this disk, hence NoNotes in place of ReadingNotes.
    EXPECT_EQ(rig.Read(ReadChoices{std::nullopt}), VolumeRead::Read);
    EXPECT_EQ(rig.log.stages, (Stages{ReadStage::Searching, ReadStage::NoNotes, ReadStage::Read,
                                      ReadStage::Summed}));
    EXPECT_EQ(rig.catalogue.fileNames, (std::vector<std::string>{"B.TXT", "A.TXT"}));
}

TEST(ReadVolume, AReadTheObserverAbandonsPutsTheDrivesBack) {
    VolumeRig rig;
    rig.disk.AddFile('A', "SUB\\F.TXT", "f");
    rig.disk.AddFile('A', "SUB\\G.TXT", "g");
    // The second poll comes after a file in SUB, so the exception leaves from the middle of the
    // walk and the drives must be put back while it passes through.
    rig.log.abandonAt = 2;
    EXPECT_THROW((void)rig.Read(), int);
    rig.ExpectDrivesPutBack();
}

TEST(ReadLogo, NothingWhenNeitherTheStartDirectoryNorTheInstalledCopyHasOne) {
    test::TestPlatform tp;
    // An empty drive replaces the one the test platform set up, so the first read finds no logo in
    // either place. Adding the installed copy afterwards shows that it is used as the fallback.
    tp.disk.drives['C'] = FakeDisk::Drive{};  // the start directory without its logo
    EXPECT_FALSE(ReadLogo(tp.disk, tp.system));
    tp.system.installedFiles["WIDELOGO.TXT"] = "one\r\ntwo\r\n";
    const auto logo = ReadLogo(tp.disk, tp.system);
    ASSERT_TRUE(logo);
    // Logo lines count from 1, and a line the file lacks is empty.
    EXPECT_EQ((*logo)[2], "two");
    EXPECT_EQ((*logo)[3], "");
}

}  // namespace
}  // namespace tabry
