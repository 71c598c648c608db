#pragma once
// What the scenarios share: the disks they label, the session set-up and the byte comparison.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/disk_model.h"
#include "e2e/expected_labels.h"
#include "e2e/tabry_session.h"

namespace tabry::e2e {

// A working floppy: volume label WORK DISK, 15 listed files (names that sort in every way a
// name can), a hidden file, 3 directories, one of them below another.
DiskTree WorkTree();
inline const std::string WorkLabel = "WORK DISK";
// 200 files in the root and one directory of a 1.2 MB disk: enough for every continuation
// label a label can have.
DiskTree ArchiveTree();
inline const std::string ArchiveLabel = "ARCHIVE";

// The logo items of every session (TabrySession's standard logo file).
std::vector<std::string> LogoItems();

// The label job of `disk` at `size` and `type` with every setting at its start value: the
// disk's volume label as title, the standard logo, today's date.
LabelJob WorkJob(const FatDisk& disk, int size, int type);

// A session's options with the date fixed to UTC and drive A (and B) given.
SessionOptions WithDrives(const std::string& driveA, const std::string& driveB = "");

// Equal byte strings, or where they first differ, with both sides shown around that place.
::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual);
// Typed text as the program stores it: the few non-ASCII characters the scenarios type
// become their code page 437 bytes; the euro sign, which the code page lacks, and the glyphs
// it shows for control bytes are dropped.
std::string Cp437(const std::string& utf8);
// Control bytes shown by name, so that a failure prints readable text.
std::string Visible(const std::string& bytes);

// The base of every scenario on disks: skipped where tmux or the FAT tools are missing. It
// makes the standard work disk and starts the program. The program it starts outlives the test
// body's own objects, so a test whose program holds one of them (a FIFO printer, a drive
// folder) keeps a session of its own.
class ScenarioTest : public TerminalTest {
  protected:
    void SetUp() override {
        TerminalTest::SetUp();
        if (IsSkipped()) return;
        if (!test::FatToolsAvailable()) GTEST_SKIP() << "mkfs.fat or mtools missing";
    }

    // The work disk of 360 KB: WorkLabel on WorkTree(), made once per test.
    const FatDisk& WorkDisk() {
        if (!workDisk_) workDisk_.emplace(360, WorkLabel, WorkTree());
        return *workDisk_;
    }

    // Starts the program in a terminal of its own.
    TabrySession& Start(const SessionOptions& options) {
        session_ = std::make_unique<TabrySession>(options);
        return *session_;
    }

    // Starts the program with the work disk in drive A and the command-line `arguments`.
    TabrySession& StartOnWorkDisk(const std::vector<std::string>& arguments = {}) {
        SessionOptions options = WithDrives(WorkDisk().Image());
        options.arguments = arguments;
        return Start(options);
    }

  private:
    std::optional<FatDisk> workDisk_;
    std::unique_ptr<TabrySession> session_;
};

}  // namespace tabry::e2e
