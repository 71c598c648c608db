#pragma once
// The catalogue's JSON lines: one object a line, with the field names of tabry --list where
// they mean the same, checksums in lowercase hex. No control character is written unescaped
// (DEL and the C1 controls included, which JSON would allow but a terminal acts on).

#include <functional>
#include <string>
#include <vector>

#include "collection/store.h"

namespace tabry::collection {

[[nodiscard]] std::string DiskLine(const StoredDisk& disk);
// A file with the disk it lies on.
[[nodiscard]] std::string FileLine(const StoredDisk& disk, const FileRecord& file);
// A damaged disk with its health and the files its bad sectors hit.
[[nodiscard]] std::string HealthLine(const StoredDisk& disk, const std::vector<FileRecord>& lost);
using DiskLookup = std::function<const StoredDisk&(std::int64_t)>;
[[nodiscard]] std::string DuplicateLine(const DuplicateGroup& group, const DiskLookup& disk);

}  // namespace tabry::collection
