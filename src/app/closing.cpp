/*
 * Asks one or two yes/no questions after a print run and returns the caller's next step as a
 * ClosingOutcome. Ask handles a single question, while the loops around it decide whether to
 * repeat, go back or leave. A Y to the first question ends the dialogue at once; an N leads to the
 * second, and going back from there returns to the first. The small helpers that build an outcome
 * also leave the screen, the help key and the keyboard as that way out needs them.
 */
#include "app/closing.h"

#include <optional>
#include <string>
#include <string_view>

#include "dialogs/ask_yes_no.h"
#include "dialogs/dialog_text.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "foundation/timing.h"

namespace tabry {

namespace {

constexpr Colours AnswerColours{4, 3};
constexpr Colours HeaderColours{7, 1};
constexpr int HelpKey = 1;

// A question: its text from QuestionCol and its answer cell.
struct Question {
    // The first text has 52 characters and fills columns 17 to 68, so its answer cell is 69. The
    // second has 53, ends at column 69 and carries no trailing space, so its cell is 71. Changing
    // a text means working out answerCol again.
    int row;
    int answerCol;
    std::string_view text;
};
constexpr int QuestionCol = 17;
constexpr Question MoreLabelsQuestion{16, 69,
                                      "Would you like to print more Labels for this disk ? "};
constexpr Question DifferentDiskQuestion{18, 71,
                                         "Would you like to print Labels for a different disk ?"};

// What the scan wrote on row 2 goes before the next disk's menu.
constexpr int HeaderRow = 2;
constexpr int HeaderCol = 41;
// Blanks columns 41 to 70.
constexpr std::size_t HeaderWidth = 30;

constexpr double ExitToneHz = 55;
constexpr double ExitToneTicks = 2;

void SelectCurrentColours(Context& ctx) {
    ctx.screen.SelectColours(ctx.state.input.CurrentFg, ctx.state.input.CurrentBg);
}

// Asks at the question's answer cell with "N" as the answer given, then shows the answer.
EntryResult Ask(Context& ctx, const Question& question, std::string& answer) {
    PromptBeep(ctx);
    answer = "N";
    EnterFieldAt(ctx, question.row, question.answerCol);
    const EntryResult result = AskYesNo(ctx, answer);
    ctx.screen.PrintAt(question.row, question.answerCol, AnswerColours, answer);
    SelectCurrentColours(ctx);
    return result;
}

ClosingOutcome Escaped(Context& ctx) {
    ctx.functionKeys.Disarm(HelpKey);
    ctx.state.input.HelpPage = 1;
    return ClosingOutcome::Escape;
}

// Disarms the help key as Escaped does, but leaves HelpPage as it stands.
ClosingOutcome ToDifferentDisk(Context& ctx) {
    ctx.screen.PrintAt(HeaderRow, HeaderCol, HeaderColours, std::string(HeaderWidth, ' '));
    ctx.functionKeys.Disarm(HelpKey);
    return ClosingOutcome::DifferentDisk;
}

ClosingOutcome ToExit(Context& ctx) {
    SoundEffect(ctx, ExitToneHz, ExitToneTicks);
    FlushKeys(ctx);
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
    screen.Locate(MoreLabelsQuestion.row, QuestionCol);
    screen.Print(MoreLabelsQuestion.text);
    for (;;) {
        std::string answer;
        switch (Ask(ctx, MoreLabelsQuestion, answer)) {
            // Nothing comes before this question, so going back asks it again; the continue acts
            // on the loop, not on the switch.
            case EntryResult::Back:
                continue;
            case EntryResult::Escape:
                return Escaped(ctx);
            case EntryResult::Forward:
                break;
        }
        if (answer == "Y") {
            // The next run for the same disk counts its labels from 0.
            ctx.state.print.LabelsPrinted = 0;
            return ClosingOutcome::MoreLabels;
        }
        if (answer != "N") continue;
        // Flushed first, so that keys still waiting from the first question do not answer the
        // second.
        FlushKeys(ctx);
        SelectCurrentColours(ctx);
        screen.Locate(DifferentDiskQuestion.row, QuestionCol);
        screen.Print(DifferentDiskQuestion.text);
        // An empty outcome means the user went back: the loop asks the first question again
        // without reprinting its text, which was written once before the loop.
        if (const auto outcome = AskDifferentDisk(ctx)) return *outcome;
    }
}

}  // namespace tabry
