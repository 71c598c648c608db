#include "app/batch.h"

#include <csignal>
#include <filesystem>
#include <functional>

#include "app/command_line.h"
#include "app/options.h"
#include "app/prepare_label.h"
#include "app/printer_notices.h"
#include "app/progress.h"
#include "app/read_source.h"
#include "catalogue/text_files.h"
#include "codepage/cp437.h"
#include "codepage/terminal_text.h"
#include "devices/printer_port.h"
#include "devices/printer_reach.h"
#include "dialogs/dialog_text.h"
#include "dialogs/label_count.h"
#include "dialogs/printer_report.h"
#include "disk/dos_names.h"
#include "foundation/context.h"
#include "foundation/printer_tables.h"
#include "machine/headless.h"
#include "platform/child_groups.h"
#include "printing/label_blocks.h"
#include "printing/primitives.h"
#include "printing/print_job.h"
#include "printing/printer_job.h"

namespace tabry {

namespace {

constexpr int AllDone = 0;
constexpr int SomeSkipped = 1;
constexpr int WouldWriteSource = 2;
constexpr std::size_t TitleWidth = 18;
constexpr std::size_t CodeWidth = 6;
constexpr char Unprintable = '_';
constexpr LabelSize DefaultSize = LabelSize::In35x15;
constexpr LabelType DefaultType = LabelType::LogoNotesFiles;

// Nobody is there to stop a run between labels.
EntryResult NeverStop(Context&) {
    return EntryResult::Forward;
}

// The last part of the source's path without its extension (a directory's own name for a
// directory), in code page 437 capitals: what a disk without a volume label is called.
std::string TitleFromName(const std::string& source) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path = fs::absolute(source, error).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();
    const std::string stem = path.stem().string();
    std::string title;
    for (std::size_t pos = 0; pos < stem.size() && title.size() < TitleWidth;) {
        const auto cp = NextCodePoint(stem, pos);
        const auto byte = cp ? cp437::FromUnicode(*cp) : std::nullopt;
        title.push_back(byte ? UpperDos(static_cast<char>(*byte)) : Unprintable);
    }
    return title.empty() ? std::string(UnnamedDisk) : title;
}

// The sources less those that are the printer file itself (which are passed over: labelling
// them would read what the run writes), and the first source that the printer would write into.
struct SourcesSorted {
    std::vector<std::string> kept;
    std::vector<std::string> printerFiles;
    const std::string* refused = nullptr;
    PrinterReach reach = PrinterReach::None;
};

SourcesSorted SortSources(const std::vector<std::string>& sources, const std::string& printer) {
    SourcesSorted sorted;
    for (const std::string& source : sources) {
        const PrinterReach reach = ReachOfPrinter(printer, source);
        if (reach == PrinterReach::None) {
            sorted.kept.push_back(source);
        } else if (reach == PrinterReach::Itself) {
            sorted.printerFiles.push_back(source);
        } else if (sorted.refused == nullptr) {
            sorted.refused = &source;
            sorted.reach = reach;
        }
    }
    return sorted;
}

class BatchRun {
  public:
    BatchRun(HeadlessPlatform& machine, const CommandLine& line, Progress& progress)
        : machine_(machine), line_(line), progress_(progress), ctx_(machine.Get()) {}

    int Run() {
        Settle();
        try {
            LoadLogoFile(ctx_);
        } catch (const Unwind&) {
            progress_.Report("the logo file WIDELOGO.TXT is missing (neither here nor installed)");
            return SomeSkipped;
        }
        if (!Job([&] { SendCode(ctx_, PrinterCode::SkipPerforationOff); }) || !Job([&] {
                ResetPrinter(ctx_);
                PrintLine(ctx_, ctx_.tables.Code(PrinterCode::Spacing12));
            }))
            return PrinterFailed("its set-up");
        const int total = static_cast<int>(line_.sources.size());
        for (int k = 1; k <= total; ++k) {
            const std::string& source = line_.sources[static_cast<std::size_t>(k - 1)];
            if (!LabelSource(k, source)) return Stopped();
        }
        // The reset ends the output: the printer is done with the labels only when it has
        // finished (a print command has ended well).
        if (!Job(
                [&] {
                    SendCode(ctx_, PrinterCode::Reset);
                    ClosePrinter(ctx_);
                },
                Patience::NotAfterFailure)) {
            progress_.NonePrinted();
            progress_.Report(PrinterNamed() +
                             " failed at the end of the run: the labels may not have been printed");
            return Stopped();
        }
        Summary();
        return progress_.Skips() > 0 ? SomeSkipped : AllDone;
    }

  private:
    // The settings of the option string, and the size and type it asks for (or the defaults).
    void Settle() {
        ProgramState& s = ctx_.state;
        LoadTables(ctx_.tables);
        ApplyOptions(line_.optionString, s);
        s.menu.LabelSize =
            s.presets.PresetSize != LabelSize::None ? s.presets.PresetSize : DefaultSize;
        s.menu.LabelType =
            s.presets.PresetLabelType != LabelType::None ? s.presets.PresetLabelType : DefaultType;
        s.presets = Presets{};
        s.menu.LabelWidth = LabelWidthOf(s.menu.LabelSize);
        s.menu.PageLength = static_cast<std::uint8_t>(PageLengthOf(s.menu.LabelSize));
    }

    // One job for the printer; false when the printer did not take all of it.
    bool Job(const std::function<void()>& send, Patience patience = Patience::Always) {
        PrinterJob job(ctx_, patience);
        send();
        return !job.Lost();
    }

    // False when the printer failed; a skipped source is told and counted.
    bool LabelSource(int k, const std::string& source) {
        progress_.Reading(k, source);
        if (auto problem = ReadSource(ctx_, machine_.Disk(), source)) {
            progress_.Skipped(source, *problem);
            return true;
        }
        AnswerAsAsked(source);
        if (!Job([&] { SendCode(ctx_, PrinterCode::PaperOutOff); })) return LabelsLost(source, 0);
        // What follows the readiness answer, the body mode and every copy, is one job.
        bool lost = false;
        int completed = 0;
        {
            PrinterJob job(ctx_);
            SetBodyMode(ctx_);
            const EntryResult result = PrintRun(ctx_, NeverStop);
            lost = job.Lost() || result != EntryResult::Forward;
            completed = job.LabelsCompleted();
        }
        if (lost) return LabelsLost(source, completed);
        progress_.Done(k, source, ctx_.state.label.SavedTitle, ctx_.state.print.LabelsPrinted);
        ReportFilesLeftOff(source);
        return true;
    }

    // The printer failed during the labels of a source, after `completed` of them: told, and
    // those labels counted. Returns false.
    bool LabelsLost(const std::string& source, int completed) {
        const int requested = line_.count;
        progress_.Printed(completed);
        progress_.Report(PrinterNamed() + " did not take the labels of " +
                         TerminalSafe(source, LocaleIsUtf8()) + Why() + ": " +
                         std::to_string(completed) + " of " + std::to_string(requested) +
                         (requested == 1 ? " label" : " labels") + " printed; stopped");
        return false;
    }

    // Files the continuation labels could not hold are a limit of the label, not a failure: a
    // line of their own, and the run goes on.
    void ReportFilesLeftOff(const std::string& source) {
        const int files = FilesLeftOff(ctx_);
        if (files == 0) return;
        progress_.Report(TerminalSafe(source, LocaleIsUtf8()) + ": " + FilesLeftOffText(files));
    }

    // The answers of the dialogs: the title as the disk names it, the library code the notes
    // offer, the notes as read, the count asked for, no master label, and continuation labels
    // when asked for and some files do not fit.
    void AnswerAsAsked(const std::string& source) {
        ProgramState& s = ctx_.state;
        PrepareLabel(ctx_);
        if (s.label.VolumeLabel == UnnamedDisk) s.label.LabelTitle = TitleFromName(source);
        s.label.LabelTitle = PaddedTo(s.label.LabelTitle, TitleWidth);
        s.label.LibraryCode = PaddedTo(s.label.LibraryCode, CodeWidth);
        s.print.LabelsRequested = line_.count;
        s.print.LabelsPrinted = 0;
        ComposeTitleLine(s, false);
        s.print.ContinuationLabels =
            line_.continuation && ctx_.catalogue.FileCount - s.menu.MaxFiles > 0;
    }

    // "the printer (TABRY_LPT1 ...)", its setting terminal-safe.
    static std::string PrinterNamed() {
        const std::string printer = TerminalSafe(PrinterSetting(), LocaleIsUtf8());
        return "the printer (" + std::string(PrinterVariable) + " " + printer + ")";
    }

    // The spooler's reason, when it gave one, in brackets after what was not taken.
    std::string Why() const {
        const std::string& reason = ctx_.printerJob.reason;
        return reason.empty() ? "" : " (" + TerminalSafe(reason, LocaleIsUtf8()) + ")";
    }

    int PrinterFailed(const std::string& what) {
        progress_.Report(PrinterNamed() + " did not take " + what + Why() + "; stopped");
        return Stopped();
    }

    int Stopped() {
        Summary();
        return SomeSkipped;
    }

    // Where the printer output went, then the summary line.
    void Summary() {
        if (auto notice = PrinterFileNotice(PrinterSetting())) progress_.Report(*notice);
        progress_.Summary();
    }

    HeadlessPlatform& machine_;
    const CommandLine& line_;
    Progress& progress_;
    Context ctx_;
};

}  // namespace

int RunBatch(const CommandLine& line) {
    const std::string printer = PrinterSetting();
    const SourcesSorted sorted = SortSources(line.sources, printer);
    CommandLine run = line;
    run.sources = sorted.kept;
    Progress progress(stderr, static_cast<int>(run.sources.size()), true);
    if (sorted.refused != nullptr) {
        progress.Report(PrinterWouldWriteInto(
            printer, sorted.reach, "the source " + TerminalSafe(*sorted.refused, LocaleIsUtf8())));
        return WouldWriteSource;
    }
    for (const std::string& source : sorted.printerFiles)
        progress.Report(PrinterFilePassedOver(source));
    // A printer file past the size limit then fails its write, as a printer that is off; a
    // print command's own errors go to standard error with the run's.
    std::signal(SIGXFSZ, SIG_IGN);
    EndChildGroupsOnSignals();
    HeadlessPlatform machine(OpenPrinterPort(printer, PortTimeout, CommandErrors::Passed));
    BatchRun batch(machine, run, progress);
    return batch.Run();
}

}  // namespace tabry
