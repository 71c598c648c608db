#pragma once
// tabry --batch --mark-damaged: on the label, a damaged file's name has "!" in place of the dot
// before its extension ("ALPHA   !DAT"; "README  !" for a name without one), so the label
// keeps its layout and a glance finds the files a disk lost.

#include <string>
#include <string_view>

#include "disk/sector_health.h"
#include "foundation/disk_catalogue.h"
#include "label/file_list.h"

namespace tabry {

// Marks the damaged files among the catalogue's names and lays its file lines out again as
// `choices` say, in the order the names have. Names that several files share are marked as
// often as their damaged files number (the label cannot tell them apart).
void MarkDamagedFiles(DiskCatalogue& catalogue, const FileListChoices& choices,
                      const DiskHealth& health);

// A name as its label slot shows it when marked.
[[nodiscard]] std::string MarkedName(std::string_view name);

}  // namespace tabry
