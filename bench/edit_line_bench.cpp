// A keystroke in a field, in process: the line editor on the test platform, and the shadow
// compare that the terminal display runs to find the one cell a keystroke changed.
#include <benchmark/benchmark.h>

#include <string>

#include "dialogs/edit_line.h"
#include "foundation/context.h"
#include "platform/display_shadow.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

constexpr int FieldRow = 10;
constexpr int FieldCol = 51;
constexpr int FieldWidth = 18;
constexpr int KeystrokePairs = 16;  // a letter and Left, again and again

// One edit of the title field: 32 keystrokes, each arriving on its own at a wait, then Enter.
void BM_EditLineKeystroke(benchmark::State& state) {
    std::string title;
    for (auto _ : state) {
        state.PauseTiming();
        test::TestPlatform tp;
        Context ctx(tp.platform);
        ctx.state.input.CurrentFg = 7;
        ctx.state.input.CurrentBg = 1;
        ctx.screen.Locate(FieldRow, FieldCol);
        for (int k = 0; k < KeystrokePairs; ++k) {
            tp.keyboard.Press(test::Ch(static_cast<char>('A' + k)));
            tp.keyboard.Press(test::Left);
        }
        tp.keyboard.Press(test::Enter);
        title = "BENCH";
        state.ResumeTiming();
        benchmark::DoNotOptimize(EditLine(ctx, title, FieldWidth));
        benchmark::DoNotOptimize(title);
    }
    // Every letter went into the first cell: the last one stands there.
    if (title != std::string(1, static_cast<char>('A' + KeystrokePairs - 1)) + "ENCH")
        state.SkipWithError("the keys did not reach the field");
    state.counters["per_keystroke"] =
        benchmark::Counter(2 * KeystrokePairs, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_EditLineKeystroke)->Unit(benchmark::kMicrosecond);

// The display's compare of the whole model with what the terminal shows, one cell changed.
void BM_ShadowUpdateOneCell(benchmark::State& state) {
    DisplayShadow shadow(colour::ColourDepth::Full256);
    Screen screen;
    screen.SelectColours(7, 1);
    screen.Clear();
    shadow.Update(screen);
    std::uint8_t letter = 'A';
    for (auto _ : state) {
        screen.At(FieldRow, FieldCol) = Cell{letter, MakeAttr(7, 1)};
        letter = letter == 'Z' ? 'A' : letter + 1;
        const RenderPlan plan = shadow.Update(screen);
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_ShadowUpdateOneCell);

}  // namespace
}  // namespace tabry
