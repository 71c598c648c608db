#include "catalogue/walk_directory.h"

#include "catalogue/disk_directory.h"
#include "catalogue/scan_disk.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"

namespace tabry {

namespace {

constexpr std::string_view AllFiles = "*.*";

void AddFileName(DiskCatalogue& catalogue, const std::string& name) {
    ++catalogue.FileCount;
    if (catalogue.FileNames.size() < static_cast<std::size_t>(MaxCatalogueFiles))
        catalogue.FileNames.push_back(name);
}

}  // namespace

void PollForEscape(Context& ctx) {
    const auto key = TakeKey(ctx);
    if (key && key->IsChar(keys::Esc)) throw Unwind{Unwind::Reason::End, 0};
}

void WalkDirectory(Context& ctx, int depth, WalkObserver* observer) {
    DiskCatalogue& catalogue = ctx.catalogue;
    if (depth > MaxDepth) {
        catalogue.TooDeep = true;
        ctx.screen.Print("Too many levels");
        ctx.screen.NewLine();
        KeepScanContext(ctx);
        return;
    }
    const std::string here = GetCurrentDirectory(ctx, "");
    const auto fileCount = static_cast<std::size_t>(CountFiles(ctx, AllFiles));
    if (observer == nullptr) {
        for (const std::string& name : ListFiles(ctx, AllFiles, fileCount)) {
            AddFileName(catalogue, name);
            PollForEscape(ctx);
        }
    } else {
        for (const SearchRecord& record : ListFileRecords(ctx, AllFiles, fileCount)) {
            AddFileName(catalogue, record.name);
            observer->File(here, record);
            PollForEscape(ctx);
        }
    }
    const int dirCount = CountSubdirectories(ctx, AllFiles);
    if (dirCount == 0) return;
    catalogue.DirCount += dirCount;
    const auto subdirectories =
        ListSubdirectories(ctx, AllFiles, static_cast<std::size_t>(dirCount));
    const std::string base = here.empty() ? "" : "\\" + here;
    for (const std::string& name : subdirectories) {
        // Each child is entered by its path from the root; one that cannot be entered stays
        // counted but is not walked, so the walk never reads the wrong directory.
        std::string path = base;
        path += '\\';
        path += name;
        if (!ChangeDirectory(ctx, path)) continue;
        WalkDirectory(ctx, depth + DepthStep, observer);
    }
}

}  // namespace tabry
