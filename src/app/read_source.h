#pragma once
// One source of a run without a terminal, read by the disk scan as drive A: what the batch
// labels and the listing both start from.

#include <optional>
#include <string>

namespace tabry {

struct Context;
class SourceDisk;
class WalkObserver;

// Puts `source` in drive A and scans it (an observer, may be null, sees every file of the
// walk). Nothing when the catalogue now holds the disk; otherwise why the source is skipped:
// the host cannot open it, no disk can be read from it, or it holds no files and no
// directories.
[[nodiscard]] std::optional<std::string> ReadSource(Context& ctx, SourceDisk& disk,
                                                    const std::string& source,
                                                    WalkObserver* observer = nullptr);

}  // namespace tabry
