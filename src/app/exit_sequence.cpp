#include "app/exit_sequence.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "app/banner.h"
#include "app/printer_jobs.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "foundation/timing.h"
#include "printing/primitives.h"
#include "printing/printer_job.h"
#include "screen/kit.h"
#include "screen/menu_drawing.h"
#include "screen/placed_text.h"
#include "screen/window.h"

namespace tabry {

namespace {

// The wipe: the main window slides out to the right under a falling tone.
constexpr int WipeTop = 3;
constexpr int WipeBottom = 19;
constexpr int WipeLeft = 9;
constexpr int WipeRight = 73;
constexpr int WipePasses = 66;
constexpr double WipeBaseHz = 500;
constexpr double WipeStepHz = 100;
constexpr double WipeTicks = 0.125;

// The key hint's place is wiped this wide.
constexpr int HintWidth = 28;

constexpr int Yellow = 14;

// The closing screen's texts: four credit lines, the postal address and the version tag.
constexpr std::array<PlacedText, 7> Credits = {{
    {4, 14, "Tabry  -  labels for 5.25 in. floppy disks"},
    {5, 14, "Title, notes, logo and the whole file list,"},
    {6, 14, "printed on tractor-feed label stock."},
    {7, 14, "Thank you for keeping your disks in order!"},
    {16, 34, "Tabry Software, 525 Sector Lane"},
    {17, 34, "Cluster Hill, FAT 12160"},
    {19, 12, "ver.8F"},
}};

constexpr int PromptRow = 23;
constexpr int PromptCol = 27;
constexpr std::string_view PressAnyKey = " PRESS any key to go to DOS ";
constexpr std::string_view TurnPrinterOn = " ** Turn Your Printer ON! ** ";
constexpr double CycleSeconds = 0.25;
struct RandomColour {
    double span;
    double base;
};
constexpr RandomColour CgaRandomColour{14, 1};
constexpr RandomColour EgaRandomColour{48, 15};

constexpr int ClosingTopHz = 5000;
constexpr int ClosingStepHz = 125;
constexpr double ClosingTicks = 0.02;

constexpr int CurtainSteps = 13;
constexpr int CurtainRow = 13;

void Wipe(Context& ctx) {
    Screen& screen = ctx.screen;
    for (int k = WipePasses - 1; k >= 0; --k) {
        // Every pass selects the window's colours: a function key served at the last tone
        // selected those of the field under way.
        if (ctx.Monochrome()) {
            screen.SelectColours(7, 0);
        } else {
            screen.SelectColours(1, 3);
        }
        for (int row = WipeTop; row <= WipeBottom; ++row) screen.PrintAt(row, WipeLeft, " ");
        RScroll(screen, {WipeTop, WipeLeft, WipeBottom, WipeRight}, 1);
        ctx.Present();
        SoundEffect(ctx.ui, k * WipeStepHz + WipeBaseHz, WipeTicks);
    }
}

void ShowCredits(Context& ctx) {
    if (ctx.Monochrome()) {
        ctx.screen.SelectColours(7, 0);
    } else {
        ctx.screen.SelectColours(1, 3);
    }
    for (const PlacedText& line : Credits) Show(ctx.screen, line);
}

// Colour 14's random colour is span x r + base, rounded: a colour 1 to 15 on CGA, an EGA code
// 15 to 63 on EGA. A monochrome screen keeps it.
void CycleYellow(Context& ctx) {
    const DisplayMode mode = ctx.state.settings.displayMode;
    if (mode == DisplayMode::Mono) return;
    const RandomColour range = mode == DisplayMode::Ega ? EgaRandomColour : CgaRandomColour;
    const double r = ctx.platform.speaker.Random();
    ctx.screen.RemapColour(Yellow, static_cast<int>(std::lround(range.span * r + range.base)));
}

// Cycles colour 14 every quarter second until a key comes; the key is taken.
void CycleUntilKey(Context& ctx) {
    do {
        CycleYellow(ctx);
    } while (!WaitForKeyWaiting(ctx.ui, CycleSeconds));
    TakeKey(ctx.ui);
}

void FallingTones(Context& ctx) {
    if (!ctx.state.settings.soundPrompts) return;
    for (int hz = ClosingTopHz; hz >= ClosingStepHz; hz -= ClosingStepHz)
        Sound(ctx.ui, hz, ClosingTicks);
}

// The upper half slides down and the lower half up, until the screen is closed on row 13.
void Curtain(Context& ctx) {
    Screen& screen = ctx.screen;
    screen.SelectColours(7, 0);
    for (int step = 0; step < CurtainSteps; ++step) {
        ScrollWindow(screen, {1, 1, CurtainRow, Screen::Cols}, 256 + 1, 0);
        ScrollWindow(screen, {CurtainRow, 1, Screen::Rows, Screen::Cols}, 1, 0);
        ctx.Present();
    }
}

}  // namespace

void ExitSequence(Context& ctx) {
    Screen& screen = ctx.screen;
    ctx.functionKeys.Disarm(FunctionKey::F1);
    screen.ShowCursor(false);
    Wipe(ctx);

    screen.SelectColours(7, 1);
    screen.PrintAt(F10Hint.row, F10Hint.col, std::string(HintWidth, ' '));
    if (ctx.Monochrome()) screen.RemapColour(Yellow, 0);

    ShowBanner(ctx.ui);
    ShowCredits(ctx);

    FlushKeys(ctx.ui);
    screen.SelectColours(0, 7);
    screen.PrintAt(PromptRow, PromptCol, PressAnyKey);
    CycleUntilKey(ctx);

    screen.SelectColours(31, 0);
    screen.PrintAt(PromptRow, PromptCol, TurnPrinterOn);
    // The printer may be off: the notice is on the screen while its time-out runs. The reset
    // ends the output; a printer whose last job failed is not waited for again.
    ctx.Present();
    SendAsJob(
        ctx, JobKind::Closing,
        [&] {
            SendCode(ctx.printer, PrinterCode::Reset);
            ClosePrinter(ctx.printer);
        },
        Patience::NotAfterFailure);
    FallingTones(ctx);

    Curtain(ctx);
    screen.ResetPalette();
    screen.SelectColours(7, 0);
    screen.Clear();
    ctx.Present();
}

}  // namespace tabry
