#include "app/exit_sequence.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/settings_keys.h"
#include "codepage/cp437.h"
#include "foundation/context.h"
#include "foundation/timing.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

const std::string PressAnyKey = " PRESS any key to go to DOS ";
const std::string TurnPrinterOn = " ** Turn Your Printer ON! ** ";

// A program that has drawn its main window and is about to leave: the printer, the speaker
// and the clock have recorded nothing yet, and F1 is armed.
struct Leaving {
    explicit Leaving(DisplayMode mode = DisplayMode::Cga, bool sound = false) {
        EXPECT_TRUE(StartUp(ctx));
        ctx.state.settings.displayMode = mode;
        ApplyDisplayPalette(ctx);
        ctx.state.settings.soundPrompts = sound;
        ctx.functionKeys.Arm(FunctionKey::F1, [] {});
        ctx.exitSequenceRunning = true;
        tp.printer.bytes.clear();
        tp.speaker.tones.clear();
        tp.clock.slept = 0;
    }
    TestPlatform tp;
    Context ctx{tp.platform};
};

TEST(ExitSequence, ClosingScreenWaitsForAKeyAfterTheBanner) {
    struct Case {
        DisplayMode mode;
        std::uint8_t textAttr;
        std::uint8_t paletteYellow;  // colour 14 while the screen waits
    };
    for (const Case& c :
         {Case{DisplayMode::Cga, MakeAttr(1, 3), 8}, Case{DisplayMode::Mono, MakeAttr(7, 0), 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Leaving run(c.mode);
        Context& x = run.ctx;
        EXPECT_THROW(ExitSequence(x), ScriptEnded);  // stopped at the wait for a key
        const Screen& s = x.screen;
        EXPECT_FALSE(x.functionKeys.IsArmed(FunctionKey::F1));
        EXPECT_FALSE(s.CursorVisible());
        EXPECT_EQ(s.RowText(4, 14, 55), "Tabry  -  labels for 5.25 in. floppy disks");
        EXPECT_EQ(s.At(4, 14).attr, c.textAttr);
        EXPECT_EQ(s.RowText(7, 14, 55), "Thank you for keeping your disks in order!");
        EXPECT_EQ(s.RowText(16, 34, 64), "Tabry Software, 525 Sector Lane");
        EXPECT_EQ(s.RowText(17, 34, 56), "Cluster Hill, FAT 12160");
        EXPECT_EQ(s.RowText(19, 12, 17), "ver.8F");
        EXPECT_EQ(s.At(19, 12).attr, c.textAttr);
        EXPECT_EQ(s.RowText(23, 27, 54), PressAnyKey);
        EXPECT_EQ(s.At(23, 27).attr, MakeAttr(0, 7));
        // The banner stands where its animation left it.
        EXPECT_EQ(cp437::ToUtf8(s.RowText(15, 29, 59)), " Floppy disk labels, made easy ");
        // The wipe took the main window's emblem (rows 8 to 12 from column 42) away.
        EXPECT_EQ(s.RowText(10, 9, 74), std::string(66, ' '));
        // The quit hint on row 25 is gone.
        EXPECT_EQ(s.RowText(25, 31, 58), std::string(28, ' '));
        EXPECT_EQ(s.At(25, 31).attr, MakeAttr(7, 1));
        EXPECT_EQ(s.CurrentPalette()[14], c.paletteYellow);  // 14 x 0.5 + 1 on CGA; 0 in monochrome
        EXPECT_EQ(run.tp.printer.bytes, "");  // the printer is reset only after the key
    }
}

TEST(ExitSequence, KeyPressedDuringTheWipeDoesNotEndTheClosingScreen) {
    Leaving run(DisplayMode::Cga, true);
    auto& tp = run.tp;
    Context& ctx = run.ctx;
    tp.keyboard.Press(Ch('x')).Press({}).Press(Ch('y'));
    tp.speaker.onTone = [&] {
        if (tp.speaker.tones.size() == 1) tp.keyboard.ReleaseNext();  // 'x' during the wipe
    };
    tp.speaker.randoms = {0.1, 0.9};
    int yellowAtReset = -1;
    tp.printer.onWrite = [&] { yellowAtReset = ctx.screen.CurrentPalette()[14]; };
    ExitSequence(ctx);
    // 'x' was discarded; the closing screen took a turn with no key, then ended on 'y'.
    EXPECT_TRUE(tp.keyboard.Exhausted());
    EXPECT_EQ(yellowAtReset, 14);  // the second turn: round(14 x 0.9 + 1)
}

TEST(ExitSequence, ColourCyclingByDisplayMode) {
    struct Case {
        DisplayMode mode;
        int yellowAtReset;
    };
    const Case cases[] = {
        {DisplayMode::Cga, 14},  // round(14 x 0.9 + 1)
        {DisplayMode::Ega, 58},  // round(48 x 0.9 + 15)
        {DisplayMode::Mono, 0},  // no cycling: colour 14 stays black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Leaving leaving(c.mode);
        auto& run = leaving.tp;
        Context& x = leaving.ctx;
        run.keyboard.Press({}).Press(Ch(' '));
        run.speaker.randoms = {0.1, 0.9};
        int yellow = -1;
        std::string prompt;
        run.printer.onWrite = [&] {
            yellow = x.screen.CurrentPalette()[14];
            prompt = x.screen.RowText(23, 27, 55);
            EXPECT_EQ(x.screen.At(23, 27).attr, MakeAttr(31, 0));
        };
        ExitSequence(x);
        EXPECT_EQ(yellow, c.yellowAtReset);
        EXPECT_EQ(prompt, TurnPrinterOn);
    }
}

TEST(ExitSequence, EndsOnABlankWhiteOnBlackScreenAfterOnePrinterReset) {
    Leaving run(DisplayMode::Ega);
    auto& tp = run.tp;
    Context& ctx = run.ctx;
    tp.keyboard.Press(Ch('y'));
    ExitSequence(ctx);
    EXPECT_EQ(tp.printer.bytes, "\x1B@");
    for (const Cell& cell : ctx.screen.Cells()) ASSERT_EQ(cell, (Cell{' ', MakeAttr(7, 0)}));
    EXPECT_EQ(ctx.screen.CurrentPalette(), DefaultPalette);
    EXPECT_EQ(tp.display.lastPalette, DefaultPalette);  // and the display shows it
    EXPECT_EQ(ctx.screen.Fg(), 7);
    EXPECT_EQ(ctx.screen.Bg(), 0);
}

// A settings key served at the wipe's first tone selects the colours of the field under way;
// the spaces that the wipe goes on to write are still the window's.
TEST(ExitSequence, WipeKeepsItsColoursWhenAFunctionKeyActsMeanwhile) {
    Leaving run(DisplayMode::Cga, true);
    run.ctx.ui.KeepColours({8, 7});
    run.tp.keyboard.Press(F(5));
    run.tp.keyboard.ReleaseNext();
    EXPECT_THROW(ExitSequence(run.ctx), ScriptEnded);
    EXPECT_EQ(run.ctx.screen.RowText(24, 10, 18), "Sound Off");
    EXPECT_EQ(run.tp.speaker.tones.size(), 1u);
    // Columns 9 and 10 hold spaces from the wipe's last passes; nothing draws there after it.
    for (int row = 3; row <= 19; ++row) {
        EXPECT_EQ(run.ctx.screen.At(row, 9).attr, MakeAttr(1, 3)) << row;
        EXPECT_EQ(run.ctx.screen.At(row, 10).attr, MakeAttr(1, 3)) << row;
    }
}

TEST(ExitSequence, TakesTheBannerWaitsWithSoundOnOrOffAndIsSilentWhenOff) {
    constexpr double BannerWaits = 1 + 4 * 0.21 + 6 * 0.175 + 16 * 0.085;
    // Wipe, banner and the closing fall, in clock ticks.
    constexpr double ToneTicks =
        66 * 0.125 + (56 * 0.235 + 5 * 1.15 + 8 * (0.45 + 0.65)) + 40 * 0.02;
    for (const bool sound : {false, true}) {
        SCOPED_TRACE(sound);
        Leaving leaving(DisplayMode::Cga, sound);
        auto& run = leaving.tp;
        run.keyboard.Press(Ch('y'));
        ExitSequence(leaving.ctx);
        EXPECT_NEAR(run.clock.slept, BannerWaits, 1e-9);
        const auto& tones = run.speaker.tones;
        if (!sound) {
            EXPECT_TRUE(tones.empty());
            continue;
        }
        const double toneSeconds =
            std::accumulate(tones.begin(), tones.end(), 0.0,
                            [](double sum, const auto& t) { return sum + t.seconds; });
        EXPECT_NEAR(toneSeconds, TicksToSeconds(ToneTicks), 1e-9);
        ASSERT_EQ(tones.size(), 66u + 77u + 40u);
        // The wipe falls from 7000 to 500 Hz; the closing fall from 5000 to 125 Hz.
        for (int k = 0; k < 66; ++k) EXPECT_EQ(tones[k].hz, 7000 - 100 * k);
        for (int k = 0; k < 40; ++k) EXPECT_EQ(tones[66 + 77 + k].hz, 5000 - 125 * k);
    }
}

}  // namespace
}  // namespace tabry
