// verify: each source read again and held against what the catalogue stored of it.

#include <map>

#include "collection/commands.h"
#include "collection/read_disk.h"
#include "collection/shown_text.h"

namespace tabry::collection {

namespace {

// The 8.3 name is in the key, so a file whose long name alone differs shows as changed, not as
// gone and added.
std::string KeyOf(const FileRecord& f) {
    return f.directory + "\\" + f.name;
}

// What differs between a stored entry and the one read now.
std::string Difference(const FileRecord& was, const FileRecord& now) {
    std::string what;
    const auto add = [&what](std::string_view item) {
        what += what.empty() ? "" : ", ";
        what += item;
    };
    // These count as one item, so a file with a new size and new digests says "contents" once.
    if (was.size != now.size || was.digests != now.digests || was.readable != now.readable)
        add("contents");
    if (was.attributes != now.attributes) add("attributes");
    if (was.date != now.date || was.time != now.time) add("date");
    if (was.longName != now.longName) add("long name");
    return what;
}

// The lines of what changed, one per entry: changed, added or gone.
std::vector<std::string> Changes(const std::vector<FileRecord>& stored,
                                 const std::vector<FileRecord>& read) {
    // Points into `stored`, which outlives the map. A matched entry is erased below, so what is
    // left at the end is what the disk no longer has.
    std::map<std::string, const FileRecord*> before;
    for (const FileRecord& f : stored) before.emplace(KeyOf(f), &f);
    std::vector<std::string> lines;
    for (const FileRecord& f : read) {
        const auto it = before.find(KeyOf(f));
        if (it == before.end()) {
            lines.push_back("    added: " + ShownPath(f));
            continue;
        }
        const std::string what = Difference(*it->second, f);
        if (!what.empty()) lines.push_back("    changed (" + what + "): " + ShownPath(f));
        before.erase(it);
    }
    // Goes through `stored` rather than the map, so that the lines come in the stored order and
    // not sorted by key.
    for (const FileRecord& f : stored)
        if (before.contains(KeyOf(f))) lines.push_back("    gone: " + ShownPath(f));
    return lines;
}

void Say(const Streams& io, const std::string& text) {
    std::fprintf(io.out, "%s\n", text.c_str());
}

}  // namespace

int VerifyCommand(Store& store, const std::vector<std::string>& sources, const Streams& io) {
    int status = AllDone;
    for (const std::string& source : sources) {
        const std::string shown = TerminalSafe(source);
        const ReadOutcome outcome = ReadDisk(source);
        if (!outcome.disk) {
            Say(io, shown + ": cannot be read: " + outcome.problem);
            status = SomeFailed;
            continue;
        }
        const DiskRecord& disk = *outcome.disk;
        const auto asSource = store.DiskOfSource(disk.source);
        const auto asImage = store.DiskOfImage(disk.imageDigests, disk.imageBytes);
        // The image decides: a known one passes even from a path the catalogue lacks, but not when
        // that path is stored as another disk.
        if (asImage && (!asSource || *asSource == *asImage)) {
            store.MarkVerified(*asImage, disk.source, NowUtc());
            const auto stored = store.Disk(*asImage);
            Say(io, shown + ": unchanged: " + (stored ? WhereToFind(*stored) : std::string()));
            continue;
        }
        // What is left is an image the catalogue does not know, or one that belongs to another
        // disk than the path does. The loop still goes on to the next source.
        status = SomeFailed;
        if (!asSource) {
            Say(io, shown + ": not in the catalogue");
            continue;
        }
        // If the path was stored as disk 4 and now holds the image of disk 7, the files are
        // compared with those of disk 4. Images can also differ outside the compared entries, and
        // then no lines follow this one.
        const auto stored = store.Disk(*asSource);
        Say(io, shown + ": changed: " + (stored ? WhereToFind(*stored) : std::string()));
        for (const std::string& line : Changes(store.Files(*asSource), disk.files)) Say(io, line);
    }
    return status;
}

}  // namespace tabry::collection
