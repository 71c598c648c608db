/*
 * Words the notices about a failed print job or files left off, and lays a notice over one screen
 * row for a while before putting the row back.
 */
#include "dialogs/printer_report.h"

#include <array>

#include "foundation/timing.h"
#include "foundation/ui.h"
#include "screen/theme.h"

namespace tabry {

namespace {

constexpr int NoticeRow = 25;
constexpr double NoticePause = 2;

}  // namespace

std::string PrinterNoticeText(JobKind kind, int labelsCompleted) {
    switch (kind) {
        case JobKind::Labels:
            if (labelsCompleted > 0)
                return " Printer not ready: printing stopped after label " +
                       std::to_string(labelsCompleted) + " ";
            return " Printer not ready: the labels were not printed ";
        case JobKind::Closing:
            return " Printer not ready: the print did not finish ";
        // SetUp takes the text after the switch, which also serves as the return for a value
        // outside the enum.
        case JobKind::SetUp:
            break;
    }
    return " Printer not ready: it did not take its set-up ";
}

void ShowPrinterNotice(Ui& ui, std::string_view text) {
    Screen& screen = ui.screen;
    // The row's cells are copied before the notice overwrites them.
    std::array<Cell, Screen::Cols> row;
    for (int col = 1; col <= Screen::Cols; ++col) row[col - 1] = screen.At(NoticeRow, col);
    const Colours before{screen.Fg(), screen.Bg()};
    const int beforeRow = screen.CursorRow();
    const int beforeCol = screen.CursorCol();
    // Columns count from 1, and an odd spare cell falls to the right: 41 spare cells give 20
    // before the text and 21 after it.
    const int col = 1 + (Screen::Cols - static_cast<int>(text.size())) / 2;
    screen.PrintAt(NoticeRow, col, theme::Alert, text);
    Pause(ui, NoticePause);
    for (int c = 1; c <= Screen::Cols; ++c) screen.At(NoticeRow, c) = row[c - 1];
    screen.SelectColours(before);
    screen.Locate(beforeRow, beforeCol);
    ui.Present();
}

std::string FilesLeftOffText(int files) {
    return std::to_string(files) + (files == 1 ? " file" : " files") +
           " did not fit on the continuation labels";
}

}  // namespace tabry
