/*
 * Shows full-screen text over the running program and then puts a saved screen back. The F1 help
 * takes its own snapshot first and restores that one, while the information pages and the file
 * viewer replay a snapshot handed in by the caller. The fixed text sits in tables of placed lines,
 * printed in the colours selected just before. A key awaited with WaitUntilKeyWaiting stays queued
 * until FlushKeys drops it, whereas ReadKey takes it at once.
 */
#include "dialogs/help_screens.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "foundation/keyboard.h"
#include "foundation/timing.h"
#include "foundation/ui.h"
#include "screen/curtain.h"
#include "screen/kit.h"
#include "screen/main_window.h"
#include "screen/placed_text.h"
#include "screen/theme.h"
#include "screen/window.h"

namespace tabry {

namespace {

// Function keys act during the curtains, so the screens select their colours after one.
constexpr int CurtainAttr = 0x70;

constexpr int Red = 4;
constexpr std::string_view PressAKey = "   Press a key   ";
constexpr int PressAKeyRow = 23;
constexpr int PressAKeyCol = 31;

// Changes only the foreground, so the prompt stands on the background the caller selected; red
// stays selected afterwards.
void ShowPressAKey(Screen& screen) {
    screen.Foreground(Red);
    screen.PrintAt(PressAKeyRow, PressAKeyCol, PressAKey);
}

// ---- F1 help ----

using HelpPageLines = std::array<std::string_view, 6>;

// Each page has six lines because they share one array type. A seventh would not compile, and a
// missing one would show as an empty line.
constexpr HelpPageLines TitleHelp = {
    "The starting title is the Disk Volume Label from",
    "the disk being read. You are limited to eighteen",
    "characters. The label can be edited or accepted ",
    "as is. Enter or the cursor down will end entry.",
    "Alt-C will clear the entry & Alt-R restores it",
    "     Esc takes you back to label type menu",
};
constexpr HelpPageLines NotesHelp = {
    " If there is the file, THIS525.TXT, on the disk,",
    " the lines shown are from that file. This program",
    " will NOT alter that file, only the label print.",
    " Enter or the cursor down will end line entry.",
    " Alt-C will clear the line & Alt-R restores it",
    "      Esc takes you to Edit title entry",
};
constexpr HelpPageLines PrintingHelp = {
    "PLEASE make sure your printer is turned on and",
    "the labels are lined up properly in the printer.",
    "The Esc key will terminate printing between labels.",
    "Any delay will be because of your printer buffer.",
    "F8 forwards the labels in the printer one line.",
    "   (Only works with flashing prompt on)",
};
// Lines stand two rows apart: the first on row 6, the sixth on row 6 + 2 * 5 = 16, well above the
// key prompt on row 23.
constexpr int HelpFirstRow = 6;
constexpr int HelpRowStep = 2;
constexpr int HelpCol = 17;

// The library code step shares the notes page. With no page set, the title page is shown, so F1
// has something to show in that case too.
const HelpPageLines& HelpPageFor(HelpPage page) {
    switch (page) {
        case HelpPage::LibraryCode:
        case HelpPage::Notes:
            return NotesHelp;
        case HelpPage::Printing:
            return PrintingHelp;
        case HelpPage::None:
        case HelpPage::Title:
            break;
    }
    return TitleHelp;
}

// ---- Information screen ----

using Line = PlacedText;

// The compiler joins these neighbouring literals into one, so TABRY_VERSION has to be a string
// literal itself.
constexpr std::string_view PublisherLine =
    "Tabry " TABRY_VERSION " - published by the Tabry developers";
constexpr std::array<Line, 6> AboutLines = {{
    {4, 18, "This Program produces Labels for 5.25 in. Disks"},
    {7, 16, "It should work on most Epson FX / LQ  compatibles"},
    {8, 16, "and is set up for tractor feed 3.5 X 1, 3.5 X 1.5, "},
    {9, 16, "4 X 1.5 and 5 X 1.5 inch labels."},
    {17, 16, PublisherLine},
    {19, 16, "A text-mode program for the Linux terminal"},
}};

// Each entry carries its own row and column, so the order within the table does not matter. Rows
// 14 to 18 hold only the key names; KeyMeanings fills in the text beside them.
constexpr std::array<Line, 11> UsageLines = {{
    {6, 16, "After selecting the Drive of the disk to be labeled,"},
    {7, 16, "choose which style label you want. The logo file,"},
    {8, 16, "WIDELOGO.TXT, can be changed but should not be deleted."},
    {10, 16, "If you do not want to enter the disk notes each time"},
    {11, 16, "you run the program for a disk, add the file :"},
    {12, 16, "      THIS525.TXT (your notes) to that disk."},
    {18, 19, "Esc -"},
    {14, 19, "F1-                F5-"},
    {15, 19, "F2-                F6-"},
    {16, 19, "F3-                F7-"},
    {17, 19, "F4-                F9-"},
}};

// Kept apart from the key names because it is printed in another colour. The rows must match those
// in UsageLines; the Esc text starts at column 26, not 23, since "Esc -" already reaches column
// 23.
constexpr std::array<Line, 9> KeyMeanings = {{
    {14, 23, "Help & Info"},
    {14, 43, "Sound Prompts     On/Off"},
    {15, 23, "F-Key Status"},
    {15, 43, "Print Header Date On/Off"},
    {16, 23, "Monochrome"},
    {16, 43, "Sort Disk Files   On/Off"},
    {17, 23, "CGA / EGA"},
    {17, 43, "Restart Tabry"},
    {18, 26, "Review / Edit Previous Screen"},
}};

// Page 2 pushes rows 5 to 19 down by all but one row: the first line of page 1 on row 4 stays.
constexpr int Page2Top = 5;
constexpr int Page2Lines = 256 + 14;

template <std::size_t N>
void WriteLines(Screen& screen, const std::array<Line, N>& lines) {
    for (const Line& line : lines) Show(screen, line);
}

// The curtain screens' text: blue on white, black in monochrome.
Colours SheetTextColours(const Ui& ui) {
    return ui.Monochrome() ? theme::Sheet : theme::SheetText;
}

// ReadKey takes the key that ends this page. If it were left queued, page 2 would find it waiting
// and end at once.
void InformationPage1(Ui& ui) {
    CurtainDown(ui, CurtainCursor::Placed);
    ui.screen.SelectColours(SheetTextColours(ui));
    WriteLines(ui.screen, AboutLines);
    ShowPressAKey(ui.screen);
    ReadKey(ui);
}

// Relies on page 1 still being on the screen, since its row 4 stays as the first line of this
// page.
void InformationPage2(Ui& ui) {
    Screen& screen = ui.screen;
    ScrollWindow(screen, {Page2Top, PanelArea::Left, PanelArea::Bottom, PanelArea::Right},
                 Page2Lines, CurtainAttr);
    screen.SelectColours(theme::Sheet);
    WriteLines(screen, UsageLines);
    screen.Foreground(ui.Monochrome() ? 0 : Red);
    // Must follow UsageLines: the rows for F1 to F4 print spaces between their two key names,
    // which would wipe out the meanings in the left column.
    WriteLines(screen, KeyMeanings);
    WaitUntilKeyWaiting(ui);
}

// ---- File viewer ----

constexpr int ViewerLines = 23;
constexpr std::string_view ViewerHeader =
    "    Files shown on the Labels:                         L=logo N=notes F=files   ";
constexpr std::string_view PressAnyKey = "PRESS  any Key";

// How many of the lines fit on each kind of label, at the line they reach.
constexpr std::array<Line, 4> Markers = {{
    {4, 71, "<=L, N & F"},
    {8, 71, "<=L and F "},
    {9, 71, "<=N and F "},
    {14, 71, "<=F only  "},
}};
constexpr std::array<Line, 3> SmallLabelMarkers = {{
    {4, 70, " L and F "},
    {3, 69, "<=N and F "},
    {8, 69, "<=F only  "},
}};

// A file line as the viewer shows it: the widest labels drop the line's indent, the narrow
// ones get a space on either side. Never more than one screen row.
std::string ViewerText(const std::string& line, LabelSize labelSize) {
    std::string text;
    if (labelSize == LabelSize::In50x15) {
        // The start is capped at the line's length because substr throws when it begins past the
        // end. A two-character line therefore gives an empty text.
        text = line.substr(std::min<std::size_t>(3, line.size()));
    } else if (labelSize == LabelSize::In40x15) {
        text = line;
    } else {
        text = ' ' + line + ' ';
    }
    // The minimum makes this a cut only; resizing a short text to the full width would fill it
    // with null characters.
    text.resize(std::min<std::size_t>(text.size(), Screen::Cols));
    return text;
}

void ShowFileLines(Screen& screen, const FileLines& lines, LabelSize labelSize) {
    screen.SelectColours(theme::Sheet);
    for (int i = 1; i <= ViewerLines; ++i)
        screen.PrintAt(i + 1, 1, ViewerText(lines[i], labelSize));
    // Markers go on after the file lines, so a long line cannot cover them.
    screen.SelectColours(theme::Chosen);
    if (labelSize == LabelSize::In35x10) {
        WriteLines(screen, SmallLabelMarkers);
    } else {
        WriteLines(screen, Markers);
    }
}

}  // namespace

void HelpScreen(Ui& ui, Snapshot& helpSnapshot) {
    Screen& screen = ui.screen;
    // Saved before the curtain falls, as this is the picture that returns when the help closes.
    ScrnSave(screen, WholeScreen, helpSnapshot);
    CurtainDown(ui, CurtainCursor::PlacedAndShown);
    screen.SelectColours(SheetTextColours(ui));
    screen.ShowCursor(false);
    const HelpPageLines& page = HelpPageFor(ui.helpPage);
    for (std::size_t i = 0; i < page.size(); ++i)
        screen.PrintAt(HelpFirstRow + HelpRowStep * static_cast<int>(i), HelpCol, page[i]);
    ShowPressAKey(screen);
    WaitUntilKeyWaiting(ui);
    CurtainUp(ui);
    ScrnRest(screen, WholeScreen, helpSnapshot);
    // The key that ended the help, and any typed with it, go no further.
    FlushKeys(ui);
    screen.SelectColours(theme::Panel);
    // Restoring the picture is not enough for an interrupted entry: the cursor also has to go back
    // to the kept input cell and be made visible.
    screen.Locate(ui.Kept().inputRow, ui.Kept().inputCol);
    screen.ShowCursor(true);
}

// The pages must run in this order. The flush drops the key that ended page 2, which would
// otherwise answer the caller's next question.
void InformationScreen(Ui& ui, const Snapshot& baseSnapshot) {
    InformationPage1(ui);
    InformationPage2(ui);
    CurtainUp(ui);
    FlushKeys(ui);
    ui.screen.SelectColours(theme::Panel);
    ScrnRest(ui.screen, WholeScreen, baseSnapshot);
}

void FileViewer(Ui& ui, const FileLines& lines, LabelSize labelSize, const Snapshot& scanSnapshot) {
    Screen& screen = ui.screen;
    if (ui.Monochrome()) {
        screen.SelectColours(theme::Plain);
    } else {
        // File lines are not padded to the full row, so this clearing colour stays visible to the
        // right of short ones.
        screen.SelectColours(1, 3);
    }
    screen.Clear();
    ShowFileLines(screen, lines, labelSize);
    screen.SelectColours(theme::Field);
    screen.PrintAt(1, 1, ViewerHeader);
    screen.PrintAt(25, 34, PressAnyKey);
    // Takes the key itself, so one key press is not passed on to the next step.
    ReadKey(ui);

    screen.SelectColours(theme::Field);
    screen.Clear();
    DrawMainWindow(ui);
    screen.SelectColours(theme::Panel);
    ScrnRest(screen, WholeScreen, scanSnapshot);
}

}  // namespace tabry
