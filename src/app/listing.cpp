/*
 * Reads the sources one after another through one reused disk, catalogue and listing, and writes
 * each as a JSON line. ReadSource fills the catalogue and is handed the listing to gather files;
 * Write then puts out the disk's fields followed by those files, and empties the listing for the
 * next source. Progress and skips go to standard error.
 */
#include "app/listing.h"

#include <cstdio>
#include <string_view>

#include "app/command_line.h"
#include "app/progress.h"
#include "app/read_source.h"
#include "codepage/terminal_text.h"
#include "disk/source_disk.h"
#include "foundation/disk_catalogue.h"
#include "label/read_volume.h"
#include "platform/volume.h"

namespace tabry {

namespace {

constexpr int AllListed = 0;
constexpr int SomeSkipped = 1;

void ToStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

ReadChoices ListingReadChoices() {
    return ReadChoices{std::nullopt};
}

int RunListing(const CommandLine& line) {
    SourceDisk disk;
    DiskCatalogue catalogue;
    // A listing is bound by no DOS limit: a directory source shows every entry.
    disk.SetHostEntryLimit(NoEntryLimit);
    Progress progress(stderr, static_cast<int>(line.sources.size()), false);
    DiskListing listing(&disk);
    // The survey runs at most once a disk, when the listing first needs it: at the first file, or
    // in Write when there were none.
    listing.WatchHealth([&disk, &line, &progress] {
        auto health = disk.Health({line.mapFile});
        if (health && !health->mapProblem.empty())
            progress.Report(TerminalSafe(health->mapProblem, LocaleIsUtf8()) + " (not taken)");
        return health;
    });
    int k = 0;
    for (const std::string& source : line.sources) {
        progress.Reading(++k, source);
        if (auto problem = ReadSource(disk, source, ListingReadChoices(), catalogue, &listing)) {
            // Files gathered before the failure would otherwise open the next source's array.
            listing.Clear();
            progress.Skipped(source, *problem);
            continue;
        }
        progress.Clear();
        const bool whole = listing.Write(catalogue, disk, source, ToStandardOutput);
        // Hands each line on before the next source is read.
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
