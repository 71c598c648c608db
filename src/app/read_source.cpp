#include "app/read_source.h"

#include "catalogue/scan_disk.h"
#include "disk/disk_image.h"
#include "disk/source_disk.h"
#include "foundation/context.h"

namespace tabry {

namespace {

constexpr char SourceDrive = 'A';
constexpr std::string_view SourceSpec = "A:*.*";
constexpr std::string_view NoDisk = "no FAT12 or FAT16 disk can be read from it";
constexpr std::string_view EmptyDisk = "empty disk: no files and no directories";

}  // namespace

std::optional<std::string> ReadSource(Context& ctx, SourceDisk& disk, const std::string& source,
                                      WalkObserver* observer) {
    if (auto problem = SourceProblem(source)) return problem;
    disk.Use(source);
    // What belongs to one disk starts empty, as before every drive menu.
    for (std::string& line : ctx.catalogue.NoteLines) line.clear();
    if (!ctx.platform.disk.GetDiskFreeSpace(SourceDrive))
        return ArchiveProblem(source).value_or(std::string(NoDisk));
    try {
        ScanDisk(ctx, SourceSpec, observer);
    } catch (const Unwind& unwind) {
        // A blank disk restarts the program, after the key that the headless keyboard gives.
        if (unwind.reason != Unwind::Reason::Restart) throw;
        return std::string(EmptyDisk);
    }
    return std::nullopt;
}

}  // namespace tabry
