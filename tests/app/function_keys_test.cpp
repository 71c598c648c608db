/*
 * Tests what the function keys do when they are pressed while the program waits for a key. The
 * fixture arms the keys on a test platform, and its helper queues a batch of keys, releases it and
 * has ServeEvents run the matching actions. The tests then read the outcome from the settings,
 * screen, palette, speaker tones and pending keys that the context and platform share. The later
 * tests cover the arming itself: disarmed keys, actions that disarm or meet their own key, and the
 * two that leave by an exception.
 */
#include "app/settings_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

class FunctionKeysTest : public ::testing::Test {
  protected:
    FunctionKeysTest() {
        LoadTables(ctx_.tables);
        ArmFunctionKeys(ctx_);
        // The field under way, as the toggles must find it again: colours 7 on 1, cursor at row
        // 10, column 51.
        ctx_.ui.KeepColours({7, 1});
        ctx_.ui.KeepPlace(10, 51);
    }
    // Presses the keys and lets the program serve them, as any wait for a key does.
    void Press(std::initializer_list<Key> keys) {
        tp_.keyboard.Press(keys);
        tp_.keyboard.ReleaseNext();
        ServeEvents(ctx_.ui);
    }

    // The platform is declared first because the context is built from it and must be destroyed
    // before it.
    TestPlatform tp_;
    Context ctx_{tp_.platform};
};

TEST_F(FunctionKeysTest, TogglesShowTheirIndicatorsAndPutTheFieldBack) {
    Press({F(5)});
    EXPECT_TRUE(ctx_.state.settings.soundPrompts);
    // The trailing blank counts: it fills the ninth column, where "Sound Off" has its last letter.
    EXPECT_EQ(ctx_.screen.RowText(24, 10, 18), "Sound On ");
    EXPECT_EQ(ctx_.screen.At(24, 10).attr, MakeAttr(7, 1));
    EXPECT_EQ(ctx_.screen.CursorRow(), 10);
    EXPECT_EQ(ctx_.screen.CursorCol(), 51);
    EXPECT_EQ(ctx_.screen.Fg(), 7);
    EXPECT_EQ(ctx_.screen.Bg(), 1);

    // One batch: the second F5 undoes the first press, while date and sort start on and go off.
    Press({F(5), F(6), F(7)});
    EXPECT_FALSE(ctx_.state.settings.soundPrompts);
    EXPECT_FALSE(ctx_.state.settings.printDate);
    EXPECT_FALSE(ctx_.state.settings.sortFiles);
    EXPECT_EQ(ctx_.screen.RowText(24, 10, 18), "Sound Off");
    EXPECT_EQ(ctx_.screen.RowText(24, 65, 72), "Date Off");
    EXPECT_EQ(ctx_.screen.RowText(23, 65, 72), "Sort Off");
}

TEST_F(FunctionKeysTest, EgaAndMonochromeRemapThePalette) {
    Press({F(4)});
    EXPECT_EQ(ctx_.state.settings.displayMode, DisplayMode::Ega);
    EXPECT_EQ(ctx_.screen.RowText(23, 10, 19), "EGA Colors");
    Palette ega = DefaultPalette;
    ega[1] = 20;
    ega[4] = 33;
    ega[3] = 38;
    ega[7] = 35;
    ega[8] = 41;
    ega[14] = 50;
    ega[6] = 54;
    EXPECT_EQ(ctx_.screen.CurrentPalette(), ega);

    // F4 leads back from EGA to CGA first, since F3 does nothing in EGA. Entries 6 and 7, which
    // EGA changed and monochrome does not set, must be at their defaults again.
    Press({F(4), F(3)});
    EXPECT_EQ(ctx_.state.settings.displayMode, DisplayMode::Mono);
    EXPECT_EQ(ctx_.screen.RowText(23, 10, 19), "Monochrome");
    Palette mono = DefaultPalette;
    mono[1] = 0;
    mono[3] = 7;
    mono[4] = 0;
    mono[5] = 0;
    mono[8] = 0;
    mono[14] = 15;
    EXPECT_EQ(ctx_.screen.CurrentPalette(), mono);

    Press({F(3)});
    EXPECT_EQ(ctx_.state.settings.displayMode, DisplayMode::Cga);
    EXPECT_EQ(ctx_.screen.RowText(23, 10, 19), "CGA Colors");
    EXPECT_EQ(ctx_.screen.CurrentPalette(), DefaultPalette);
}

TEST_F(FunctionKeysTest, MonochromeInEgaAndEgaInMonochromeDoNothing) {
    for (const auto& [mode, key] :
         {std::pair{DisplayMode::Ega, 3}, std::pair{DisplayMode::Mono, 4}}) {
        ctx_.state.settings.displayMode = mode;
        // Row 2 differs from the kept row 10, so an action that put the field back would show in
        // the cursor check below.
        ctx_.screen.Locate(2, 2);
        const auto cells = ctx_.screen.Cells();
        const auto palette = ctx_.screen.CurrentPalette();
        Press({F(key)});
        EXPECT_EQ(ctx_.state.settings.displayMode, mode);
        EXPECT_EQ(ctx_.screen.Cells(), cells);
        EXPECT_EQ(ctx_.screen.CurrentPalette(), palette);
        EXPECT_EQ(ctx_.screen.CursorRow(), 2);
    }
}

TEST_F(FunctionKeysTest, RefreshStatusShowsEveryIndicatorAndChangesNoSetting) {
    // Sorting goes off so that one indicator has to show a value other than its default.
    ctx_.state.settings.sortFiles = false;
    const ProgramState before = ctx_.state;
    Press({F(2), F(2)});
    EXPECT_EQ(ctx_.state.settings.soundPrompts, before.settings.soundPrompts);
    EXPECT_EQ(ctx_.state.settings.printDate, before.settings.printDate);
    EXPECT_EQ(ctx_.state.settings.sortFiles, before.settings.sortFiles);
    EXPECT_EQ(ctx_.state.settings.displayMode, before.settings.displayMode);
    EXPECT_EQ(ctx_.screen.RowText(23, 10, 19), "CGA Colors");
    EXPECT_EQ(ctx_.screen.RowText(24, 10, 18), "Sound Off");
    EXPECT_EQ(ctx_.screen.RowText(23, 65, 72), "Sort Off");
    EXPECT_EQ(ctx_.screen.RowText(24, 65, 72), "Date On ");
}

TEST_F(FunctionKeysTest, AttentionTunePlaysWithSoundOff) {
    ASSERT_FALSE(ctx_.state.settings.soundPrompts);
    Press({F(8)});
    std::vector<double> notes;
    // Tones of 0 Hz are left out, so that only the sounding notes are counted.
    for (const auto& tone : tp_.speaker.tones)
        if (tone.hz > 0) notes.push_back(tone.hz);
    ASSERT_EQ(notes.size(), 8u);
    for (std::size_t i = 0; i < notes.size(); ++i)
        EXPECT_NEAR(notes[i], i % 2 == 0 ? 293.66 : 440.0, 0.01);
}

TEST_F(FunctionKeysTest, DisarmedKeysAndOtherKeysStay) {
    ctx_.functionKeys.Disarm(FunctionKey::F5);
    Press({Ch('a'), F(5), Ch('b')});
    EXPECT_FALSE(ctx_.state.settings.soundPrompts);
    // F5 is gone too: disarmed, it neither acts nor stays among the pending keys, which hold the
    // letters in the order typed.
    ASSERT_EQ(ctx_.pendingKeys.size(), 2u);
    EXPECT_EQ(ctx_.pendingKeys[0], Ch('a'));
    EXPECT_EQ(ctx_.pendingKeys[1], Ch('b'));
}

// An action owns what it captured until it ends, even when it disarms or re-arms its own key.
TEST_F(FunctionKeysTest, AnActionThatDisarmsItsOwnKeyRunsToItsEnd) {
    const std::string captured(64, 'x');  // beyond the small-buffer size of std::function
    std::string seen;
    ctx_.functionKeys.Arm(FunctionKey::F1, [this, captured, &seen] {
        // Were the stored function destroyed here, the next line would read a dead capture.
        ctx_.functionKeys.Disarm(FunctionKey::F1);
        seen = captured;
    });
    Press({F(1), F(1)});
    EXPECT_EQ(seen, captured);
    EXPECT_FALSE(ctx_.functionKeys.IsArmed(FunctionKey::F1));
    EXPECT_FALSE(ctx_.functionKeys.IsRunning(FunctionKey::F1));
}

TEST_F(FunctionKeysTest, RestartAndExitUnwind) {
    tp_.keyboard.Press(F(9));
    tp_.keyboard.ReleaseNext();
    try {
        ServeEvents(ctx_.ui);
        FAIL() << "F9 came back";
    } catch (const Unwind& u) {
        EXPECT_EQ(u.reason, Unwind::Reason::Restart);
    }
    // The running mark must be cleared even when the action leaves by an exception.
    EXPECT_FALSE(ctx_.functionKeys.IsRunning(FunctionKey::F9));
    tp_.keyboard.Press(F(10));
    tp_.keyboard.ReleaseNext();
    try {
        ServeEvents(ctx_.ui);
        FAIL() << "F10 came back";
    } catch (const Unwind& u) {
        EXPECT_EQ(u.reason, Unwind::Reason::ExitSequence);
    }
}

// An action that waits for a key does not re-enter itself when its key is pressed again.
int nestedRuns = 0;
void WaitingAction(Context& ctx) {
    ++nestedRuns;
    ReadKey(ctx.ui);
}

TEST_F(FunctionKeysTest, AnActionDoesNotReenterItself) {
    // The counter is global and outlives the fixture, so a repeated run has to start it from zero.
    nestedRuns = 0;
    ctx_.functionKeys.Arm(FunctionKey::F1, [this] { WaitingAction(ctx_); });
    // The first F1 starts the action, whose ReadKey meets the second F1, starts no new run for it
    // and returns with the x.
    tp_.keyboard.Press({F(1), F(1), Ch('x')});
    tp_.keyboard.ReleaseNext();
    ServeEvents(ctx_.ui);
    EXPECT_EQ(nestedRuns, 1);
    EXPECT_TRUE(ctx_.pendingKeys.empty());  // the action read the x
}

}  // namespace
}  // namespace tabry
