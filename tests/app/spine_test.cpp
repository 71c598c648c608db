/*
 * Drives the program on a TestPlatform with scripted keys, a recording printer and a readable
 * screen, from start-up to the label type step. The StartUp tests build a Context themselves and
 * call StartUp once; the MainLoop tests hand the platform to RunProgram, which reports each new
 * Context through a callback and ends with ScriptEnded when the keys run out. Their checks on the
 * state run in the keyboard's onExhausted hook, at that last wait. BuildCapacitySummary is tested
 * alone, without a platform.
 */
#include <gtest/gtest.h>

#include "app/capacity_summary.h"
#include "app/program.h"
#include "foundation/context.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

TEST(StartUp, ShowsThePrinterReminderWhileSendingTheFirstCode) {
    TestPlatform tp;
    Context ctx(tp.platform);
    std::string reminder;
    int reminderAttr = -1;
    // The reminder is gone again by the time StartUp returns, so it is copied from the screen
    // while the code is being written.
    tp.printer.onWrite = [&] {
        reminder = ctx.screen.RowText(12, 30, 49);
        reminderAttr = ctx.screen.At(12, 30).attr;
    };
    EXPECT_TRUE(StartUp(ctx));
    EXPECT_EQ(tp.printer.bytes,
              "\x1B"
              "O");
    EXPECT_EQ(reminder, "Turn Your Printer ON");
    EXPECT_EQ(reminderAttr, MakeAttr(31, 1));
    EXPECT_EQ(ctx.screen.RowText(12, 30, 41), std::string(12, ' ')) << "cleared after the code";
}

// The panel keeps 0x30 on both displays, while its shadow and the emblem change with the display
// kind. The kind is set before the Context is built, so that start-up already sees it.
TEST(StartUp, DrawsTheMainWindowInColourOrMonochrome) {
    for (const bool mono : {false, true}) {
        TestPlatform tp;
        tp.display.monochrome = mono;
        Context ctx(tp.platform);
        EXPECT_TRUE(StartUp(ctx));
        SCOPED_TRACE(mono ? "mono" : "colour");
        EXPECT_EQ(ctx.state.settings.displayMode, mono ? DisplayMode::Mono : DisplayMode::Cga);
        EXPECT_EQ(ctx.screen.At(20, 8).attr, mono ? 0x70 : 0x00);  // shadow (mono: white frame)
        // Outside the window: the screen as cleared after the reminder, in its colours.
        EXPECT_EQ(ctx.screen.At(2, 75).attr, mono ? 0x70 : MakeAttr(31, 1));
        EXPECT_EQ(ctx.screen.At(3, 9).attr, 0x30);  // panel
        EXPECT_EQ(ctx.screen.At(19, 74).attr, 0x30);
        EXPECT_EQ(ctx.screen.At(21, 10).attr, MakeAttr(31, 1));
        EXPECT_EQ(ctx.screen.At(8, 42).attr, mono ? MakeAttr(7, 0) : MakeAttr(9, 3));  // emblem
        EXPECT_EQ(ctx.screen.At(12, 42).attr, mono ? MakeAttr(15, 0) : MakeAttr(0, 3));
        EXPECT_NE(ctx.screen.At(8, 42).ch, ' ');
    }
}

TEST(StartUp, LoadsTheTablesAndReadsTheCommandLine) {
    TestPlatform tp;
    tp.system.tail = "/Q2B";
    Context ctx(tp.platform);
    EXPECT_TRUE(StartUp(ctx));
    EXPECT_EQ(ctx.tables.Code(PrinterCode::FormFeed), "\x0C");
    EXPECT_EQ(ctx.tables.SizeName(LabelSize::In35x15), " 3.5 x 1.5  Label");
    EXPECT_EQ(Capacity(ctx.tables.fileRowTable, 6, LabelType::OnlyFiles), 10);
    EXPECT_EQ(ctx.state.settings.printerModel, PrinterModel::Lq);
    EXPECT_EQ(Number(ctx.state.presets.presetSize), 2);
    EXPECT_EQ(ctx.state.presets.presetDrive, "B");
    EXPECT_TRUE(ctx.functionKeys.IsArmed(FunctionKey::F2));
    EXPECT_TRUE(ctx.functionKeys.IsArmed(FunctionKey::F10));
    // F1 is not armed yet at this point; the test of the type step finds it armed later.
    EXPECT_FALSE(ctx.functionKeys.IsArmed(FunctionKey::F1));
}

// Runs the program on the platform until its script ends, calling `check` on the live state.
void RunUntilScriptEnds(TestPlatform& tp, const std::function<void(Context&)>& check) {
    Context* current = nullptr;
    // The hook reads the pointer when the keys run out, not when it is installed, so null is fine
    // here as long as RunProgram's callback has set it by then.
    tp.keyboard.onExhausted = [&] { check(*current); };
    EXPECT_THROW(RunProgram(tp.platform, [&](Context& ctx) { current = &ctx; }), ScriptEnded);
}

TEST(MainLoop, RestartDropsTheStateAndAppliesThePresetsAgain) {
    TestPlatform tp;
    tp.system.tail = "/Q1A";
    tp.disk.AddFile('A', "README.TXT", "hello");
    tp.keyboard.Press({F(5), F(9)});  // sound on, then restart at the first wait
    int starts = 0;
    Context* current = nullptr;
    tp.keyboard.onExhausted = [&] {
        EXPECT_EQ(starts, 2);
        EXPECT_FALSE(current->state.settings.soundPrompts)
            << "settings changed with function keys are lost";
        EXPECT_EQ(Number(current->state.menu.labelSize), 1) << "the size preset applied again";
        EXPECT_EQ(Number(current->state.menu.driveChoice), 1) << "the drive preset applied again";
        EXPECT_EQ(current->state.settings.printerModel, PrinterModel::Lq);
    };
    EXPECT_THROW(RunProgram(tp.platform,
                            [&](Context& ctx) {
                                ++starts;
                                current = &ctx;
                            }),
                 ScriptEnded);
    // Each start sends its first code again; the port is the same one.
    EXPECT_EQ(std::count(tp.printer.bytes.begin(), tp.printer.bytes.end(), 'O'), 2);
}

// Keys typed after F9 are the keyboard's, not the program's: the new start reads them.
TEST(MainLoop, KeysTypedAheadOfARestartReachTheNewStart) {
    TestPlatform tp;
    // The first start uses up F9, and Down moves the new menu's bar from size 1 to size 2. Keys
    // lost in the restart would leave that size unchosen.
    tp.keyboard.Press({F(9), Down, Enter});  // restart, then size 2 in the new size menu
    int starts = 0;
    Context* current = nullptr;
    tp.keyboard.onExhausted = [&] {
        EXPECT_EQ(starts, 2);
        EXPECT_EQ(Number(current->state.menu.labelSize), 2);
    };
    EXPECT_THROW(RunProgram(tp.platform,
                            [&](Context& ctx) {
                                ++starts;
                                current = &ctx;
                            }),
                 ScriptEnded);
}

TEST(MainLoop, EscapeInTheDriveMenuChangesThePaperFeedForTheRun) {
    {
        // Back in the size menu: the old box's top lines are blanked before it draws again.
        TestPlatform tp;
        tp.keyboard.Press(Enter);  // size 1
        tp.keyboard.Press(Esc);    // leave the drive menu
        RunUntilScriptEnds(tp, [&](Context& ctx) {
            EXPECT_EQ(ctx.state.menu.driveMenuEscaped, 1);
            EXPECT_EQ(ctx.screen.RowText(4, 12, 34), std::string(23, ' '));
            EXPECT_EQ(ctx.screen.At(4, 12).attr, 0x30);
        });
    }
    TestPlatform tp;
    tp.keyboard.Press(Enter);  // size 1
    tp.keyboard.Press(Esc);    // leave the drive menu
    tp.keyboard.Press(Enter);  // size 1 again
    RunUntilScriptEnds(tp, [&](Context& ctx) { EXPECT_EQ(ctx.state.menu.driveMenuEscaped, 1); });
    const std::string& bytes = tp.printer.bytes;
    // ESC 3 sets the line spacing on an Epson printer: 12 units before the drive menu is escaped,
    // 2 after. The literal is split because 3 is a hexadecimal digit and would be read as part of
    // the \x1B escape.
    const std::string first =
        "\x1B"
        "3\x0C\r\n";
    const std::string again =
        "\x1B"
        "3\x02\r\n";
    // This must hold before the next search, which would find nothing with npos as its start. Both
    // strings are five bytes long, so it also keeps the subtraction in the last check from
    // wrapping round.
    ASSERT_NE(bytes.find(first), std::string::npos);
    EXPECT_NE(bytes.find(again, bytes.find(first)), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - again.size()), again);
}

TEST(MainLoop, SortToggleEndsOnceADriveIsChosen) {
    TestPlatform tp;
    tp.disk.AddFile('A', "README.TXT", "hello");
    tp.keyboard.Press(Enter);         // size 1
    tp.keyboard.Press(Enter);         // drive A: the disk is read
    // F7 is no longer armed at the type menu, so pressing it leaves sortFiles at its start value,
    // true.
    tp.keyboard.Press({F(7), F(2)});  // at the type menu
    RunUntilScriptEnds(tp, [&](Context& ctx) {
        EXPECT_TRUE(ctx.state.settings.sortFiles);
        EXPECT_FALSE(ctx.functionKeys.IsArmed(FunctionKey::F7));
        EXPECT_EQ(ctx.screen.RowText(23, 65, 72), "Sort On ");
    });
}

TEST(MainLoop, TypeStepLooksUpTheCapacityAndTheVolumeLabel) {
    // Each tail presets size, drive and type, so the type step is reached without a key. In "/ 2A
    // 1" blanks fill the printer and sort places, which keeps the type digit at its own. 12 files
    // in 3 rows make 4 a row, 50 in 10 rows make 5.
    struct Case {
        const char* tail;
        const char* label;
        int logoSpan, notes, fileRows, maxFiles;
        const char* title;
    } cases[] = {
        {"/ 2A 1", "WORK DISK  ", 7, 3, 3, 12, "WORK DISK   "},
        {"/Q4A 5", nullptr, 0, 0, 10, 50, "<- Unnamed Disk ->"},
        {"/ 1A 1", "X          ", 6, 2, 0, 0, "X           "},
    };
    for (const Case& c : cases) {
        TestPlatform tp;
        tp.system.tail = c.tail;
        tp.disk.AddFile('A', "README.TXT", "hello");
        // A null label becomes nullopt, a disk without a volume label. A label of 11 characters
        // gives a title of 12, with one more space at the end.
        tp.disk.AddDrive('A').label = c.label ? std::optional<std::string>(c.label) : std::nullopt;
        RunUntilScriptEnds(tp, [&](Context& ctx) {
            SCOPED_TRACE(c.tail);
            const ProgramState& s = ctx.state;
            EXPECT_EQ(s.menu.logoSpan, c.logoSpan);
            EXPECT_EQ(s.menu.noteLineCount, c.notes);
            EXPECT_EQ(s.menu.fileRowCount, c.fileRows);
            EXPECT_EQ(s.menu.maxFiles, c.maxFiles);
            EXPECT_EQ(s.label.labelTitle, c.title);
            EXPECT_TRUE(ctx.functionKeys.IsArmed(FunctionKey::F1));
        });
    }
}

// The arguments are type, size, note lines and files. A count of 0 drops its phrase, as the files
// do for type 1 on size 1, and type 6 names no count although 7 is passed. "(max)" follows the
// file count, or the notes when the logo is the large one.
TEST(CapacitySummary, TextsByType) {
    EXPECT_EQ(BuildCapacitySummary(LabelTypeOf(1), LabelSizeOf(2), 3, 12),
              "Printing Logo + 3 lines of Notes + 12 files (max)");
    EXPECT_EQ(BuildCapacitySummary(LabelTypeOf(1), LabelSizeOf(1), 2, 0),
              "Printing Logo + 2 lines of Notes");
    EXPECT_EQ(BuildCapacitySummary(LabelTypeOf(2), LabelSizeOf(2), 6, 0),
              "Printing Large Logo + 6 lines of Notes (max)");
    EXPECT_EQ(BuildCapacitySummary(LabelTypeOf(3), LabelSizeOf(4), 0, 35),
              "Printing Logo + 35 files (max)");
    EXPECT_EQ(BuildCapacitySummary(LabelTypeOf(4), LabelSizeOf(2), 4, 32),
              "Printing 4 lines of Notes + 32 files (max)");
    EXPECT_EQ(BuildCapacitySummary(LabelTypeOf(5), LabelSizeOf(4), 0, 65),
              "Printing 65 files (max)");
    EXPECT_EQ(BuildCapacitySummary(LabelTypeOf(6), LabelSizeOf(2), 7, 0), "Printing Notes only");
}

}  // namespace
}  // namespace tabry
