#include "app/banner.h"

#include <array>
#include <string>
#include <string_view>

#include "codepage/cp437.h"
#include "foundation/timing.h"
#include "foundation/ui.h"
#include "screen/kit.h"
#include "screen/window.h"

namespace tabry {

namespace {

// The emblem's block letters as pixels, two pixel rows to a screen row: '#' is ink. Each
// screen row is made of full, upper-half and lower-half blocks.
constexpr int EmblemWidth = 31;
constexpr std::array<std::string_view, 8> EmblemPixels = {
    " #####  ###  ####  ####  #   # ", "   #   #   # #   # #   # #   # ",
    "   #   #   # #   # #   #  # #  ", "   #   ##### ####  ####    #   ",
    "   #   #   # #   # # #     #   ", "   #   #   # #   # #  #    #   ",
    "   #   #   # ####  #   #   #   ", "                               ",
};
constexpr std::string_view EmblemText = " Floppy disk labels, made easy ";
static_assert(EmblemText.size() == EmblemWidth);

constexpr Colours LetterColours{14, 3};
constexpr Colours MonoLetterColours{7, 0};
constexpr int EmblemCol = 13;
constexpr int EmblemTop = 5;

// The bar that slides in from the right before the letters appear.
constexpr int BarTop = 5;
constexpr int BarBottom = 8;
constexpr int BarCol = 70;
constexpr int SlideSteps = 56;
constexpr double SlideStartHz = 7500;
constexpr double SlideStepHz = 100;
constexpr double SlideTicks = 0.235;

constexpr double LetterHz[4] = {3825, 3925, 4025, 4125};
constexpr double TextHz = 4225;
constexpr double LetterTicks = 1.15;
constexpr double LetterPause = 0.21;

constexpr int DropSteps = 6;
constexpr int DropAttr = 48;  // black on cyan
constexpr double DropPause = 0.175;

constexpr int ShiftSteps = 16;
constexpr double ShiftPause = 0.085;

struct LowTone {
    double hz;
    double ticks;
};
constexpr LowTone Rumble[] = {{40, 0.45}, {50, 0.65}};
constexpr int RumbleRepeats = 4;

// Screen row `line` (0..3) of the block letters.
std::string BlockLine(int line) {
    const std::string_view upper = EmblemPixels[2 * line];
    const std::string_view lower = EmblemPixels[2 * line + 1];
    std::string out(EmblemWidth, ' ');
    for (int i = 0; i < EmblemWidth; ++i) {
        const bool top = upper[i] == '#';
        const bool bottom = lower[i] == '#';
        if (top && bottom)
            out[i] = cp437::FullBlock;
        else if (top)
            out[i] = cp437::UpperHalfBlock;
        else if (bottom)
            out[i] = cp437::LowerHalfBlock;
    }
    return out;
}

void SlideBar(Ui& ui, Colours ink) {
    const std::string bar(2, cp437::FullBlock);
    for (int row = BarTop; row <= BarBottom; ++row) ui.screen.PrintAt(row, BarCol, ink, bar);
    for (int step = 0; step < SlideSteps; ++step) {
        LScroll(ui.screen, {5, 12, 15, 71}, 1);
        ui.Present();
        SoundEffect(ui, SlideStartHz - SlideStepHz * step, SlideTicks);
    }
}

// The letters from the bottom line up, then the text line under them. Each write selects
// the letters' colours: a function key served during a wait selected those of the field under
// way.
void BuildEmblem(Ui& ui, Colours ink) {
    Screen& screen = ui.screen;
    screen.PrintAt(9, EmblemCol, ink, "   ");
    for (int line = 3; line >= 0; --line) {
        screen.PrintAt(EmblemTop + line, EmblemCol, ink, BlockLine(line));
        SoundEffect(ui, LetterHz[3 - line], LetterTicks);
        Pause(ui, LetterPause);
    }
    screen.SelectColours(4, 3);
    screen.PrintAt(9, EmblemCol, EmblemText);
    SoundEffect(ui, TextHz, LetterTicks);
}

void RumbleIfOn(Ui& ui) {
    if (!ui.SoundPrompts()) return;
    for (int i = 0; i < RumbleRepeats; ++i)
        for (const LowTone& tone : Rumble) Sound(ui, tone.hz, tone.ticks);
}

}  // namespace

void ShowBanner(Ui& ui) {
    Screen& screen = ui.screen;
    const Colours ink = ui.Monochrome() ? MonoLetterColours : LetterColours;
    screen.SelectColours(ink);
    SlideBar(ui, ink);
    Pause(ui, 1);
    BuildEmblem(ui, ink);
    for (int step = 0; step < DropSteps; ++step) {
        ScrollWindow(screen, {3, 11, 19, 71}, 256 + 1, DropAttr);
        Pause(ui, DropPause);
    }
    RumbleIfOn(ui);
    for (int step = 0; step < ShiftSteps; ++step) {
        RScroll(screen, {3, 11, 19, 70}, 1);
        Pause(ui, ShiftPause);
    }
    RumbleIfOn(ui);
}

}  // namespace tabry
