#include "dialogs/printer_report.h"

#include <array>
#include <string>
#include <string_view>

#include "foundation/context.h"
#include "foundation/timing.h"
#include "printing/label_blocks.h"
#include "printing/printer_job.h"

namespace tabry {

namespace {

constexpr int NoticeRow = 25;
constexpr Colours NoticeColours{14, 4};  // yellow on red
constexpr double NoticePause = 2;

std::string NoticeText(JobKind kind, int labelsCompleted) {
    switch (kind) {
        case JobKind::Labels:
            if (labelsCompleted > 0)
                return " Printer not ready: printing stopped after label " +
                       std::to_string(labelsCompleted) + " ";
            return " Printer not ready: the labels were not printed ";
        case JobKind::Closing:
            return " Printer not ready: the print did not finish ";
        case JobKind::SetUp:
            break;
    }
    return " Printer not ready: it did not take its set-up ";
}

// Shows the notice centred on its row, waits, and puts the row back.
void ShowNotice(Context& ctx, std::string_view text) {
    Screen& screen = ctx.screen;
    std::array<Cell, Screen::Cols> row;
    for (int col = 1; col <= Screen::Cols; ++col) row[col - 1] = screen.At(NoticeRow, col);
    const Colours before{screen.Fg(), screen.Bg()};
    const int beforeRow = screen.CursorRow();
    const int beforeCol = screen.CursorCol();
    const int col = 1 + (Screen::Cols - static_cast<int>(text.size())) / 2;
    screen.PrintAt(NoticeRow, col, NoticeColours, text);
    Pause(ctx, NoticePause);
    for (int c = 1; c <= Screen::Cols; ++c) screen.At(NoticeRow, c) = row[c - 1];
    screen.SelectColours(before);
    screen.Locate(beforeRow, beforeCol);
    ctx.Present();
}

}  // namespace

void SendAsJob(Context& ctx, JobKind kind, const std::function<void()>& send, Patience patience) {
    // A printer already known to have failed is not told of again.
    const bool toldBefore = patience == Patience::NotAfterFailure && ctx.printerJob.lastFailed;
    bool lost = false;
    int labels = 0;
    {
        PrinterJob job(ctx, patience);
        send();
        lost = job.Lost();
        labels = job.LabelsCompleted();
    }
    if (lost && !toldBefore) ShowNotice(ctx, NoticeText(kind, labels));
}

void SendAsLead(Context& ctx, const std::function<void()>& send) {
    bool lost = false;
    {
        PrinterJob job(ctx);
        send();
        lost = job.Lost();
    }
    if (lost) ctx.printerJob.nextStartsOff = true;
}

std::string FilesLeftOffText(int files) {
    return std::to_string(files) + (files == 1 ? " file" : " files") +
           " did not fit on the continuation labels";
}

void ReportFilesLeftOff(Context& ctx) {
    const int files = FilesLeftOff(ctx);
    if (files > 0) ShowNotice(ctx, " " + FilesLeftOffText(files) + " ");
}

}  // namespace tabry
