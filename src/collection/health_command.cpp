// health: the disks of the catalogue whose sectors could not all be read, the most bad sectors
// first, each with what it lost: the list of disks to image again.

#include <algorithm>

#include "collection/commands.h"
#include "collection/json_lines.h"
#include "collection/shown_text.h"

namespace tabry::collection {

namespace {

// `disk` must have its health set: DamageText and Worse read it without a test, and HealthCommand
// lets no other disk in.
struct Damage {
    StoredDisk disk;
    std::vector<FileRecord> lost;
};

std::string Sectors(std::uint32_t n) {
    return std::to_string(n) + (n == 1 ? " bad sector" : " bad sectors");
}

std::string Summary(const HealthRecord& h) {
    std::string text = Sectors(h.BadSectors());
    std::string kinds;
    // Starts at 1 to pass over the sectors that were read. Counts of 2870, 8, 2, 0 and 0 give "8
    // unreadable, 2 missing".
    for (std::size_t k = 1; k < h.sectors.size(); ++k) {
        if (h.sectors[k] == 0) continue;
        kinds +=
            (kinds.empty() ? "" : ", ") + std::to_string(h.sectors[k]) + " " + HealthStatusNames[k];
    }
    if (!kinds.empty()) text += " (" + kinds + ")";
    if (h.fatCopiesDiffer) text += ", the FAT copies differ";
    return text;
}

std::string DamageText(const Damage& d) {
    const HealthRecord& h = *d.disk.facts.health;
    std::string text = Summary(h) + ": " + WhereToFind(d.disk) + "\n";
    if (h.bootBadSectors > 0) text += "    boot sector: " + Sectors(h.bootBadSectors) + "\n";
    // Copies are numbered from 1 in the text, and those without bad sectors are left out.
    for (std::size_t k = 0; k < h.fatBadSectors.size(); ++k) {
        if (h.fatBadSectors[k] > 0)
            text +=
                "    FAT copy " + std::to_string(k + 1) + ": " + Sectors(h.fatBadSectors[k]) + "\n";
    }
    // The path comes from the disk, hence TerminalSafe; the line break is added outside it, so
    // that it reaches the output as it is.
    for (const DamagedDirectoryRecord& dir : h.directories)
        text +=
            TerminalSafe("    directory " + dir.path + ": " + Sectors(dir.badSectors) + ", up to " +
                         std::to_string(dir.unlistedEntries) + " entries not listed") +
            "\n";
    for (const FileRecord& f : d.lost)
        text += "    lost " + ShownPath(f) + ": " + Sectors(f.badSectors) + "\n";
    return text;
}

// Worst first: the most bad sectors, then the most files lost, then the order of adding.
bool Worse(const Damage& a, const Damage& b) {
    // The id settles what the first two leave equal, so the listing does not hang on std::sort,
    // which may reorder equal elements.
    const std::uint32_t badA = a.disk.facts.health->BadSectors();
    const std::uint32_t badB = b.disk.facts.health->BadSectors();
    if (badA != badB) return badA > badB;
    if (a.lost.size() != b.lost.size()) return a.lost.size() > b.lost.size();
    return a.disk.id < b.disk.id;
}

}  // namespace

int HealthCommand(Store& store, bool json, const Streams& io) {
    std::vector<Damage> damaged;
    for (StoredDisk& disk : store.Disks()) {
        // A folder has no health record and is passed over, as is a disk without damage.
        if (!disk.facts.health || !disk.facts.health->Damaged()) continue;
        // `disk` is moved from here, so its id is taken from d.disk afterwards.
        Damage d{std::move(disk), {}};
        for (FileRecord& f : store.Files(d.disk.id)) {
            if (f.badSectors > 0) d.lost.push_back(std::move(f));
        }
        damaged.push_back(std::move(d));
    }
    // The damaged disks are gathered before anything is printed, as the worst may come last from
    // the store.
    std::sort(damaged.begin(), damaged.end(), Worse);
    for (const Damage& d : damaged) {
        const std::string text = json ? HealthLine(d.disk, d.lost) : DamageText(d);
        std::fwrite(text.data(), 1, text.size(), io.out);
    }
    return AllDone;
}

}  // namespace tabry::collection
