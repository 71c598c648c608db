/*
 * Copies the first 11 characters of a drive's volume label over the label's first 11, or changes
 * nothing when either is shorter.
 */
#include "catalogue/get_vol.h"

#include "app/context.h"

namespace tabry {

void GetVol(Context& ctx, std::string_view drive, std::string& label) {
    if (drive.empty() || label.size() < 11) return;
    const auto volume = ctx.platform.disk.GetVolumeLabel(drive[0]);
    if (!volume || volume->size() < 11) return;
    label.replace(0, 11, volume->substr(0, 11));
}

}  // namespace tabry
