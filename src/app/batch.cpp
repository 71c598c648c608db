#include "app/batch.h"

#include <csignal>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/command_line.h"
#include "app/damage_marks.h"
#include "app/options.h"
#include "app/prepare_label.h"
#include "app/printer_notices.h"
#include "app/progress.h"
#include "app/read_source.h"
#include "codepage/cp437.h"
#include "codepage/terminal_text.h"
#include "devices/printer_port.h"
#include "devices/printer_reach.h"
#include "dialogs/printer_report.h"
#include "disk/dos_names.h"
#include "disk/source_disk.h"
#include "foundation/disk_catalogue.h"
#include "foundation/port_job.h"
#include "foundation/printer_tables.h"
#include "foundation/tables.h"
#include "label/label_writes.h"
#include "label/read_volume.h"
#include "label/text_files.h"
#include "platform/child_groups.h"
#include "platform/real_system.h"

namespace tabry {

namespace {

constexpr int AllDone = 0;
constexpr int SomeSkipped = 1;
constexpr int WouldWriteSource = 2;
constexpr char Unprintable = '_';
constexpr LabelSize DefaultSize = LabelSize::In35x15;
constexpr LabelType DefaultType = LabelType::LogoNotesFiles;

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

// The machine of a batch run: drive A one source after another, C the start directory, the
// system's date and installed files, and the printer port it is given.
struct BatchMachine {
    BatchMachine(std::unique_ptr<PrinterPort> port, const std::string& setting)
        : printer(std::move(port)), joinsWrites(JoinsWrites(*printer, setting)) {}

    // A file or a pipe (a command's, or a named one) takes a label's bytes in one write; a
    // device is written as the full-screen program writes it, so that a slow printer has the
    // port's time-out for each write rather than for a whole label.
    static bool JoinsWrites(PrinterPort& port, const std::string& setting) {
        std::error_code error;
        return dynamic_cast<DevicePrinterPort*>(&port) == nullptr ||
               std::filesystem::is_fifo(setting, error);
    }

    SourceDisk disk;
    RealSystem system{{}, InstalledDataDirectory()};
    std::unique_ptr<PrinterPort> printer;
    bool joinsWrites;
};

class BatchRun {
  public:
    BatchRun(BatchMachine& machine, const CommandLine& line, Progress& progress)
        : machine_(machine), line_(line), progress_(progress) {}

    int Run() {
        Settle();
        auto logo = ReadLogo(machine_.disk, machine_.system);
        if (!logo) {
            progress_.Report("the logo file WIDELOGO.TXT is missing (neither here nor installed)");
            return SomeSkipped;
        }
        logo_ = std::move(*logo);
        PrinterWrites setUp;
        AddResetPrinter(setUp, Printer(), state_.menu.pageLength);
        AddLine(setUp, tables_.Code(PrinterCode::Spacing12));
        if (!Job(Writes(PrinterCode::SkipPerforationOff)) || !Job(setUp))
            return PrinterFailed("its set-up");
        const int total = static_cast<int>(line_.sources.size());
        for (int k = 1; k <= total; ++k) {
            const std::string& source = line_.sources[static_cast<std::size_t>(k - 1)];
            if (!LabelSource(k, source)) return Stopped();
        }
        // The reset ends the output: the printer is done with the labels only when it has
        // finished (a print command has ended well).
        bool lost = false;
        {
            PortJob job(*machine_.printer, history_, false);
            job.Write(tables_.Code(PrinterCode::Reset));
            job.Close();
            lost = job.Lost();
        }
        if (lost) {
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
        ProgramState& s = state_;
        LoadTables(tables_);
        ApplyOptions(line_.optionString, s);
        s.menu.labelSize =
            s.presets.presetSize != LabelSize::None ? s.presets.presetSize : DefaultSize;
        s.menu.labelType =
            s.presets.presetLabelType != LabelType::None ? s.presets.presetLabelType : DefaultType;
        s.presets = Presets{};
        s.menu.labelWidth = LabelWidthOf(s.menu.labelSize);
        s.menu.pageLength = static_cast<std::uint8_t>(PageLengthOf(s.menu.labelSize));
    }

    LabelPrinter Printer() const {
        return PrinterFor(tables_, state_.settings.printerModel, state_.settings.printColours);
    }

    PrinterWrites Writes(PrinterCode code) const {
        PrinterWrites writes;
        AddCode(writes, Printer(), code);
        return writes;
    }

    // One job for the printer; false when the printer did not take all of it.
    bool Job(const PrinterWrites& writes) {
        PortJob job(*machine_.printer, history_);
        for (const std::string& write : writes) job.Write(write);
        return !job.Lost();
    }

    // False when the printer failed; a skipped source is told and counted.
    bool LabelSource(int k, const std::string& source) {
        progress_.Reading(k, source);
        const ReadChoices choices{FileListChoicesOf(state_)};
        if (auto problem = ReadSource(machine_.disk, source, choices, catalogue_)) {
            progress_.Skipped(source, *problem);
            return true;
        }
        if (line_.markDamaged) MarkDamage(choices);
        AnswerAsAsked(source);
        // The readiness answer is a job of its own where the port takes each write alone;
        // else it leads the first label's write.
        if (!machine_.joinsWrites && !Job(Writes(PrinterCode::PaperOutOff)))
            return LabelsLost(source, 0);
        // What follows the readiness answer, the body mode and every copy, is one job.
        bool lost = false;
        int completed = 0;
        {
            PortJob job(*machine_.printer, history_);
            PrintLabels(job);
            lost = job.Lost();
            completed = job.LabelsCompleted();
        }
        if (lost) return LabelsLost(source, completed);
        progress_.Done(k, source, FittedTo(state_.label.labelTitle, TitleWidth),
                       state_.print.labelsPrinted);
        ReportFilesLeftOff(source);
        return true;
    }

    // The damaged files of the disk just read, marked on its label.
    void MarkDamage(const ReadChoices& choices) {
        const auto health = machine_.disk.Health({line_.mapFile});
        if (!health || !choices.fileList) return;
        if (!health->mapProblem.empty())
            progress_.Report(TerminalSafe(health->mapProblem, LocaleIsUtf8()) + " (not taken)");
        MarkDamagedFiles(catalogue_, *choices.fileList, *health);
    }

    // The body mode, then every label of the count with its continuation labels (no master
    // label: every title line ends in " * "), each label in one write where the port takes it.
    void PrintLabels(PortJob& job) {
        ProgramState& s = state_;
        const LabelPrinter printer = Printer();
        PrinterWrites bodyMode;
        AddBodyMode(bodyMode, printer);
        const LabelSources sources{catalogue_, logo_, tables_.SummaryFormat(s.menu.labelSize),
                                   machine_.system.Today()};
        const LabelWrites writes =
            EncodeLabel(ComposeLabel(sources, LabelChoicesOf(s), TitleLineOf(s, false)), printer);
        // The readiness answer and the body mode go out with the first label.
        std::string lead =
            machine_.joinsWrites ? Joined(Writes(PrinterCode::PaperOutOff), bodyMode) : "";
        const std::string labelBytes =
            machine_.joinsWrites ? Joined(writes.body, writes.tail) : std::string();
        if (!machine_.joinsWrites) Send(job, bodyMode);
        while (s.print.labelsRequested > s.print.labelsPrinted) {
            ++s.print.labelsPrinted;
            if (machine_.joinsWrites) {
                if (lead.empty()) {
                    job.Write(labelBytes);
                } else {
                    job.Write(std::exchange(lead, {}) + labelBytes);
                }
            } else {
                Send(job, writes.body);
                Send(job, writes.tail);
            }
            job.LabelEnded();
        }
        if (!lead.empty()) job.Write(lead);
        job.RunEnded();
    }

    static void Send(PortJob& job, const PrinterWrites& writes) {
        for (const std::string& write : writes) job.Write(write);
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
        const int files = FilesLeftOff(LabelChoicesOf(state_), catalogue_);
        if (files == 0) return;
        progress_.Report(TerminalSafe(source, LocaleIsUtf8()) + ": " + FilesLeftOffText(files));
    }

    // The answers of the dialogs: the title as the disk names it, the library code the notes
    // offer, the notes as read, the count asked for, no master label, and continuation labels
    // when asked for and some files do not fit.
    void AnswerAsAsked(const std::string& source) {
        ProgramState& s = state_;
        PrepareLabelContent(s, tables_, machine_.disk, catalogue_);
        if (s.label.volumeLabel == UnnamedDisk) s.label.labelTitle = TitleFromName(source);
        s.print.labelsRequested = line_.count;
        s.print.labelsPrinted = 0;
        s.print.masterLabel = false;
        s.print.continuationLabels =
            line_.continuation && catalogue_.fileCount - s.menu.maxFiles > 0;
    }

    // "the printer (TABRY_LPT1 ...)", its setting terminal-safe.
    static std::string PrinterNamed() {
        const std::string printer = TerminalSafe(PrinterSetting(), LocaleIsUtf8());
        return "the printer (" + std::string(PrinterVariable) + " " + printer + ")";
    }

    // The spooler's reason, when it gave one, in brackets after what was not taken.
    std::string Why() const {
        const std::string& reason = history_.reason;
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

    BatchMachine& machine_;
    const CommandLine& line_;
    Progress& progress_;
    ProgramState state_;
    BuiltInTables tables_;
    DiskCatalogue catalogue_;
    LogoLines logo_;
    PortHistory history_;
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
    BatchMachine machine(OpenPrinterPort(printer, PortTimeout, CommandErrors::Passed), printer);
    BatchRun batch(machine, run, progress);
    return batch.Run();
}

}  // namespace tabry
