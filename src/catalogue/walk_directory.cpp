#include "catalogue/walk_directory.h"

#include <array>
#include <string>
#include <vector>

#include "catalogue/disk_directory.h"
#include "catalogue/scan_disk.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"

namespace tabry {

namespace {

constexpr std::string_view AllFiles = "*.*";
constexpr std::string_view Parent = "..";

// What one walk carries down the tree: the text of the directory being walked (for the
// observer; kept as the walk goes down and up rather than asked of the drive), and the
// subdirectories found in the directories on the way down, each directory's after those of
// its parent.
struct Walk {
    Context& ctx;
    WalkObserver* observer;
    std::string here;
    std::vector<SearchRecord> pending;
    std::array<SearchRecord, SearchBatch> batch{};  // the room of every directory's search
};

void AddFileName(DiskCatalogue& catalogue, std::string_view name) {
    ++catalogue.FileCount;
    if (catalogue.FileNames.size() < static_cast<std::size_t>(MaxCatalogueFiles))
        catalogue.FileNames.emplace_back(name);
}

// The poll after each name. Nearly always nothing has been typed: that case costs one look at
// the keyboard, made here, which is all that serving the keys would do then.
inline void PollAfterName(Context& ctx) {
    if (ctx.pendingKeys.empty()) {
        const auto typed = ctx.platform.keyboard.Poll();
        if (!typed) return;
        ctx.pendingKeys.push_back(*typed);
    }
    PollForEscape(ctx);
}

// One pass over the entries of the current directory: its files go to the catalogue as they
// come, its subdirectories wait in `pending`.
void ReadEntries(Walk& walk) {
    SearchDirectory(walk.ctx.platform.disk, AllFiles, FilesAndSubdirectories, walk.batch,
                    [&](const SearchRecord& record) {
                        if (IsPlainFile(record)) {
                            AddFileName(walk.ctx.catalogue, record.name);
                            if (walk.observer != nullptr) walk.observer->File(walk.here, record);
                            PollAfterName(walk.ctx);
                        } else if (IsWalkableDirectory(record)) {
                            walk.pending.push_back(record);
                        }
                    });
}

void WalkHere(Walk& walk, int depth) {
    Context& ctx = walk.ctx;
    if (depth > MaxDepth) {
        ctx.catalogue.TooDeep = true;
        ctx.screen.Print("Too many levels");
        ctx.screen.NewLine();
        KeepScanContext(ctx);
        return;
    }
    const std::size_t first = walk.pending.size();
    ReadEntries(walk);
    const std::size_t last = walk.pending.size();
    ctx.catalogue.DirCount += static_cast<int>(last - first);
    for (std::size_t i = first; i < last; ++i) {
        // Each child is entered by its place in this directory and left by "..": one that
        // cannot be entered stays counted but is not walked, so the walk never reads the
        // wrong directory.
        if (!EnterFound(ctx, walk.pending[i])) continue;
        const std::size_t hereLength = walk.here.size();
        if (walk.observer != nullptr) {
            if (hereLength > 0) walk.here += '\\';
            walk.here += walk.pending[i].name;
        }
        WalkHere(walk, depth + DepthStep);
        walk.here.resize(hereLength);
        (void)ChangeDirectory(ctx, Parent);
    }
    walk.pending.resize(first);
}

}  // namespace

void PollForEscape(Context& ctx) {
    const auto key = TakeKey(ctx);
    if (key && key->IsChar(keys::Esc)) throw Unwind{Unwind::Reason::End, 0};
}

void WalkDirectory(Context& ctx, int depth, WalkObserver* observer) {
    Walk walk{ctx, observer, observer != nullptr ? GetCurrentDirectory(ctx, "") : "", {}};
    WalkHere(walk, depth);
}

}  // namespace tabry
