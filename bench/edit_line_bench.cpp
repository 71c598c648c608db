// A keystroke in a field, in process: the line editor on the test platform, and what the
// terminal display does for the one cell a keystroke changed (the compare and its bytes).
#include <benchmark/benchmark.h>

#include <string>

#include "dialogs/edit_line.h"
#include "foundation/context.h"
#include "screen/main_window.h"
#include "support/terminal_fixtures.h"
#include "support/test_platform.h"
#include "terminal/display_shadow.h"
#include "terminal/screen_painter.h"
#include "terminal/terminal_output.h"

namespace tabry {
namespace {

constexpr int FieldRow = 10;
constexpr int FieldCol = 51;
constexpr int FieldWidth = 18;
constexpr int KeystrokePairs = 16;  // a letter and Left, again and again

// One edit of the title field: 32 keystrokes, each arriving on its own at a wait, then Enter.
void BmEditLineKeystroke(benchmark::State& state) {
    std::string title;
    for (auto _ : state) {
        state.PauseTiming();
        test::TestPlatform tp;
        Context ctx(tp.platform);
        for (int k = 0; k < KeystrokePairs; ++k) {
            tp.keyboard.Press(test::Ch(static_cast<char>('A' + k)));
            tp.keyboard.Press(test::Left);
        }
        tp.keyboard.Press(test::Enter);
        title = "BENCH";
        state.ResumeTiming();
        benchmark::DoNotOptimize(EditLine(ctx.ui, {FieldRow, FieldCol, FieldWidth, {7, 1}}, title));
        benchmark::DoNotOptimize(title);
    }
    // Every letter went into the first cell: the last one stands there.
    if (title != std::string(1, static_cast<char>('A' + KeystrokePairs - 1)) + "ENCH")
        state.SkipWithError("the keys did not reach the field");
    state.counters["per_keystroke"] =
        benchmark::Counter(2 * KeystrokePairs, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BmEditLineKeystroke)->Unit(benchmark::kMicrosecond);

// What the display does for a keystroke: the whole model compared with what the terminal
// shows, and the bytes for the one cell that changed (an xterm's strings, not sent).
void BmPresentOneCell(benchmark::State& state) {
    DisplayShadow shadow(colour::ColourDepth::Full256);
    TerminalOutput out(test::XtermStrings(), true);
    ScreenPainter painter(out, true);
    Screen screen;
    screen.SelectColours(7, 1);
    screen.Clear();
    painter.Repaint(shadow.Shown(), shadow.Want(screen));
    out.Take();
    std::uint8_t letter = 'A';
    std::size_t bytes = 0;
    for (auto _ : state) {
        screen.At(FieldRow, FieldCol) = Cell{letter, MakeAttr(7, 1)};
        letter = letter == 'Z' ? 'A' : letter + 1;
        painter.Paint(shadow.Shown(), shadow.Want(screen));
        bytes += out.Take().size();
    }
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BmPresentOneCell);

// The start's main window drawn on a terminal that showed something else: the compare, and
// the bytes of the whole screen (an xterm's strings, not sent).
void BmRepaintMainWindow(benchmark::State& state) {
    test::TestPlatform tp;
    Context ctx(tp.platform);
    ctx.screen.ResetPalette();
    LoadTables(ctx.tables);
    DrawMainWindow(ctx.ui);
    DisplayShadow shadow(colour::ColourDepth::Full256);
    TerminalOutput out(test::XtermStrings(), true);
    ScreenPainter painter(out, true);
    std::size_t bytes = 0;
    for (auto _ : state) {
        painter.Repaint(shadow.Shown(), shadow.Want(ctx.screen));
        bytes += out.Take().size();
    }
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BmRepaintMainWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tabry
