#pragma once
// The read-only screens: the F1 help, the two-page information screen and the file viewer.

namespace tabry {

struct Context;

// F1: the page for HelpPage over whatever is shown; returns to exactly where the user was.
void HelpScreen(Context& ctx);
// Program Information; ends by replaying BaseSnapshot (the caller goes to the drive step).
void InformationScreen(Context& ctx);
// View Files; ends by replaying ScanSnapshot (the caller goes to the type step).
void FileViewer(Context& ctx);

}  // namespace tabry
