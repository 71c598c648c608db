#include "dialogs/colour_setup.h"

#include <cstdint>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "dialogs/ask_yes_no.h"
#include "escp/printer_model.h"
#include "foundation/keyboard.h"
#include "foundation/tables.h"
#include "foundation/timing.h"
#include "foundation/ui.h"
#include "screen/cursor_menu.h"
#include "screen/curtain.h"
#include "screen/theme.h"

namespace tabry {

namespace {

constexpr Colours ConfirmColours = theme::Menu;
constexpr Colours PickerColours = theme::Menu;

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
    {8, "What color print for the logo?", &PrintColours::logo, false},
    {10, "What color print for the title?", &PrintColours::title, true},
    {12, "What color print for the rest?", &PrintColours::rest, true},
};

// The picker: the arrow "<=" in front of the first item, the menu two columns to its right,
// and the strip that is wiped when it closes.
constexpr int ArrowCol = 58;
constexpr int MenuCol = 60;
constexpr int ColourMenuWidth = 9;
constexpr int WipeTop = 7;
constexpr int WipeBottom = 19;
constexpr int WipeWidth = 14;

void SelectTextColour(Ui& ui) {
    ui.screen.SelectColours(ui.Monochrome() ? theme::Sheet : theme::SheetText);
}

void RollPanelDown(Ui& ui) {
    SelectTextColour(ui);
    CurtainDown(ui, CurtainCursor::Untouched);
}

// One yes/no answer in the field colours; the answer cell keeps showing it in them.
EntryResult AskAt(Ui& ui, int row, int col, Colours colours, std::string& answer) {
    PromptBeep(ui);
    const EntryResult result = AskYesNo(ui, {row, col, 1, colours}, answer);
    ui.screen.PrintAt(row, col, colours, answer);
    return result;
}

void SetRules(Settings& settings, bool boxDrawing) {
    settings.horizontalRule = boxDrawing ? BoxHorizontal : PlainHorizontal;
    settings.verticalRule = boxDrawing ? BoxVertical : PlainVertical;
}

std::vector<std::string_view> ColourItems(const BuiltInTables& tables) {
    std::vector<std::string_view> items;
    for (const ColourName& name : tables.colourNames) items.push_back(name.item);
    return items;
}

void WipePicker(Ui& ui) {
    SelectTextColour(ui);
    const std::string blank(WipeWidth, ' ');
    for (int row = WipeTop; row <= WipeBottom; ++row) {
        ui.screen.Locate(row, ArrowCol);
        ui.screen.Print(blank);
    }
}

// Asks one colour. A picker left with Esc keeps the earlier colour and its echo.
void AskColour(Ui& ui, const BuiltInTables& tables, Settings& settings, const ColourQuestion& q) {
    SelectTextColour(ui);
    if (q.beep) PromptBeep(ui);
    ui.screen.Locate(q.row, QuestionCol);
    ui.screen.Print(q.text);
    const ColourChoice choice = PickColour(ui, tables, q.row - 1);
    if (choice.index == 0) return;
    settings.printColours.*q.colour = tables.Colour(choice.index).colourByte;
    ui.screen.PrintAt(q.row, EchoCol, theme::SheetAccent, choice.echo);
}

}  // namespace

ColourChoice PickColour(Ui& ui, const BuiltInTables& tables, int r) {
    // The arrow is drawn in the colours already selected, those of the question it points at.
    ui.KeepColours(PickerColours);
    std::string arrow = "<";
    arrow += cp437::DoubleHorizontal;
    ui.screen.PrintAt(r + 1, ArrowCol, arrow);
    ui.KeepPlace(r, MenuCol);
    const int index =
        CursorMenu(ui, {r, MenuCol, ColourMenuWidth, PickerColours}, ColourItems(tables));
    WipePicker(ui);
    if (index == 0) return {};
    return {index, tables.Colour(index).echo};
}

void RunSpecialSetups(Ui& ui, const BuiltInTables& tables, Settings& settings) {
    RollPanelDown(ui);
    SelectTextColour(ui);
    ui.screen.Locate(GraphicsRow, QuestionCol);
    ui.screen.Print(GraphicsQuestion);
    // The default is one of the two letters, so a Forward answer is always Y or N.
    std::string graphics = "N";
    if (AskAt(ui, GraphicsRow, GraphicsAnswerCol, theme::SheetAccent, graphics) !=
        EntryResult::Forward)
        return;
    SetRules(settings, graphics == "Y");
    SoundEffect(ui, RulesSetTone.hz, RulesSetTone.ticks);
    if (!FamilyOf(settings.printerModel).colour) {
        Pause(ui, NoColourGoBackSeconds);
        return;
    }
    for (;;) {
        for (const ColourQuestion& q : ColourQuestions) AskColour(ui, tables, settings, q);
        ui.screen.PrintAt(ConfirmRow, QuestionCol, theme::Sheet, ConfirmQuestion);
        std::string confirmed = "Y";
        const EntryResult result =
            AskAt(ui, ConfirmRow, ConfirmAnswerCol, ConfirmColours, confirmed);
        if (result != EntryResult::Forward || confirmed == "Y") return;
        SoundEffect(ui, AskAgainTone.hz, AskAgainTone.ticks);
    }
}

}  // namespace tabry
