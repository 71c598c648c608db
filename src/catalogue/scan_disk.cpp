/*
 * Runs one disk read and turns its progress calls into screen messages, tones and pauses. ScanDisk
 * builds a ScanScreen for the one read and hands it to ReadVolume, which reports back through the
 * observer calls; files are passed on to a second observer if there is one. These calls share the
 * screen's cursor and colours, so KeepScanContext records both at the points where a function key
 * must be able to restore them. Esc leaves by an exception thrown from Poll, so the steps after
 * the read are then not reached.
 */
#include "catalogue/scan_disk.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "foundation/keyboard.h"
#include "foundation/number_format.h"
#include "foundation/timing.h"
#include "label/read_volume.h"
#include "label/text_files.h"
#include "label/volume_observer.h"

namespace tabry {

namespace {

struct Message {
    int row;
    int col;
    std::string_view text;
};

// Alternative outcomes share a place: Sorting and Unsorted both start at row 8, column 48, so
// whichever is reported takes the same line.
constexpr Message QuitPrompt{25, 31, "Press F10 to Quit"};
constexpr Message Searching{6, 48, "Searching Disk"};
constexpr Message Sorting{8, 48, "Sorting Files"};
constexpr Message Unsorted{8, 48, "Files left unsorted"};
constexpr Message Arranging{10, 48, "Arranging Files"};
constexpr Message Stacking{12, 48, "Stacking Files"};
constexpr Message NotStacked{12, 48, "Files Not Stacked"};
constexpr Message ReadingNotes{14, 48, "Reading Disk Notes"};
constexpr Message NoNotes{14, 48, "No Notes on Disk"};
constexpr Message BlankDisk{15, 23, "Disk is blank or Drive door is open"};
constexpr Message AnyKey{16, 24, "Any key will restart this program"};
constexpr std::string_view TooManyLevels = "Too many levels";

struct Picture {
    int row;
    int col;
    std::string_view format;
};
constexpr Picture FilesFound{13, 17, "#,### File(s) Found"};
constexpr Picture DirectoriesFound{14, 19, "### Directories Found"};
constexpr Picture BytesFree{15, 11, " ##,###,### Disk Bytes Free "};
constexpr Picture TotalSpace{16, 11, " ##,###,### Total Disk Space "};

constexpr int QuitFg = 14, QuitBg = 1;       // yellow on blue
constexpr int StageFg = 4, StageBg = 3;      // red on cyan
constexpr int SummaryFg = 0, SummaryBg = 3;  // black on cyan
constexpr int FinalRow = 18, FinalCol = 31;
constexpr double StagePauseSeconds = 1;
constexpr double BlankToneHz = 250;
constexpr double BlankToneTicks = 2;

void Show(Ui& ui, const Message& m) {
    ui.screen.Locate(m.row, m.col);
    ui.screen.Print(m.text);
}

// A stage's message, then its tone.
void Report(Ui& ui, const Message& m) {
    Show(ui, m);
    PromptBeep(ui);
}

void ShowNumber(Ui& ui, const Picture& p, std::uint64_t value) {
    ui.screen.Locate(p.row, p.col);
    ui.screen.Print(FormatPicture(p.format, {value}));
}

}  // namespace

// The references and the pointer are kept, not copied, so what they refer to must outlive this
// object.
ScanScreen::ScanScreen(Ui& ui, const DiskCatalogue& catalogue, VolumeObserver* also)
    : ui_(ui), catalogue_(catalogue), also_(also) {}

// Read has no message and only holds the screen for one second, while Summed both prints and
// pauses. There is no default, so a stage without a case would do nothing.
void ScanScreen::Stage(ReadStage stage) {
    switch (stage) {
        case ReadStage::Searching:
            return StartSearching();
        case ReadStage::Sorted:
            return Report(ui_, Sorting);
        case ReadStage::Unsorted:
            return Report(ui_, Unsorted);
        case ReadStage::Arranging:
            return Report(ui_, Arranging);
        case ReadStage::Stacked:
            return Report(ui_, Stacking);
        case ReadStage::NotStacked:
            return Report(ui_, NotStacked);
        case ReadStage::ReadingNotes:
            return Report(ui_, ReadingNotes);
        case ReadStage::NoNotes:
            return Report(ui_, NoNotes);
        case ReadStage::Read:
            return Pause(ui_, StagePauseSeconds);
        case ReadStage::Summed:
            return ShowSummary();
    }
}

bool ScanScreen::SeesFiles() const {
    return also_ != nullptr && also_->SeesFiles();
}

bool ScanScreen::SeesEveryFile() const {
    return also_ != nullptr && also_->SeesEveryFile();
}

// Needs a second observer: the pointer is used unchecked, and SeesFiles and SeesEveryFile both
// answer false when it is null.
void ScanScreen::File(std::string_view directory, const SearchRecord& record, bool onLabel) {
    also_->File(directory, record, onLabel);
}

// Nearly always nothing has been typed: that case costs one look at the keyboard, made here,
// which is all that serving the keys would do then.
void ScanScreen::Poll() {
    if (ui_.pendingKeys.empty()) {
        const auto typed = ui_.keyboard.Poll();
        if (!typed) return;
        // Queued rather than judged here, so a key typed now goes through TakeKey just like one
        // already waiting.
        ui_.pendingKeys.push_back(*typed);
    }
    // One call to TakeKey is made at each poll, and a key it returns other than Esc is dropped.
    const auto key = TakeKey(ui_);
    if (key && key->IsChar(keys::Esc)) throw Unwind{Unwind::Reason::End, 0};
}

// Prints at the current cursor, not at a fixed place, so the moved writing place has to be kept
// afterwards.
void ScanScreen::TooDeep() {
    ui_.screen.Print(TooManyLevels);
    ui_.screen.NewLine();
    KeepScanContext(ui_);
}

void ScanScreen::StartSearching() {
    Screen& screen = ui_.screen;
    screen.Locate(QuitPrompt.row, QuitPrompt.col);
    screen.SelectColours(QuitFg, QuitBg);
    screen.Print(QuitPrompt.text);
    screen.SelectColours(StageFg, StageBg);
    Show(ui_, Searching);
    screen.NewLine();
    // Kept after the new line, so that the place recorded is the one below the message, together
    // with the stage colours.
    KeepScanContext(ui_);
    PromptBeep(ui_);
}

void ScanScreen::ShowSummary() {
    const DiskCatalogue& catalogue = catalogue_;
    ui_.screen.SelectColours(SummaryFg, SummaryBg);
    // The summary colours are kept before the figures are printed; the second call below then
    // keeps the final cursor place.
    KeepScanContext(ui_);
    ShowNumber(ui_, FilesFound, static_cast<std::uint64_t>(catalogue.fileCount));
    ShowNumber(ui_, DirectoriesFound, static_cast<std::uint64_t>(catalogue.dirCount));
    ShowNumber(ui_, BytesFree, catalogue.freeBytes);
    ShowNumber(ui_, TotalSpace, catalogue.totalBytes);
    ui_.screen.Locate(FinalRow, FinalCol);
    KeepScanContext(ui_);
    PromptBeep(ui_);
    Pause(ui_, StagePauseSeconds);
}

namespace {

// Selects the stage colours itself, so the notice does not depend on how far the read had come.
void BlankDiskNotice(Ui& ui) {
    ui.screen.Locate(BlankDisk.row, BlankDisk.col);
    Sound(ui, BlankToneHz, BlankToneTicks);
    ui.screen.SelectColours(StageFg, StageBg);
    Show(ui, BlankDisk);
    Show(ui, AnyKey);
    ReadKey(ui);
}

}  // namespace

// Takes what the screen holds at this moment, so it must be called after the colours and cursor
// are set.
void KeepScanContext(Ui& ui) {
    ui.KeepColours({ui.screen.Fg(), ui.screen.Bg()});
    ui.KeepPlace(ui.screen.CursorRow(), ui.screen.CursorCol());
}

ScanResult ScanDisk(Ui& ui, const DiskScan& scan, std::string_view fileSpec,
                    VolumeObserver* observer) {
    ScanScreen screen(ui, scan.catalogue, observer);
    // An empty specification gives drive 0 instead of reading a character that is not there;
    // "A:*.*" gives 'A'.
    const char drive = fileSpec.empty() ? 0 : fileSpec[0];
    const ReadChoices choices{scan.fileList};
    // A blank disk returns before the notes are cut, with its notice already answered by a key.
    if (ReadVolume(scan.disk, drive, choices, scan.catalogue, &screen) == VolumeRead::Blank) {
        BlankDiskNotice(ui);
        return ScanResult::Blank;
    }
    CutNotesToLabel(scan.catalogue.noteLines, scan.labelWidth);
    return ScanResult::Read;
}

}  // namespace tabry
