/*
 * Loads the logo and the notes into the context through the label core's readers. A missing logo
 * is shown as a timed notice and reported as false, while notes are cut to the label width
 * straight after reading.
 */
#include "catalogue/text_files.h"

#include "foundation/context.h"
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

bool LoadLogoFile(Context& ctx) {
    if (auto logo = ReadLogo(ctx.platform.disk, ctx.platform.system)) {
        // Assigned only on success, so a failed read leaves the earlier logo lines as they were.
        ctx.logoLines = std::move(*logo);
        return true;
    }
    ctx.screen.Locate(NoticeRow, NoticeCol);
    ctx.screen.SelectColours(NoticeFg, NoticeBg);
    ctx.screen.Print(MissingLogoNotice);
    Pause(ctx, NoticeSeconds);
    return false;
}

void ReadNotesFile(Context& ctx) {
    ReadNotes(ctx.platform.disk, ctx.catalogue.NoteLines);
    CutNotesToLabel(ctx.catalogue.NoteLines, ctx.state.menu.LabelWidth);
}

}  // namespace tabry
