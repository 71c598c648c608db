#include "app/listing.h"

#include <cstdio>
#include <string_view>

#include "app/command_line.h"
#include "app/progress.h"
#include "app/read_source.h"
#include "catalogue/text_items.h"
#include "foundation/context.h"
#include "machine/headless.h"
#include "platform/volume.h"

namespace tabry {

namespace {

constexpr int AllListed = 0;
constexpr int SomeSkipped = 1;
// Note lines are items of at most MaxTextItem characters; a label would cut them this much
// shorter than its width.
constexpr int NoteMargin = 4;
constexpr int WholeNotesWidth = static_cast<int>(MaxTextItem) + NoteMargin;

void ToStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

void SettleForListing(Context& ctx) {
    LoadTables(ctx.tables);
    ProgramState& s = ctx.state;
    s.settings.SortFiles = false;
    s.menu.LabelSize = LabelSize::In35x15;
    s.menu.LabelWidth = WholeNotesWidth;
}

int RunListing(const CommandLine& line) {
    HeadlessPlatform machine(std::make_unique<NoPrinterPort>());
    Context ctx(machine.Get());
    SettleForListing(ctx);
    // A listing is bound by no DOS limit: a directory source shows every entry.
    machine.Disk().SetHostEntryLimit(NoEntryLimit);
    Progress progress(stderr, static_cast<int>(line.sources.size()), false);
    DiskListing listing(&machine.Disk());
    int k = 0;
    for (const std::string& source : line.sources) {
        progress.Reading(++k, source);
        if (auto problem = ReadSource(ctx, machine.Disk(), source, &listing)) {
            listing.Clear();
            progress.Skipped(source, *problem);
            continue;
        }
        progress.Clear();
        const bool whole = listing.Write(ctx, source, ToStandardOutput);
        std::fflush(stdout);
        if (!whole) {
            progress.Skipped(source, "its files could not be kept whole for the listing");
            continue;
        }
        progress.Done(k, source, {}, 0);
    }
    progress.Summary();
    if (std::ferror(stdout)) {
        progress.Report("the listing could not be written to standard output");
        return SomeSkipped;
    }
    return progress.Skips() > 0 ? SomeSkipped : AllListed;
}

}  // namespace tabry
