#pragma once
// The disk scan: walks the chosen disk, sorts and lays out the file names, reads the notes file
// and the disk's sizes, reporting each stage on the screen. A blank disk restarts the program
// and Esc during the walk ends it; neither returns.

#include <string_view>

namespace tabry {

struct Context;

// fileSpec is "A:*.*" or "B:*.*".
void ScanDisk(Context& ctx, std::string_view fileSpec);

}  // namespace tabry
