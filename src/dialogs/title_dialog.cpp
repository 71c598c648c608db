#include "dialogs/title_dialog.h"

#include <optional>
#include <string>
#include <string_view>

#include "dialogs/ask_yes_no.h"
#include "dialogs/dialog_text.h"
#include "dialogs/edit_line.h"
#include "dialogs/stage_machine.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "foundation/timing.h"
#include "label/label_layout.h"
#include "screen/dialog_bands.h"

namespace tabry {

namespace {

constexpr Colours DialogColours{0, 3};
constexpr Colours FieldColours{7, 1};
constexpr Colours AcceptedColours{0, 7};
constexpr Colours AcceptedYesColours{4, 3};
constexpr Colours QuitColours{14, 1};
constexpr Colours HeadingColours{7, 4};

// The fields are as wide as the title and the code that a label line holds.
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
constexpr int QuitRow = 25;

constexpr int HeadingCol = 24;
constexpr int PrintingCol = 14;
constexpr int PromptCol = 15;
constexpr int TitleFieldCol = 51;
constexpr int AnswerCol = 61;
constexpr int QuitCol = 31;

// A prompt row is cleared from ClearFromCol over ClearWidth cells (columns 11 to 69).
constexpr int ClearFromCol = 11;
constexpr std::size_t ClearWidth = 59;

constexpr std::string_view QuitText = "Press F10 to Quit";
constexpr std::string_view HeadingText = " What TITLE do you want on the Label? ";
constexpr std::string_view NewTitlePrompt = "What is the new TITLE ? ";
constexpr std::string_view TitleAcceptedText = "The label TITLE for this disk is :";
constexpr std::string_view TitleQuestion = "Is this the TITLE you want to use? (Y/N)";
constexpr std::string_view LibraryQuestion =
    "Do you want a library reference on the label?           ";
constexpr std::string_view CodePrompt = "Use what 6 Alphanumeric characters ? ";
constexpr std::string_view CodeQuestion = "Is this the CODE you want to use? (Y/N)";

// The background: rows 4 to 19 scrolled up by 15 lines, so that row 4 takes what row 19 held
// and the rest becomes blank.
constexpr int BandTop = 4;
constexpr int BandBottom = 19;
constexpr int BandScroll = 15;

enum class Stage { Start, Title, TitleConfirm, Library, Code, CodeConfirm, Done };

// The answers of a yes/no question, and the two ways of leaving its field.
enum class Reply { Yes, No, Other, Back, Escape };

class Dialog {
  public:
    explicit Dialog(Context& ctx) : ctx_(ctx), s_(ctx.state) {}

    EntryResult Run() {
        const EntryResult result =
            machine_.Run(Stage::Start, [this](Stage stage) { return Step(stage); });
        if (result == EntryResult::Escape) ctx_.functionKeys.Disarm(1);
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
        EnterFieldAt(ctx_, row, AnswerCol);
        const EntryResult result = AskYesNo(ctx_, answer);
        if (after) ctx_.screen.SelectColours(*after);
        if (result == EntryResult::Back) return Reply::Back;
        if (result == EntryResult::Escape) return Reply::Escape;
        if (answer == "N") return Reply::No;
        if (answer != "Y") return Reply::Other;
        ctx_.screen.PrintAt(row, AnswerCol, AcceptedYesColours, "Y");
        return Reply::Yes;
    }

    Stage Start() {
        s_.input.HelpPage = 1;
        ctx_.screen.PrintAt(QuitRow, QuitCol, QuitColours, QuitText);
        s_.input.CurrentFg = FieldColours.fg;
        s_.input.CurrentBg = FieldColours.bg;
        PaintDialogBands(ctx_, BandTop, BandBottom, BandScroll);
        const std::string printing = std::string(" Printing ") +
                                     std::string(ctx_.tables.SizeName(s_.menu.LabelSize)) +
                                     " with" + std::string(ctx_.tables.TypeItem(s_.menu.LabelType));
        ctx_.screen.PrintAt(PrintingRow, PrintingCol, DialogColours, printing);
        ctx_.screen.PrintAt(HeadingRow, HeadingCol, HeadingColours, HeadingText);
        ctx_.screen.PrintAt(DiskNameRow, PromptCol, DialogColours, DiskNameText());
        ctx_.screen.PrintAt(TitleRow, PromptCol, DialogColours, NewTitlePrompt);
        return Stage::Title;
    }

    Stage Title() {
        PromptBeep(ctx_);
        EnterFieldAt(ctx_, TitleRow, TitleFieldCol);
        if (const auto next =
                machine_.Divert(EditLine(ctx_, s_.label.LabelTitle, TitleField), Stage::Title))
            return *next;
        PromptBeep(ctx_);
        s_.label.LabelTitle = PaddedTo(s_.label.LabelTitle, TitleWidth);
        ClearPrompt(TitleRow);
        ctx_.screen.PrintAt(TitleRow, PromptCol, DialogColours, TitleAcceptedText);
        ctx_.screen.PrintAt(TitleRow, TitleFieldCol, AcceptedColours, s_.label.LabelTitle);
        ctx_.screen.PrintAt(TitleQuestionRow, PromptCol, DialogColours, TitleQuestion);
        PromptBeep(ctx_);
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
                return Stage::Start;
            case Reply::Other:
                return Stage::TitleConfirm;
            case Reply::Yes:
                break;
        }
        s_.input.HelpPage = 2;
        return Stage::Library;
    }

    Stage Library() {
        ctx_.screen.PrintAt(LibraryRow, PromptCol, DialogColours, LibraryQuestion);
        PromptBeep(ctx_);
        switch (Confirm(LibraryRow, DialogColours)) {
            case Reply::Back:
                s_.input.HelpPage = 1;
                return Stage::TitleConfirm;
            case Reply::Escape:
                return Leave(EntryResult::Escape);
            case Reply::No:
                s_.label.LibraryCode = std::string(CodeWidth, ' ');
                return Leave(EntryResult::Forward);
            case Reply::Other:
                return Stage::Library;
            case Reply::Yes:
                break;
        }
        return Stage::Code;
    }

    Stage Code() {
        PromptBeep(ctx_);
        ctx_.screen.PrintAt(CodeRow, PromptCol, DialogColours, CodePrompt);
        EnterFieldAt(ctx_, CodeRow, AnswerCol);
        if (const auto next =
                machine_.Divert(EditLine(ctx_, s_.label.LibraryCode, CodeField), Stage::Library))
            return *next;
        FlushKeys(ctx_);
        s_.label.LibraryCode = PaddedTo(s_.label.LibraryCode, CodeWidth);
        ctx_.screen.PrintAt(CodeRow, AnswerCol, AcceptedColours, s_.label.LibraryCode);
        ctx_.screen.PrintAt(CodeQuestionRow, PromptCol, DialogColours, CodeQuestion);
        PromptBeep(ctx_);
        return Stage::CodeConfirm;
    }

    Stage CodeConfirm() {
        switch (Confirm(CodeQuestionRow, DialogColours)) {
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
        PromptBeep(ctx_);
        Pause(ctx_, ConfirmedPause);
        return Leave(EntryResult::Forward);
    }

    std::string DiskNameText() const {
        std::string text = "The name of the disk in Drive ";
        if (ctx_.catalogue.Drive != 0) text.push_back(ctx_.catalogue.Drive);
        return text + ": is " + s_.label.VolumeLabel;
    }

    void ClearPrompt(int row) {
        ctx_.screen.PrintAt(row, ClearFromCol, DialogColours, std::string(ClearWidth, ' '));
    }

    Context& ctx_;
    ProgramState& s_;
    StageMachine<Stage> machine_;
};

}  // namespace

EntryResult TitleDialog(Context& ctx) {
    return Dialog(ctx).Run();
}

}  // namespace tabry
