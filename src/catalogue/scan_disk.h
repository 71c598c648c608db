#pragma once
// The disk scan: walks the chosen disk, sorts and lays out the file names, reads the notes file
// and the disk's sizes, reporting each stage on the screen. A blank disk restarts the program
// and Esc during the walk ends it; neither returns.

#include <string_view>

namespace tabry {

struct Context;
class WalkObserver;

// fileSpec is "A:*.*" or "B:*.*". An observer (may be null) sees every file of the walk.
void ScanDisk(Context& ctx, std::string_view fileSpec, WalkObserver* observer = nullptr);

// The scan's colours and writing place become the screen context, so that a function key
// acting during the scan puts them back and the reports go on where they were.
void KeepScanContext(Context& ctx);

}  // namespace tabry
