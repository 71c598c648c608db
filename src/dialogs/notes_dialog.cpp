#include "dialogs/notes_dialog.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "dialogs/edit_line.h"
#include "foundation/keyboard.h"
#include "foundation/timing.h"
#include "foundation/ui.h"
#include "screen/theme.h"
#include "screen/window.h"

namespace tabry {

namespace {

constexpr Colours HeadingColours{7, 5};  // white on magenta
constexpr Colours BoxColours = theme::Sheet;

// The window cleared behind the dialog: rows 5 to 19 scrolled up by 14, so row 5 takes what
// row 19 held and the rest is blank black on cyan.
constexpr int WindowTop = 5;
constexpr int WindowLeft = 9;
constexpr int WindowBottom = 19;
constexpr int WindowRight = 74;
constexpr int WindowScroll = 14;
constexpr int WindowAttr = 0x30;

constexpr int HeadingRow = 4;
constexpr int HeadingCol = 22;
constexpr std::string_view HeadingText = "  What NOTES do you want on the Label?  ";

constexpr int HeaderRow = 6;
constexpr int DriveCol = 22;
constexpr int TitleCol = 33;
constexpr int CodeCol = 54;

constexpr int BoxTop = 8;
// A note field is this much narrower than the label line.
constexpr int FieldMargin = 4;
// The frame's two edges around the fields, across and down.
constexpr int FrameCells = 2;
// The centring term: the box is centred on a line of this many columns.
constexpr int CentringSpan = 84;
// The 4.0 x 1.5 label's box sits one column right of its centred place.
constexpr LabelSize ShiftedSize = LabelSize::In40x15;

constexpr double LineToneHz = 55;
constexpr double LineToneTicks = 0.5;

// Half of n, rounded to the nearest whole number with halves going to the even one.
int HalfRoundedEven(int n) {
    const int half = n / 2;
    if (n % 2 == 0) return half;
    return half % 2 == 0 ? half : half + 1;
}

void ShowHeader(Screen& screen, const NotesFacts& facts) {
    std::string drive = " Drive ";
    if (facts.drive != 0) drive.push_back(facts.drive);
    screen.PrintAt(HeaderRow, DriveCol, theme::Field, drive + ": ");
    screen.PrintAt(HeaderRow, TitleCol, theme::Field, " " + std::string(facts.title) + " ");
    screen.PrintAt(HeaderRow, CodeCol, theme::Field, " " + std::string(facts.libraryCode) + " ");
}

// A note line as it rests in its field, in black on white. A line too long for the field (the
// notes file cuts them, so none should be) shows only what fits, keeping the frame whole.
void ShowLine(Screen& screen, int row, int col, const std::string& line, int width) {
    screen.PrintAt(row, col, BoxColours,
                   std::string_view(line).substr(0, static_cast<std::size_t>(width)));
}

// Left column of the box's frame.
int BoxLeft(LabelSize labelSize, int labelWidth) {
    return HalfRoundedEven(CentringSpan - labelWidth) + (labelSize == ShiftedSize ? 1 : 0);
}

// The note fields: line k is edited at row BoxTop + k from column `col`, `width` cells.
struct NoteFields {
    int count;
    int col;
    int width;
};

// The frame and its blank inside in black on white, and the lines shown in it.
void ShowBox(Ui& ui, int left, const NoteFields& fields, const NoteLines& lines) {
    Screen& screen = ui.screen;
    screen.SelectColours(BoxColours);
    DrawBox(ui, Rect::Sized(BoxTop, left, fields.width + FrameCells, fields.count + FrameCells));
    const std::string blank(static_cast<std::size_t>(fields.width), ' ');
    for (int k = 1; k <= fields.count; ++k)
        screen.PrintAt(BoxTop + k, fields.col, BoxColours, blank);
    for (int k = 1; k <= fields.count; ++k)
        ShowLine(screen, BoxTop + k, fields.col, lines[k], fields.width);
}

// Edits the lines in turn until the user goes past the last one or presses Esc; gives the
// result of the last edit.
EntryResult EditNotes(Ui& ui, const NoteFields& fields, NoteLines& lines) {
    EntryResult result = EntryResult::Forward;
    for (int k = 1; k <= fields.count;) {
        const int row = BoxTop + k;
        result = EditLine(ui, {row, fields.col, fields.width, theme::Field}, lines[k]);
        ShowLine(ui.screen, row, fields.col, lines[k], fields.width);
        switch (result) {
            case EntryResult::Back:
                k = std::max(k - 1, 1);
                break;
            case EntryResult::Escape:
                k = fields.count + 1;
                break;
            case EntryResult::Forward:
                ++k;
                break;
        }
        SoundEffect(ui, LineToneHz, LineToneTicks);
    }
    return result;
}

}  // namespace

EntryResult NotesDialog(Ui& ui, const NotesFacts& facts, NoteLines& lines) {
    Screen& screen = ui.screen;
    ui.helpPage = HelpPage::Notes;
    ScrollWindow(screen, {WindowTop, WindowLeft, WindowBottom, WindowRight}, WindowScroll,
                 WindowAttr);
    ShowHeader(screen, facts);
    const int count = std::clamp(facts.lineCount, 0, NoteLineTotal);
    if (count == 0) {
        screen.SelectColours(theme::Panel);
        return EntryResult::Forward;
    }
    screen.PrintAt(HeadingRow, HeadingCol, HeadingColours, HeadingText);
    const int left = BoxLeft(facts.labelSize, facts.labelWidth);
    const NoteFields fields{count, left + 1, facts.labelWidth - FieldMargin};
    ShowBox(ui, left, fields, lines);
    const EntryResult result = EditNotes(ui, fields, lines);
    screen.SelectColours(theme::Panel);
    screen.ShowCursor(false);
    FlushKeys(ui);
    return result;
}

}  // namespace tabry
