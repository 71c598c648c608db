#pragma once
// The kit's volume-label read.

#include <string>
#include <string_view>

namespace tabry {

class DiskServices;

// The first letter of a non-empty drive string names the drive. If that disk has a volume
// label and `label` is at least 11 long, the label's 11 characters overwrite its first 11;
// otherwise `label` is left as it was.
void GetVol(DiskServices& disk, std::string_view drive, std::string& label);

}  // namespace tabry
