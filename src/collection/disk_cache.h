#pragma once
// The stored disks a listing names, each read from the store once.

#include <map>

#include "collection/store.h"

namespace tabry::collection {

class DiskCache {
  public:
    explicit DiskCache(Store& store) : store_(store) {}
    // Pre: the store holds the disk (its id came from the store).
    const StoredDisk& Get(std::int64_t id);

  private:
    Store& store_;
    std::map<std::int64_t, StoredDisk> disks_;
};

}  // namespace tabry::collection
