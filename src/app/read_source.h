#pragma once
// One source of a run without a terminal, read by the label core as drive A: what the batch
// labels and the listing both start from.

#include <optional>
#include <string>

namespace tabry {

struct DiskCatalogue;
struct ReadChoices;
class SourceDisk;
class VolumeObserver;

// Puts `source` in drive A and reads it into the catalogue (its notes emptied first; an
// observer, may be null, sees every file of the walk). Nothing when the catalogue now holds the
// disk; otherwise why the source is skipped: the host cannot open it, no disk can be read from
// it, or it holds no files and no directories.
[[nodiscard]] std::optional<std::string> ReadSource(SourceDisk& disk, const std::string& source,
                                                    const ReadChoices& choices,
                                                    DiskCatalogue& catalogue,
                                                    VolumeObserver* observer = nullptr);

}  // namespace tabry
