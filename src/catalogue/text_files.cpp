#include "catalogue/text_files.h"

#include <algorithm>

#include "catalogue/disk_directory.h"
#include "catalogue/text_encoding.h"
#include "catalogue/text_items.h"
#include "foundation/context.h"
#include "foundation/timing.h"

namespace tabry {

namespace {

constexpr std::string_view LogoFileName = "WIDELOGO.TXT";
constexpr std::string_view NotesFileName = "THIS525.TXT";
constexpr std::string_view MissingLogoNotice = " The logo file WIDELOGO.TXT is missing ";
constexpr std::string_view MissingLogoReason =
    "the logo file WIDELOGO.TXT is missing, neither in the start directory nor installed with "
    "the program: copy examples/WIDELOGO.TXT of the sources here, or install tabry";
constexpr int NoticeRow = 12;
constexpr int NoticeCol = 20;
constexpr int NoticeFg = 31;  // blinking bright white
constexpr int NoticeBg = 4;   // on red
constexpr double NoticeSeconds = 3;
constexpr int MissingLogoStatus = 1;
constexpr int NoteMargin = 4;  // a note line is this much narrower than the label line

}  // namespace

// The logo file of the start directory; without one, the copy installed with the program.
// Only when neither exists does the notice show, and the program ends.
void LoadLogoFile(Context& ctx) {
    std::unique_ptr<TextFile> file;
    if (FileExists(ctx, LogoFileName)) {
        file = ctx.platform.disk.OpenTextFile(LogoFileName);
    } else {
        file = ctx.platform.system.OpenInstalledFile(LogoFileName);
        if (!file) {
            ctx.screen.Locate(NoticeRow, NoticeCol);
            ctx.screen.SelectColours(NoticeFg, NoticeBg);
            ctx.screen.Print(MissingLogoNotice);
            Pause(ctx, NoticeSeconds);
            throw Unwind{Unwind::Reason::End, MissingLogoStatus, std::string(MissingLogoReason)};
        }
    }
    if (!file) return;
    TextInMemory text(ReadCp437Text(*file));
    TextItemReader reader(text);
    for (int n = 1; n <= LogoLineTotal; ++n) {
        auto item = ReadTextItem(reader);
        if (!item) break;
        ctx.logoLines[n] = std::move(*item);
    }
}

void ReadNotesFile(Context& ctx) {
    const auto file = ctx.platform.disk.OpenTextFile(NotesFileName);
    if (!file) return;
    TextInMemory text(ReadCp437Text(*file));
    TextItemReader reader(text);
    const auto width =
        static_cast<std::size_t>(std::max(0, ctx.state.menu.LabelWidth - NoteMargin));
    for (int n = 1; n <= NoteLineTotal; ++n) {
        std::string& line = ctx.catalogue.NoteLines[n];
        if (auto item = ReadTextItem(reader)) line = std::move(*item);
        if (line.size() > width) line.resize(width);
    }
}

}  // namespace tabry
