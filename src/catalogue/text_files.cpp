#include "catalogue/text_files.h"

#include <utility>

#include "foundation/timing.h"
#include "label/text_files.h"

namespace tabry {

namespace {

constexpr std::string_view MissingLogoNotice = " The logo file WIDELOGO.TXT is missing ";
constexpr int NoticeRow = 12;
constexpr int NoticeCol = 20;
constexpr int NoticeFg = 31;  // blinking bright white
constexpr int NoticeBg = 4;   // on red
constexpr double NoticeSeconds = 3;

}  // namespace

bool LoadLogoFile(Ui& ui, DiskServices& disk, SystemInfo& system, LogoLines& logoLines) {
    if (auto logo = ReadLogo(disk, system)) {
        logoLines = std::move(*logo);
        return true;
    }
    ui.screen.Locate(NoticeRow, NoticeCol);
    ui.screen.SelectColours(NoticeFg, NoticeBg);
    ui.screen.Print(MissingLogoNotice);
    Pause(ui, NoticeSeconds);
    return false;
}

void ReadNotesFile(DiskServices& disk, NoteLines& notes, int labelWidth) {
    ReadNotes(disk, notes);
    CutNotesToLabel(notes, labelWidth);
}

}  // namespace tabry
