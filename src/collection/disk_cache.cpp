/*
 * Reads a disk from the store when first asked for; map nodes never move, so references handed out
 * earlier stay valid.
 */
#include "collection/disk_cache.h"

namespace tabry::collection {

const StoredDisk& DiskCache::Get(std::int64_t id) {
    auto it = disks_.find(id);
    if (it == disks_.end()) {
        StoredDisk disk;
        if (auto stored = store_.Disk(id)) disk = std::move(*stored);
        disk.id = id;
        it = disks_.emplace(id, std::move(disk)).first;
    }
    return it->second;
}

}  // namespace tabry::collection
