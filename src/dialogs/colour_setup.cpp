#include "dialogs/colour_setup.h"

#include <cstdint>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "dialogs/ask_yes_no.h"
#include "dialogs/dialog_text.h"
#include "escp/printer_model.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "foundation/timing.h"
#include "screen/cursor_menu.h"
#include "screen/curtain.h"

namespace tabry {

namespace {

constexpr Colours TextColours{1, 7};
constexpr Colours MonoTextColours{0, 7};
constexpr Colours AnswerColours{4, 7};
constexpr Colours ConfirmTextColours{0, 7};
constexpr Colours ConfirmColours{8, 7};
constexpr Colours PickerColours{8, 7};

constexpr int QuestionCol = 16;

constexpr int GraphicsRow = 6;
constexpr int GraphicsAnswerCol = 60;
constexpr std::string_view GraphicsQuestion = "Does your printer do the extended graphics?";

constexpr int ConfirmRow = 16;
constexpr int ConfirmAnswerCol = 56;
constexpr std::string_view ConfirmQuestion = "Are the colors shown what you want?";

constexpr int EchoCol = 50;

// The rule characters for a printer with and without the box-drawing set.
constexpr char BoxHorizontal = '\xC4';
constexpr char BoxVertical = '\xB3';
constexpr char PlainHorizontal = '-';
constexpr char PlainVertical = '|';

struct Tone {
    double hz;
    double ticks;
};
constexpr Tone RulesSetTone{55, 2};
constexpr Tone AskAgainTone{255, 1};
// A printer without colours (FX) is asked no colour: the answer stays on screen this long
// before going back.
constexpr double NoColourGoBackSeconds = 1;

struct ColourQuestion {
    int row;  // the picker stands one row higher
    std::string_view text;
    std::uint8_t PrintColours::*colour;
    bool beep;
};
constexpr ColourQuestion ColourQuestions[] = {
    {8, "What color print for the logo?", &PrintColours::Logo, false},
    {10, "What color print for the title?", &PrintColours::Title, true},
    {12, "What color print for the rest?", &PrintColours::Rest, true},
};

// The picker: the arrow "<=" in front of the first item, the menu two columns to its right,
// and the strip that is wiped when it closes.
constexpr int ArrowCol = 58;
constexpr int MenuCol = 60;
constexpr int ColourMenuWidth = 9;
constexpr int WipeTop = 7;
constexpr int WipeBottom = 19;
constexpr int WipeWidth = 14;

void SelectTextColour(Context& ctx) {
    const Colours c = ctx.Monochrome() ? MonoTextColours : TextColours;
    ctx.screen.SelectColours(c.fg, c.bg);
}

void SetFieldColours(Context& ctx, Colours colours) {
    ctx.state.input.CurrentFg = colours.fg;
    ctx.state.input.CurrentBg = colours.bg;
}

void RollPanelDown(Context& ctx) {
    SelectTextColour(ctx);
    CurtainDown(ctx, CurtainCursor::Untouched);
}

// One yes/no answer in the field colours; the answer cell keeps showing it in them.
EntryResult AskAt(Context& ctx, int row, int col, Colours colours, std::string& answer) {
    SetFieldColours(ctx, colours);
    PromptBeep(ctx);
    EnterFieldAt(ctx, row, col);
    const EntryResult result = AskYesNo(ctx, answer);
    ctx.screen.PrintAt(row, col, colours, answer);
    return result;
}

void SetRules(ProgramState& s, bool boxDrawing) {
    s.settings.HorizontalRule = boxDrawing ? BoxHorizontal : PlainHorizontal;
    s.settings.VerticalRule = boxDrawing ? BoxVertical : PlainVertical;
}

std::vector<std::string_view> ColourItems(const Context& ctx) {
    std::vector<std::string_view> items;
    for (const ColourName& name : ctx.tables.ColourNames) items.push_back(name.item);
    return items;
}

void WipePicker(Context& ctx) {
    SelectTextColour(ctx);
    const std::string blank(WipeWidth, ' ');
    for (int row = WipeTop; row <= WipeBottom; ++row) {
        ctx.screen.Locate(row, ArrowCol);
        ctx.screen.Print(blank);
    }
}

// Asks one colour. A picker left with Esc keeps the earlier colour and its echo.
void AskColour(Context& ctx, const ColourQuestion& q) {
    SelectTextColour(ctx);
    if (q.beep) PromptBeep(ctx);
    ctx.screen.Locate(q.row, QuestionCol);
    ctx.screen.Print(q.text);
    const ColourChoice choice = PickColour(ctx, q.row - 1);
    if (choice.index == 0) return;
    ctx.state.settings.PrintColours.*q.colour = ctx.tables.Colour(choice.index).colourByte;
    ctx.screen.PrintAt(q.row, EchoCol, AnswerColours, choice.echo);
}

}  // namespace

ColourChoice PickColour(Context& ctx, int r) {
    // The menu takes its colours from the field colours; the arrow is drawn in the colours
    // already selected, those of the question it points at.
    SetFieldColours(ctx, PickerColours);
    std::string arrow = "<";
    arrow += cp437::DoubleHorizontal;
    ctx.screen.PrintAt(r + 1, ArrowCol, arrow);
    EnterFieldAt(ctx, r, MenuCol);
    const int index = CursorMenu(ctx, ColourItems(ctx), ColourMenuWidth);
    WipePicker(ctx);
    if (index == 0) return {};
    return {index, ctx.tables.Colour(index).echo};
}

void RunSpecialSetups(Context& ctx) {
    ProgramState& s = ctx.state;
    RollPanelDown(ctx);
    SelectTextColour(ctx);
    ctx.screen.Locate(GraphicsRow, QuestionCol);
    ctx.screen.Print(GraphicsQuestion);
    // The default is one of the two letters, so a Forward answer is always Y or N.
    std::string graphics = "N";
    if (AskAt(ctx, GraphicsRow, GraphicsAnswerCol, AnswerColours, graphics) != EntryResult::Forward)
        return;
    SetRules(s, graphics == "Y");
    SoundEffect(ctx, RulesSetTone.hz, RulesSetTone.ticks);
    if (!FamilyOf(s.settings.PrinterModel).colour) {
        Pause(ctx, NoColourGoBackSeconds);
        return;
    }
    for (;;) {
        for (const ColourQuestion& q : ColourQuestions) AskColour(ctx, q);
        ctx.screen.PrintAt(ConfirmRow, QuestionCol, ConfirmTextColours, ConfirmQuestion);
        std::string confirmed = "Y";
        const EntryResult result =
            AskAt(ctx, ConfirmRow, ConfirmAnswerCol, ConfirmColours, confirmed);
        if (result != EntryResult::Forward || confirmed == "Y") return;
        SoundEffect(ctx, AskAgainTone.hz, AskAgainTone.ticks);
    }
}

}  // namespace tabry
