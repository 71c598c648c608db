#include "app/closing.h"

#include <optional>
#include <string>
#include <string_view>

#include "dialogs/ask_yes_no.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "foundation/timing.h"
#include "screen/placed_text.h"
#include "screen/theme.h"

namespace tabry {

namespace {

// A question: its text and its answer cell.
struct Question {
    PlacedText text;
    int answerCol;
};
constexpr Question MoreLabelsQuestion{
    {16, 17, "Would you like to print more Labels for this disk ? "}, 69};
constexpr Question DifferentDiskQuestion{
    {18, 17, "Would you like to print Labels for a different disk ?"}, 71};

// What the scan wrote on row 2 goes before the next disk's menu.
constexpr int HeaderRow = 2;
constexpr int HeaderCol = 41;
// Blanks columns 41 to 70.
constexpr std::size_t HeaderWidth = 30;

constexpr double ExitToneHz = 55;
constexpr double ExitToneTicks = 2;

void SelectCurrentColours(Context& ctx) {
    ctx.screen.SelectColours(ctx.ui.KeptColours());
}

// Asks at the question's answer cell with "N" as the answer given, in the colours the print
// steps left kept, then shows the answer.
EntryResult Ask(Context& ctx, const Question& question, std::string& answer) {
    PromptBeep(ctx.ui);
    answer = "N";
    const int row = question.text.row;
    const EntryResult result =
        AskYesNo(ctx.ui, {row, question.answerCol, 1, ctx.ui.KeptColours()}, answer);
    ctx.screen.PrintAt(row, question.answerCol, theme::PanelAnswer, answer);
    SelectCurrentColours(ctx);
    return result;
}

ClosingOutcome Escaped(Context& ctx) {
    ctx.functionKeys.Disarm(FunctionKey::F1);
    ctx.ui.helpPage = HelpPage::Title;
    return ClosingOutcome::Escape;
}

ClosingOutcome ToDifferentDisk(Context& ctx) {
    ctx.screen.PrintAt(HeaderRow, HeaderCol, theme::Field, std::string(HeaderWidth, ' '));
    ctx.functionKeys.Disarm(FunctionKey::F1);
    return ClosingOutcome::DifferentDisk;
}

ClosingOutcome ToExit(Context& ctx) {
    SoundEffect(ctx.ui, ExitToneHz, ExitToneTicks);
    FlushKeys(ctx.ui);
    return ClosingOutcome::Exit;
}

// The second question, asked until it gets Y or N; nothing when the user goes back to the
// first.
std::optional<ClosingOutcome> AskDifferentDisk(Context& ctx) {
    // An answer other than a capital Y or N falls through both tests and the question is put
    // again.
    for (;;) {
        std::string answer;
        switch (Ask(ctx, DifferentDiskQuestion, answer)) {
            case EntryResult::Back:
                return std::nullopt;
            case EntryResult::Escape:
                return Escaped(ctx);
            case EntryResult::Forward:
                break;
        }
        if (answer == "Y") return ToDifferentDisk(ctx);
        if (answer == "N") return ToExit(ctx);
    }
}

}  // namespace

ClosingOutcome ClosingQuestions(Context& ctx) {
    Screen& screen = ctx.screen;
    Show(screen, MoreLabelsQuestion.text);
    for (;;) {
        std::string answer;
        switch (Ask(ctx, MoreLabelsQuestion, answer)) {
            case EntryResult::Back:
                continue;
            case EntryResult::Escape:
                return Escaped(ctx);
            case EntryResult::Forward:
                break;
        }
        if (answer == "Y") {
            ctx.state.print.labelsPrinted = 0;
            return ClosingOutcome::MoreLabels;
        }
        if (answer != "N") continue;
        FlushKeys(ctx.ui);
        SelectCurrentColours(ctx);
        Show(screen, DifferentDiskQuestion.text);
        if (const auto outcome = AskDifferentDisk(ctx)) return *outcome;
    }
}

}  // namespace tabry
