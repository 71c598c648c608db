/*
 * Turns a DiskHealth into text without changing it: HealthSummary makes one sentence from the
 * surface's sector counts, DamageLines one line for each damaged area. The lines keep a fixed
 * order: boot sector, FAT copies, a difference between the copies, directories, files. Names pass
 * through the caller's ShownName function, while the backslashes between them are added here.
 */
#include "health/damage_report.h"

namespace tabry {

namespace {

std::string Sectors(std::uint32_t n) {
    return std::to_string(n) + (n == 1 ? " bad sector" : " bad sectors");
}

// The root is the empty directory name and gives one backslash. If names are shown unchanged, ""
// with "A.TXT" gives "\A.TXT" and "SUB" with "A.TXT" gives "\SUB\A.TXT"; an empty name leaves no
// trailing backslash after "SUB".
std::string PathOf(std::string_view directory, std::string_view name, ShownName shown) {
    std::string path = "\\" + shown(directory);
    if (!directory.empty() && !name.empty()) path += "\\";
    return path + shown(name);
}

}  // namespace

std::string HealthSummary(const DiskHealth& health) {
    const auto total = static_cast<std::uint32_t>(health.surface.sectors.size());
    const std::uint32_t bad = health.BadSectors();
    if (bad == 0) return "all " + std::to_string(total) + " sectors read";
    std::string text = std::to_string(bad) + " of " + std::to_string(total) + " sectors not read:";
    const auto counts = health.surface.Counts();
    bool first = true;
    for (const SectorStatus status : ReportOrder) {
        const std::uint32_t n = counts[static_cast<std::size_t>(status)];
        // The skip comes before `first` is cleared, so a status left out never puts a comma at the
        // head of the list.
        if (status == SectorStatus::Read || n == 0) continue;
        text += (first ? " " : ", ") + std::to_string(n) + " " + std::string(StatusName(status));
        first = false;
    }
    return text;
}

std::vector<std::string> DamageLines(const DiskHealth& health, ShownName shown) {
    std::vector<std::string> lines;
    if (health.bootBadSectors > 0)
        lines.push_back("boot sector: " + Sectors(health.bootBadSectors));
    for (std::size_t k = 0; k < health.fatBadSectors.size(); ++k) {
        if (health.fatBadSectors[k] > 0)
            lines.push_back("FAT copy " + std::to_string(k + 1) + ": " +
                            Sectors(health.fatBadSectors[k]));
    }
    if (health.fatCopiesDiffer) lines.push_back("the FAT copies differ");
    for (const DamagedDirectory& d : health.directories)
        lines.push_back("directory " + PathOf(d.directory, {}, shown) + ": " +
                        Sectors(d.badSectors) + ", up to " + std::to_string(d.unlistedEntries) +
                        " entries not listed");
    for (const DamagedFile& f : health.files)
        lines.push_back("file " + PathOf(f.directory, f.name, shown) + ": " +
                        Sectors(f.badSectors));
    return lines;
}

}  // namespace tabry
