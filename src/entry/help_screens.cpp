/*
 * Two of these functions pass ScrnRest the bounds 1, 1, 25, 80 with different context snapshots.
 */
#include "entry/help_screens.h"

#include "app/context.h"

namespace tabry {

// Thin for now.
void HelpScreen(Context&) {}
void InformationScreen(Context& ctx) { ScrnRest(ctx.screen, 1, 1, 25, 80, ctx.BaseSnapshot); }
void FileViewer(Context& ctx) { ScrnRest(ctx.screen, 1, 1, 25, 80, ctx.ScanSnapshot); }

}  // namespace tabry
