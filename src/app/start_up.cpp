#include "app/options.h"
#include "app/printer_jobs.h"
#include "app/program.h"
#include "app/settings_keys.h"
#include "catalogue/text_files.h"
#include "foundation/context.h"
#include "printing/primitives.h"
#include "screen/main_window.h"

namespace tabry {

bool StartUp(Context& ctx) {
    Screen& screen = ctx.screen;
    ProgramState& s = ctx.state;
    // Every failing operation from here on is absorbed where it happens: platform operations
    // report failure by their results and callers go on.
    screen.ResetPalette();
    if (ctx.platform.display.IsMonochrome()) s.settings.displayMode = DisplayMode::Mono;
    screen.SelectColours(7, 1);
    screen.Clear();
    LoadTables(ctx.tables);

    screen.ShowCursor(false);
    screen.Locate(12, 30);
    screen.SelectColours(31, 1);
    screen.Print("Turn Your Printer ON");
    ctx.Present();
    SendAsJob(ctx, JobKind::SetUp, [&] { SendCode(ctx.printer, PrinterCode::SkipPerforationOff); });
    screen.Clear();

    if (!LoadLogoFile(ctx.ui, ctx.platform.disk, ctx.platform.system, ctx.logoLines)) return false;
    ArmFunctionKeys(ctx);
    ReadCommandLine(ctx);
    DrawMainWindow(ctx.ui);
    return true;
}

}  // namespace tabry
