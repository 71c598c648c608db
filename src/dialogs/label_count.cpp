/*
 * Asks up to three questions in turn, each a stage whose handler returns the stage to go to next.
 * A handler that returns its own stage asks again, which is how unusable answers are refused.
 * Answers go straight into the caller's counters or to its callback as they are given, so leaving
 * halfway keeps what was answered so far. The static parts are painted once, before the first
 * stage.
 */
#include "dialogs/label_count.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dialogs/ask_yes_no.h"
#include "dialogs/dialog_text.h"
#include "dialogs/edit_number.h"
#include "dialogs/stage_machine.h"
#include "foundation/keyboard.h"
#include "foundation/number_format.h"
#include "foundation/printer_tables.h"
#include "foundation/ui.h"
#include "screen/dialog_bands.h"
#include "screen/theme.h"

namespace tabry {

namespace {

// The panel behind the dialog: rows 7 to 19, blanked.
constexpr int PanelTop = 7;
constexpr int PanelBottom = 19;
// Counts both end rows, 19 - 7 + 1 = 13, so it has to change with either of them.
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
// One leading space plus the two field cells, columns 61 to 63. The count 5 is edited in column 63
// but shown again as " 5 ", with its digit in column 62.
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
    // Facts, counters and callback are held by reference, so they must outlive the dialog;
    // AskLabelCount runs it within a single expression, which ensures that.
    Dialog(Ui& ui, const LabelCountFacts& facts, PrintCounters& counters,
           const std::function<void(bool)>& masterAnswered)
        : ui_(ui),
          screen_(ui.screen),
          facts_(facts),
          counters_(counters),
          masterAnswered_(masterAnswered) {}

    EntryResult Run() {
        Start();
        return machine_.Run(Stage::Count, [this](Stage stage) { return Step(stage); });
    }

  private:
    // Runs one question and gives the stage that follows it. Done asks nothing and stays Done.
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
        PaintDialogBands(ui_, PanelTop, PanelBottom, PanelLines);
        screen_.PrintAt(HeadingBlank.row, HeadingBlank.col, std::string(HeadingBlank.width, ' '));
        screen_.PrintAt(SummaryRow, PromptCol, facts_.capacitySummary);
        // Blanks come before the count prompt, because both use row 10 and the spaces would erase
        // the prompt from column 18 on.
        for (const Blank& blank : PromptBlanks)
            screen_.PrintAt(blank.row, blank.col, std::string(blank.width, ' '));
        screen_.PrintAt(CountRow, PromptCol, CountPrompt);
    }

    Stage Count() {
        PromptBeep(ui_);
        // Reset each time the count is asked, also after a step back from the master question.
        counters_.labelsPrinted = 0;
        // The field shows in the colours kept as it opens: the notes' field colours the first
        // time, the dialog's own after a step back from the master question.
        const EntryField field{CountRow, CountFieldCol, CountWidth, ui_.KeptColours()};
        const EntryResult result = EditNumber(ui_, field, counters_.labelsRequested);
        // Shown before the result is looked at, so the number is redrawn on Back and Escape too;
        // EditNumber writes it back on those exits as well.
        ShowCount();
        if (const auto next = machine_.Divert(result, Stage::Count)) return *next;
        // Two cells can still hold a blank, read as 0, or a negative number such as -5. Both ask
        // again, with the refused value as the starting one.
        if (counters_.labelsRequested < FewestLabels || counters_.labelsRequested > MostLabels)
            return Stage::Count;
        return Stage::Master;
    }

    Stage Master() {
        screen_.PrintAt(MasterRow, PromptCol, theme::Panel, MasterQuestion);
        PromptBeep(ui_);
        // Starts at N on every visit, so an earlier Y is not remembered after a step back.
        std::string answer = "N";
        if (const auto next =
                machine_.Divert(AskAt(MasterRow, MasterAnswerCol, answer), Stage::Count))
            return *next;
        if (answer != "Y" && answer != "N") return Stage::Master;
        // Can run more than once in a dialog: Y, then Back from the file label question, then N
        // calls it with true and later with false.
        masterAnswered_(answer == "Y");
        return Stage::FileLabels;
    }

    Stage FileLabels() {
        // Cleared on entry and set only by a Y, so N, Back and Escape at this question leave it
        // false.
        counters_.continuationLabels = false;
        const int otherFiles = facts_.otherFiles;
        // With no files left over the dialog ends here without asking. This also keeps a negative
        // number out of the unsigned cast below.
        if (otherFiles <= 0) return Leave(EntryResult::Forward);
        screen_.PrintAt(
            FileLabelsRow, PromptCol, theme::Panel,
            FormatPicture(FileLabelsQuestion, {static_cast<std::uint64_t>(otherFiles)}));
        PromptBeep(ui_);
        std::string answer = "N";
        // Handled here without Divert because Escape must also disarm F1 before leaving.
        switch (AskAt(FileLabelsRow, FileLabelsAnswerCol, answer)) {
            case EntryResult::Back:
                return Stage::Master;
            case EntryResult::Escape:
                ui_.functionKeys.Disarm(FunctionKey::F1);
                return Leave(EntryResult::Escape);
            case EntryResult::Forward:
                break;
        }
        if (answer == "N") return Leave(EntryResult::Forward);
        if (answer != "Y") return Stage::FileLabels;
        counters_.continuationLabels = true;
        return Leave(EntryResult::Forward);
    }

    // A yes/no answer at its cell, shown in red on cyan afterwards.
    EntryResult AskAt(int row, int col, std::string& answer) {
        const EntryResult result = AskYesNo(ui_, {row, col, 1, theme::Panel}, answer);
        // Repeats the answer even when the user goes back or escapes, then selects the panel
        // colours again for whatever prints next.
        screen_.PrintAt(row, col, theme::PanelAnswer, answer);
        screen_.SelectColours(theme::Panel);
        return result;
    }

    void ShowCount() {
        // Converted to a whole number first, since to_string on a double would give "5.000000".
        const auto count = static_cast<long long>(std::trunc(counters_.labelsRequested));
        screen_.PrintAt(CountRow, CountEchoCol, theme::PanelAnswer,
                        PaddedTo(" " + std::to_string(count), CountEchoWidth));
    }

    Ui& ui_;
    Screen& screen_;
    const LabelCountFacts& facts_;
    PrintCounters& counters_;
    const std::function<void(bool)>& masterAnswered_;
    StageMachine<Stage> machine_;
};

}  // namespace

EntryResult AskLabelCount(Ui& ui, const LabelCountFacts& facts, PrintCounters& counters,
                          const std::function<void(bool master)>& masterAnswered) {
    return Dialog(ui, facts, counters, masterAnswered).Run();
}

}  // namespace tabry
