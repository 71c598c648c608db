/*
 * Walks the user through two entries, a title and an optional code, as a chain of stages. A stage
 * method does its drawing or asking and returns the stage that comes next, and the machine loops
 * on that until it is given Done. The texts live in the caller's strings, reached through the
 * draft, so a stage entered again finds the last edit there. The help page is shared state that
 * the stages switch as the topic changes.
 */
#include "dialogs/title_dialog.h"

#include <optional>
#include <string>
#include <string_view>

#include "dialogs/ask_yes_no.h"
#include "dialogs/dialog_text.h"
#include "dialogs/edit_line.h"
#include "dialogs/stage_machine.h"
#include "foundation/keyboard.h"
#include "foundation/timing.h"
#include "foundation/ui.h"
#include "label/label_layout.h"
#include "screen/dialog_bands.h"
#include "screen/menu_drawing.h"
#include "screen/theme.h"

namespace tabry {

namespace {

// The fields are as wide as the title and the library code of a label's title line.
constexpr int TitleField = static_cast<int>(TitleWidth);
constexpr int CodeField = static_cast<int>(CodeWidth);
constexpr double ConfirmedPause = 0.5;

// Rows of the dialog; prompts start at PromptCol, fields and answer cells as named.
constexpr int HeadingRow = 4;
constexpr int PrintingRow = 6;
constexpr int DiskNameRow = 8;
constexpr int TitleRow = 10;
constexpr int TitleQuestionRow = 12;
constexpr int LibraryRow = 14;
constexpr int CodeRow = 16;
constexpr int CodeQuestionRow = 18;

constexpr int HeadingCol = 24;
constexpr int PrintingCol = 14;
constexpr int PromptCol = 15;
constexpr int TitleFieldCol = 51;
constexpr int AnswerCol = 61;

// A prompt row is cleared from ClearFromCol over ClearWidth cells (columns 11 to 69).
constexpr int ClearFromCol = 11;
constexpr std::size_t ClearWidth = 59;

constexpr std::string_view HeadingText = " What TITLE do you want on the Label? ";
constexpr std::string_view NewTitlePrompt = "What is the new TITLE ? ";
// Its 34 characters from column 15 end at column 48, short of the title field at 51; a longer text
// has to keep that gap.
constexpr std::string_view TitleAcceptedText = "The label TITLE for this disk is :";
constexpr std::string_view TitleQuestion = "Is this the TITLE you want to use? (Y/N)";
// The words end at column 59 and the blanks run on over the answer cell at 61, so asking again
// wipes an earlier answer.
constexpr std::string_view LibraryQuestion =
    "Do you want a library reference on the label?           ";
constexpr std::string_view CodePrompt = "Use what 6 Alphanumeric characters ? ";
constexpr std::string_view CodeQuestion = "Is this the CODE you want to use? (Y/N)";

// The background: rows 4 to 19 scrolled up by 15 lines, so that row 4 takes what row 19 held
// and the rest becomes blank.
constexpr int BandTop = 4;
constexpr int BandBottom = 19;
constexpr int BandScroll = 15;

// StageMachine needs the Done value: its loop stops there without running a step for it.
enum class Stage { Start, Title, TitleConfirm, Library, Code, CodeConfirm, Done };

// The answers of a yes/no question, and the two ways of leaving its field.
enum class Reply { Yes, No, Other, Back, Escape };

class Dialog {
  public:
    Dialog(Ui& ui, const TitleFacts& facts, const TitleDraft& draft)
        : ui_(ui), screen_(ui.screen), facts_(facts), draft_(draft) {}

    // F1 is disarmed here, at the one exit, so that an Escape from an edited field and one from a
    // question are both covered.
    EntryResult Run() {
        const EntryResult result =
            machine_.Run(Stage::Start, [this](Stage stage) { return Step(stage); });
        if (result == EntryResult::Escape) ui_.functionKeys.Disarm(FunctionKey::F1);
        return result;
    }

  private:
    Stage Step(Stage stage) {
        switch (stage) {
            case Stage::Start:
                return Start();
            case Stage::Title:
                return Title();
            case Stage::TitleConfirm:
                return TitleConfirm();
            case Stage::Library:
                return Library();
            case Stage::Code:
                return Code();
            case Stage::CodeConfirm:
                return CodeConfirm();
            // Not reached from the machine, which tests for Done before it calls a step.
            case Stage::Done:
                break;
        }
        return Stage::Done;
    }

    Stage Leave(EntryResult result) { return machine_.Leave(result); }

    // Asks the question of `row` with Y offered at its answer cell, then selects `after` when
    // given. A Yes is shown at once in the accepted colours.
    Reply Confirm(int row, const std::optional<Colours>& after = std::nullopt) {
        std::string answer = "Y";
        const EntryResult result = AskYesNo(ui_, Field(row, AnswerCol, 1), answer);
        // Selected before the answer is looked at, so it holds for Back and Escape as well.
        if (after) screen_.SelectColours(*after);
        if (result == EntryResult::Back) return Reply::Back;
        if (result == EntryResult::Escape) return Reply::Escape;
        if (answer == "N") return Reply::No;
        // The comparison is exact: anything but a capital Y or N counts as Other, and the callers
        // then ask the same question again.
        if (answer != "Y") return Reply::Other;
        screen_.PrintAt(row, AnswerCol, theme::PanelAnswer, "Y");
        return Reply::Yes;
    }

    // The dialog's fields are white on blue.
    static EntryField Field(int row, int col, int width) { return {row, col, width, theme::Field}; }

    // Draws the whole dialog afresh, both on entry and after a No to the title. The title itself
    // is not reset, so the next edit begins with the text refused.
    Stage Start() {
        ui_.helpPage = HelpPage::Title;
        WriteHint(screen_, F10Hint);
        PaintDialogBands(ui_, BandTop, BandBottom, BandScroll);
        // The item brings its own leading space, so none follows "with": " Logo + Notes + Files "
        // gives " with Logo + Notes + Files ".
        const std::string printing = std::string(" Printing ") + std::string(facts_.sizeName) +
                                     " with" + std::string(facts_.typeItem);
        screen_.PrintAt(PrintingRow, PrintingCol, theme::Panel, printing);
        screen_.PrintAt(HeadingRow, HeadingCol, theme::Chosen, HeadingText);
        screen_.PrintAt(DiskNameRow, PromptCol, theme::Panel, DiskNameText());
        screen_.PrintAt(TitleRow, PromptCol, theme::Panel, NewTitlePrompt);
        return Stage::Title;
    }

    // The title is the first entry, so Back has nowhere earlier to go and edits it again. The
    // prompt beside the field comes from Start, not from here.
    Stage Title() {
        PromptBeep(ui_);
        if (const auto next = machine_.Divert(
                EditLine(ui_, Field(TitleRow, TitleFieldCol, TitleField), draft_.title),
                Stage::Title))
            return *next;
        PromptBeep(ui_);
        // Padded after a Forward edit only; on Back or Escape the caller's string stays as the
        // editor left it. With all 18 cells filled, the print below covers the field from column
        // 51 to 68.
        draft_.title = PaddedTo(draft_.title, TitleWidth);
        ClearPrompt(TitleRow);
        screen_.PrintAt(TitleRow, PromptCol, theme::Panel, TitleAcceptedText);
        screen_.PrintAt(TitleRow, TitleFieldCol, theme::Sheet, draft_.title);
        screen_.PrintAt(TitleQuestionRow, PromptCol, theme::Panel, TitleQuestion);
        PromptBeep(ui_);
        return Stage::TitleConfirm;
    }

    Stage TitleConfirm() {
        switch (Confirm(TitleQuestionRow)) {
            case Reply::Back:
                return Stage::Title;
            case Reply::Escape:
                return Leave(EntryResult::Escape);
            case Reply::No:
                ClearPrompt(TitleRow);
                ClearPrompt(TitleQuestionRow);
                // Start, not Title, because the prompt just cleared is printed there.
                return Stage::Start;
            case Reply::Other:
                return Stage::TitleConfirm;
            case Reply::Yes:
                break;
        }
        // Switched on Yes alone, so the title's help stays up while its question is still open.
        ui_.helpPage = HelpPage::LibraryCode;
        return Stage::Library;
    }

    Stage Library() {
        screen_.PrintAt(LibraryRow, PromptCol, theme::Panel, LibraryQuestion);
        PromptBeep(ui_);
        switch (Confirm(LibraryRow, theme::Panel)) {
            case Reply::Back:
                // Undoes the switch that TitleConfirm made, since the title's question is asked
                // again.
                ui_.helpPage = HelpPage::Title;
                return Stage::TitleConfirm;
            case Reply::Escape:
                return Leave(EntryResult::Escape);
            case Reply::No:
                // Blanks a code typed earlier: after going Back from the code field and answering
                // No here, the old text must not reach the label.
                draft_.libraryCode = std::string(CodeWidth, ' ');
                return Leave(EntryResult::Forward);
            case Reply::Other:
                return Stage::Library;
            case Reply::Yes:
                break;
        }
        return Stage::Code;
    }

    // Prints its own prompt, unlike Title, so that CodeConfirm can clear the row and return
    // straight here.
    Stage Code() {
        PromptBeep(ui_);
        screen_.PrintAt(CodeRow, PromptCol, theme::Panel, CodePrompt);
        // Divert gives a stage for Back and Escape and nothing for Forward, so the lines below run
        // only once the edit is accepted.
        if (const auto next = machine_.Divert(
                EditLine(ui_, Field(CodeRow, AnswerCol, CodeField), draft_.libraryCode),
                Stage::Library))
            return *next;
        FlushKeys(ui_);
        draft_.libraryCode = PaddedTo(draft_.libraryCode, CodeWidth);
        screen_.PrintAt(CodeRow, AnswerCol, theme::Sheet, draft_.libraryCode);
        screen_.PrintAt(CodeQuestionRow, PromptCol, theme::Panel, CodeQuestion);
        PromptBeep(ui_);
        return Stage::CodeConfirm;
    }

    // Both Back and No lead to Code with the typed code still in the field; No also clears the two
    // rows first, while Back leaves them on view.
    Stage CodeConfirm() {
        switch (Confirm(CodeQuestionRow, theme::Panel)) {
            case Reply::Back:
                return Stage::Code;
            case Reply::Escape:
                return Leave(EntryResult::Escape);
            case Reply::No:
                ClearPrompt(CodeQuestionRow);
                ClearPrompt(CodeRow);
                return Stage::Code;
            case Reply::Other:
                return Stage::CodeConfirm;
            case Reply::Yes:
                break;
        }
        // Only an accepted code gets this beep and pause; a No to the library question leaves at
        // once.
        PromptBeep(ui_);
        Pause(ui_, ConfirmedPause);
        return Leave(EntryResult::Forward);
    }

    // Drive 'A' with the label "WORK" gives "The name of the disk in Drive A: is WORK". The colon
    // is printed with or without a letter.
    std::string DiskNameText() const {
        std::string text = "The name of the disk in Drive ";
        if (facts_.drive != 0) text.push_back(facts_.drive);
        return text + ": is " + std::string(facts_.volumeLabel);
    }

    // The span takes in the title field and the answer cells too, so what was typed or answered on
    // the row goes with its prompt.
    void ClearPrompt(int row) {
        screen_.PrintAt(row, ClearFromCol, theme::Panel, std::string(ClearWidth, ' '));
    }

    Ui& ui_;
    Screen& screen_;
    const TitleFacts& facts_;
    // The const covers the struct, not the strings its references name, so the stages can write to
    // both.
    const TitleDraft& draft_;
    // Holds the result from the stage that leaves until Run returns it.
    StageMachine<Stage> machine_;
};

}  // namespace

EntryResult TitleDialog(Ui& ui, const TitleFacts& facts, const TitleDraft& draft) {
    return Dialog(ui, facts, draft).Run();
}

}  // namespace tabry
