#include "catalogue/scan_disk.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "foundation/context.h"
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

void Show(Context& ctx, const Message& m) {
    ctx.screen.Locate(m.row, m.col);
    ctx.screen.Print(m.text);
}

// A stage's message, then its tone.
void Report(Context& ctx, const Message& m) {
    Show(ctx, m);
    PromptBeep(ctx);
}

void ShowNumber(Context& ctx, const Picture& p, std::uint64_t value) {
    ctx.screen.Locate(p.row, p.col);
    ctx.screen.Print(FormatPicture(p.format, {value}));
}

}  // namespace

ScanScreen::ScanScreen(Context& ctx, VolumeObserver* also) : ctx_(ctx), also_(also) {}

void ScanScreen::Stage(ReadStage stage) {
    switch (stage) {
        case ReadStage::Searching:
            return StartSearching();
        case ReadStage::Sorted:
            return Report(ctx_, Sorting);
        case ReadStage::Unsorted:
            return Report(ctx_, Unsorted);
        case ReadStage::Arranging:
            return Report(ctx_, Arranging);
        case ReadStage::Stacked:
            return Report(ctx_, Stacking);
        case ReadStage::NotStacked:
            return Report(ctx_, NotStacked);
        case ReadStage::ReadingNotes:
            return Report(ctx_, ReadingNotes);
        case ReadStage::NoNotes:
            return Report(ctx_, NoNotes);
        case ReadStage::Read:
            return Pause(ctx_, StagePauseSeconds);
        case ReadStage::Summed:
            return ShowSummary();
    }
}

bool ScanScreen::SeesFiles() const {
    return also_ != nullptr && also_->SeesFiles();
}

void ScanScreen::File(std::string_view directory, const SearchRecord& record) {
    also_->File(directory, record);
}

// Nearly always nothing has been typed: that case costs one look at the keyboard, made here,
// which is all that serving the keys would do then.
void ScanScreen::Poll() {
    if (ctx_.pendingKeys.empty()) {
        const auto typed = ctx_.platform.keyboard.Poll();
        if (!typed) return;
        ctx_.pendingKeys.push_back(*typed);
    }
    const auto key = TakeKey(ctx_);
    if (key && key->IsChar(keys::Esc)) throw Unwind{Unwind::Reason::End, 0};
}

void ScanScreen::TooDeep() {
    ctx_.screen.Print(TooManyLevels);
    ctx_.screen.NewLine();
    KeepScanContext(ctx_);
}

void ScanScreen::StartSearching() {
    Screen& screen = ctx_.screen;
    screen.Locate(QuitPrompt.row, QuitPrompt.col);
    screen.SelectColours(QuitFg, QuitBg);
    screen.Print(QuitPrompt.text);
    screen.SelectColours(StageFg, StageBg);
    Show(ctx_, Searching);
    screen.NewLine();
    KeepScanContext(ctx_);
    PromptBeep(ctx_);
}

void ScanScreen::ShowSummary() {
    const DiskCatalogue& catalogue = ctx_.catalogue;
    ctx_.screen.SelectColours(SummaryFg, SummaryBg);
    KeepScanContext(ctx_);
    ShowNumber(ctx_, FilesFound, static_cast<std::uint64_t>(catalogue.FileCount));
    ShowNumber(ctx_, DirectoriesFound, static_cast<std::uint64_t>(catalogue.DirCount));
    ShowNumber(ctx_, BytesFree, catalogue.FreeBytes);
    ShowNumber(ctx_, TotalSpace, catalogue.TotalBytes);
    ctx_.screen.Locate(FinalRow, FinalCol);
    KeepScanContext(ctx_);
    PromptBeep(ctx_);
    Pause(ctx_, StagePauseSeconds);
}

namespace {

void BlankDiskNotice(Context& ctx) {
    ctx.screen.Locate(BlankDisk.row, BlankDisk.col);
    Sound(ctx, BlankToneHz, BlankToneTicks);
    ctx.screen.SelectColours(StageFg, StageBg);
    Show(ctx, BlankDisk);
    Show(ctx, AnyKey);
    ReadKey(ctx);
}

}  // namespace

void KeepScanContext(Context& ctx) {
    ctx.ui.KeepColours({ctx.screen.Fg(), ctx.screen.Bg()});
    ctx.ui.KeepPlace(ctx.screen.CursorRow(), ctx.screen.CursorCol());
}

ScanResult ScanDisk(Context& ctx, std::string_view fileSpec, VolumeObserver* observer) {
    ScanScreen screen(ctx, observer);
    const char drive = fileSpec.empty() ? 0 : fileSpec[0];
    const ReadChoices choices{FileListChoicesOf(ctx.state)};
    if (ReadVolume(ctx.platform.disk, drive, choices, ctx.catalogue, &screen) ==
        VolumeRead::Blank) {
        BlankDiskNotice(ctx);
        return ScanResult::Blank;
    }
    CutNotesToLabel(ctx.catalogue.NoteLines, ctx.state.menu.LabelWidth);
    return ScanResult::Read;
}

}  // namespace tabry
