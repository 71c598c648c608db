// disks, find and duplicates: what the catalogue holds, and where each hit lies in the box.

#include "collection/commands.h"
#include "collection/disk_cache.h"
#include "collection/json_lines.h"
#include "collection/shown_text.h"
#include "disk/fat_boot_facts.h"

namespace tabry::collection {

namespace {

void Write(const Streams& io, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), io.out);
}

std::string DiskText(const StoredDisk& disk) {
    const DiskRecord& d = disk.facts;
    std::string text = WhereToFind(disk) + "\n";
    std::string facts = "    " + d.format;
    if (!d.geometry.empty()) facts += ", " + d.geometry;
    if (d.serial) facts += ", serial " + SerialText(*d.serial);
    if (!d.oemName.empty()) facts += ", OEM name " + d.oemName;
    facts += ", " + std::to_string(d.fileCount) + " files, " + std::to_string(d.directoryCount) +
             " directories, " + std::to_string(d.freeBytes) + " of " +
             std::to_string(d.totalBytes) + " bytes free, added " + disk.addedAt;
    if (!disk.verifiedAt.empty()) facts += ", verified " + disk.verifiedAt;
    return text + TerminalSafe(facts) + "\n";
}

std::string HitText(const StoredDisk& disk, const FileRecord& file) {
    std::string text = ShownPath(file);
    if (!file.IsDirectory()) text += "  " + std::to_string(file.size) + " bytes";
    return text + "  on " + WhereToFind(disk) + "\n";
}

}  // namespace

// Names are searched in folded form, so the pattern is folded too. A set negated as [! is
// rewritten to [^, so DISK[!1] ends as disk[^1].
std::string FoldPattern(const std::string& pattern) {
    std::string folded = FoldName(pattern);
    // The search stops on the bracket; ++at steps to the ! and overwrites it, so the next search
    // starts beyond this pair and the loop must end.
    for (std::size_t at = folded.find("[!"); at != std::string::npos; at = folded.find("[!", at))
        folded[++at] = '^';
    return folded;
}

int DisksCommand(Store& store, bool json, const Streams& io) {
    for (const StoredDisk& disk : store.Disks()) Write(io, json ? DiskLine(disk) : DiskText(disk));
    return AllDone;
}

// Each hit is written as the store hands it over, with no list built up. DiskCache turns the hit's
// disk id into the disk's record. A pattern that matches nothing prints nothing and still ends in
// AllDone.
int FindCommand(Store& store, const std::string& pattern, bool json, const Streams& io) {
    DiskCache disks(store);
    store.Find(FoldPattern(pattern), [&](const FileHit& hit) {
        const StoredDisk& disk = disks.Get(hit.disk);
        Write(io, json ? FileLine(disk, hit.file) : HitText(disk, hit.file));
    });
    return AllDone;
}

int DuplicatesCommand(Store& store, bool json, const Streams& io) {
    DiskCache disks(store);
    // The return type is written out because a deduced one would drop the reference and hand back
    // a copy of the StoredDisk.
    const auto lookup = [&disks](std::int64_t id) -> const StoredDisk& { return disks.Get(id); };
    // As JSON a group is one line that holds its copies, resolved through lookup. As text it is a
    // heading and then one indented line per copy.
    for (const DuplicateGroup& group : store.Duplicates()) {
        if (json) {
            Write(io, DuplicateLine(group, lookup));
            continue;
        }
        Write(io, std::to_string(group.size) + " bytes, sha1 " + Hex(group.digests.sha1) + ", " +
                      std::to_string(group.copies.size()) + " copies:\n");
        for (const FileHit& hit : group.copies)
            Write(io,
                  "    " + ShownPath(hit.file) + "  on " + WhereToFind(disks.Get(hit.disk)) + "\n");
    }
    return AllDone;
}

}  // namespace tabry::collection
