#include "catalogue/scan_disk.h"

#include "app/context.h"

namespace tabry {

// Thin for now: records the drive only.
void ScanDisk(Context& ctx, std::string_view fileSpec) {
    ctx.catalogue = DiskCatalogue{};
    ctx.catalogue.Drive = fileSpec.empty() ? 0 : fileSpec[0];
}

}  // namespace tabry
