#include "catalogue/scan_disk.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "catalogue/disk_directory.h"
#include "catalogue/file_list.h"
#include "catalogue/text_files.h"
#include "catalogue/walk_directory.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "foundation/number_format.h"
#include "foundation/timing.h"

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
constexpr std::string_view NotesFileName = "THIS525.TXT";
constexpr std::string_view RootDirectory = "\\";

void Show(Context& ctx, const Message& m) {
    ctx.screen.Locate(m.row, m.col);
    ctx.screen.Print(m.text);
}

void ShowNumber(Context& ctx, const Picture& p, std::uint64_t value) {
    ctx.screen.Locate(p.row, p.col);
    ctx.screen.Print(FormatPicture(p.format, {value}));
}

// While the scan has the target drive, a long directory read from the host serves the keys
// as the walk does between names: Esc ends the program, function keys act.
class KeysWhileReading {
  public:
    explicit KeysWhileReading(Context& ctx) : ctx_(ctx) {
        ctx.platform.disk.SetReadingHook([&ctx] { PollForEscape(ctx); });
    }
    ~KeysWhileReading() { Remove(); }
    KeysWhileReading(const KeysWhileReading&) = delete;
    KeysWhileReading& operator=(const KeysWhileReading&) = delete;

    void Remove() { ctx_.platform.disk.SetReadingHook({}); }

  private:
    Context& ctx_;
};

// The default drive and the target drive's directory as they were when the scan began, put
// back once: when the scan is done, before a restart or an end, and when a function key
// unwinds out of the scan. The keys are served while directories are read in between, and no
// longer while the drive is put back, so putting it back never unwinds.
class StartDrive {
  public:
    StartDrive(Context& ctx, char drive) : ctx_(ctx), drive_(drive), keys_(ctx) {
        const std::string letter = drive ? std::string(1, drive) : std::string();
        directory_ = GetCurrentDirectory(ctx, letter);
        startDrive_ = GetDefaultDrive(ctx);
        if (drive_) SelectDefaultDrive(ctx, letter);
        pending_ = true;
    }
    ~StartDrive() { Restore(); }
    StartDrive(const StartDrive&) = delete;
    StartDrive& operator=(const StartDrive&) = delete;

    void Restore() {
        keys_.Remove();
        if (!pending_) return;
        pending_ = false;
        ChangeDirectory(ctx_, std::string(RootDirectory) + directory_);
        if (drive_) SelectDefaultDrive(ctx_, std::string(1, startDrive_));
    }

  private:
    Context& ctx_;
    char drive_;
    KeysWhileReading keys_;
    std::string directory_;
    char startDrive_ = 0;
    bool pending_ = false;
};

[[noreturn]] void BlankDiskRestart(Context& ctx, StartDrive& start) {
    ctx.screen.Locate(BlankDisk.row, BlankDisk.col);
    Sound(ctx, BlankToneHz, BlankToneTicks);
    ctx.screen.SelectColours(StageFg, StageBg);
    Show(ctx, BlankDisk);
    Show(ctx, AnyKey);
    ReadKey(ctx);
    start.Restore();
    throw Unwind{Unwind::Reason::Restart};
}

void ArrangeWithReports(Context& ctx) {
    Show(ctx, ctx.state.settings.SortFiles ? Sorting : Unsorted);
    if (ctx.state.settings.SortFiles) SortFileNames(ctx);
    PromptBeep(ctx);
    FileLayout layout = CountFileRows(ctx);
    Show(ctx, Arranging);
    PromptBeep(ctx);
    BuildNameSlots(ctx, layout);
    Show(ctx, ctx.state.settings.StackFiles ? Stacking : NotStacked);
    PromptBeep(ctx);
    BuildFileLines(ctx, layout);
}

void ReadDiskNotes(Context& ctx) {
    ChangeDirectory(ctx, RootDirectory);
    if (FileExists(ctx, NotesFileName)) {
        Show(ctx, ReadingNotes);
        PromptBeep(ctx);
        ReadNotesFile(ctx);
    } else {
        Show(ctx, NoNotes);
        PromptBeep(ctx);
    }
}

// The product of the three 16-bit factors, held at the largest 32-bit value rather than
// wrapped on a volume of very large clusters.
std::uint32_t Bytes(const DiskFree& f, std::uint16_t clusters) {
    const std::uint64_t bytes = std::uint64_t{f.sectorsPerCluster} * f.bytesPerSector * clusters;
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
}

void ShowSummary(Context& ctx) {
    DiskCatalogue& catalogue = ctx.catalogue;
    ctx.screen.SelectColours(SummaryFg, SummaryBg);
    KeepScanContext(ctx);
    ShowNumber(ctx, FilesFound, static_cast<std::uint64_t>(catalogue.FileCount));
    ShowNumber(ctx, DirectoriesFound, static_cast<std::uint64_t>(catalogue.DirCount));
    const DiskFree free = GetDiskFreeSpace(ctx, std::string(1, catalogue.Drive));
    catalogue.FreeBytes = Bytes(free, free.availableClusters);
    catalogue.TotalBytes = Bytes(free, free.totalClusters);
    ShowNumber(ctx, BytesFree, catalogue.FreeBytes);
    ShowNumber(ctx, TotalSpace, catalogue.TotalBytes);
}

}  // namespace

void KeepScanContext(Context& ctx) {
    ctx.ui.KeepColours({ctx.screen.Fg(), ctx.screen.Bg()});
    ctx.ui.KeepPlace(ctx.screen.CursorRow(), ctx.screen.CursorCol());
}

void ScanDisk(Context& ctx, std::string_view fileSpec, WalkObserver* observer) {
    Screen& screen = ctx.screen;
    DiskCatalogue& catalogue = ctx.catalogue;
    screen.Locate(QuitPrompt.row, QuitPrompt.col);
    screen.SelectColours(QuitFg, QuitBg);
    screen.Print(QuitPrompt.text);

    catalogue.Drive =
        fileSpec.empty() ? 0
                         : static_cast<char>(std::toupper(static_cast<unsigned char>(fileSpec[0])));
    screen.SelectColours(StageFg, StageBg);
    Show(ctx, Searching);
    screen.NewLine();
    KeepScanContext(ctx);
    PromptBeep(ctx);

    StartDrive start(ctx, catalogue.Drive);
    ChangeDirectory(ctx, RootDirectory);
    catalogue.FileCount = 0;
    catalogue.DirCount = 0;
    catalogue.TooDeep = false;
    catalogue.FileNames.clear();
    catalogue.FileNames.reserve(MaxCatalogueFiles);
    WalkDirectory(ctx, RootDepth, observer);
    if (catalogue.FileCount == 0 && catalogue.DirCount == 0) BlankDiskRestart(ctx, start);

    ArrangeWithReports(ctx);
    ReadDiskNotes(ctx);
    Pause(ctx, StagePauseSeconds);
    start.Restore();

    ShowSummary(ctx);
    screen.Locate(FinalRow, FinalCol);
    KeepScanContext(ctx);
    PromptBeep(ctx);
    Pause(ctx, StagePauseSeconds);
}

}  // namespace tabry
