#include "dialogs/label_count.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/ask_yes_no.h"
#include "dialogs/dialog_text.h"
#include "dialogs/edit_number.h"
#include "dialogs/stage_machine.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "foundation/number_format.h"
#include "foundation/printer_tables.h"
#include "screen/dialog_bands.h"

namespace tabry {

namespace {

constexpr Colours DialogColours{0, 3};
constexpr Colours AnswerColours{4, 3};
constexpr int HelpKey = 1;

// The panel behind the dialog: rows 7 to 19, blanked.
constexpr int PanelTop = 7;
constexpr int PanelBottom = 19;
constexpr int PanelLines = 13;

// Runs of spaces written when the dialog starts, in the colours it finds: row, column, width.
struct Blank {
    int row;
    int col;
    std::size_t width;
};
constexpr Blank HeadingBlank{4, 12, 59};
constexpr Blank PromptBlanks[] = {{10, 18, 50}, {13, 18, 50}};

constexpr int PromptCol = 17;
constexpr int SummaryRow = 8;

constexpr int CountRow = 10;
constexpr int CountFieldCol = 62;
constexpr int CountWidth = 2;
// The count is shown again from the cell before the field, as a number with a leading space,
// over the field's cells: a one-digit count then leaves no stale digit behind it.
constexpr int CountEchoCol = 61;
constexpr std::size_t CountEchoWidth = 3;
constexpr double FewestLabels = 1;
constexpr double MostLabels = 99;
constexpr std::string_view CountPrompt = "How many labels do you want to print? (1-99)";

constexpr int MasterRow = 12;
constexpr int MasterAnswerCol = 67;
constexpr std::string_view MasterQuestion = "Is one label for the original Master Disk? (Y/N)";

constexpr int FileLabelsRow = 14;
constexpr int FileLabelsAnswerCol = 69;
// The number of other files goes right-aligned into the #### field.
constexpr std::string_view FileLabelsQuestion =
    "Do you want file labels for #### other files? (Y/N)";

enum class Stage { Count, Master, FileLabels, Done };

class Dialog {
  public:
    explicit Dialog(Context& ctx) : ctx_(ctx), s_(ctx.state) {}

    EntryResult Run() {
        Start();
        return machine_.Run(Stage::Count, [this](Stage stage) { return Step(stage); });
    }

  private:
    Stage Step(Stage stage) {
        switch (stage) {
            case Stage::Count:
                return Count();
            case Stage::Master:
                return Master();
            case Stage::FileLabels:
                return FileLabels();
            case Stage::Done:
                break;
        }
        return Stage::Done;
    }

    Stage Leave(EntryResult result) { return machine_.Leave(result); }

    void Start() {
        PaintDialogBands(ctx_, PanelTop, PanelBottom, PanelLines);
        ctx_.screen.PrintAt(HeadingBlank.row, HeadingBlank.col,
                            std::string(HeadingBlank.width, ' '));
        ctx_.screen.PrintAt(SummaryRow, PromptCol, s_.label.CapacitySummary);
        for (const Blank& blank : PromptBlanks)
            ctx_.screen.PrintAt(blank.row, blank.col, std::string(blank.width, ' '));
        ctx_.screen.PrintAt(CountRow, PromptCol, CountPrompt);
    }

    Stage Count() {
        PromptBeep(ctx_);
        s_.print.LabelsPrinted = 0;
        EnterFieldAt(ctx_, CountRow, CountFieldCol);
        const EntryResult result = EditNumber(ctx_, s_.print.LabelsRequested, CountWidth);
        ShowCount();
        if (const auto next = machine_.Divert(result, Stage::Count)) return *next;
        if (s_.print.LabelsRequested < FewestLabels || s_.print.LabelsRequested > MostLabels)
            return Stage::Count;
        return Stage::Master;
    }

    Stage Master() {
        s_.input.CurrentFg = DialogColours.fg;
        s_.input.CurrentBg = DialogColours.bg;
        ctx_.screen.PrintAt(MasterRow, PromptCol, DialogColours, MasterQuestion);
        PromptBeep(ctx_);
        std::string answer = "N";
        if (const auto next =
                machine_.Divert(AskAt(MasterRow, MasterAnswerCol, answer), Stage::Count))
            return *next;
        if (answer != "Y" && answer != "N") return Stage::Master;
        s_.print.MasterLabel = answer == "Y";
        return Stage::FileLabels;
    }

    Stage FileLabels() {
        s_.print.ContinuationLabels = false;
        const int otherFiles = ctx_.catalogue.FileCount - s_.menu.MaxFiles;
        if (otherFiles <= 0) return Leave(EntryResult::Forward);
        ctx_.screen.PrintAt(
            FileLabelsRow, PromptCol, DialogColours,
            FormatPicture(FileLabelsQuestion, {static_cast<std::uint64_t>(otherFiles)}));
        PromptBeep(ctx_);
        std::string answer = "N";
        switch (AskAt(FileLabelsRow, FileLabelsAnswerCol, answer)) {
            case EntryResult::Back:
                return Stage::Master;
            case EntryResult::Escape:
                ctx_.functionKeys.Disarm(HelpKey);
                return Leave(EntryResult::Escape);
            case EntryResult::Forward:
                break;
        }
        if (answer == "N") return Leave(EntryResult::Forward);
        if (answer != "Y") return Stage::FileLabels;
        s_.print.ContinuationLabels = true;
        return Leave(EntryResult::Forward);
    }

    // A yes/no answer at its cell, shown in red on cyan afterwards.
    EntryResult AskAt(int row, int col, std::string& answer) {
        EnterFieldAt(ctx_, row, col);
        const EntryResult result = AskYesNo(ctx_, answer);
        ctx_.screen.PrintAt(row, col, AnswerColours, answer);
        ctx_.screen.SelectColours(DialogColours.fg, DialogColours.bg);
        return result;
    }

    void ShowCount() {
        const auto count = static_cast<long long>(std::trunc(s_.print.LabelsRequested));
        ctx_.screen.PrintAt(CountRow, CountEchoCol, AnswerColours,
                            PaddedTo(" " + std::to_string(count), CountEchoWidth));
    }

    Context& ctx_;
    ProgramState& s_;
    StageMachine<Stage> machine_;
};

}  // namespace

EntryResult AskLabelCount(Context& ctx) {
    return Dialog(ctx).Run();
}

}  // namespace tabry
