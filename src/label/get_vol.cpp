/*
 * Overwrites the first 11 characters of a caller's string with a disk's volume label, and leaves
 * the string's length unchanged.
 */
#include "label/get_vol.h"

#include <cctype>

#include "platform/platform.h"

namespace tabry {

namespace {
constexpr std::size_t VolumeLabelLength = 11;
}  // namespace

void GetVol(DiskServices& disk, std::string_view drive, std::string& label) {
    if (drive.empty() || label.size() < VolumeLabelLength) return;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
    auto volume = disk.GetVolumeLabel(letter);
    if (!volume) return;
    // Padding a short label clears old characters from the slot.
    volume->resize(VolumeLabelLength, ' ');
    label.replace(0, VolumeLabelLength, *volume);
}

}  // namespace tabry
