/*
 * Tests for the two last steps before printing: the label count dialog with its yes/no questions,
 * and the prompt that waits for the printer. CountRig and ReadyRig set up the state that the step
 * before would leave, the keys are scripted, and a test either runs to the result or stops at the
 * wait where the script ends. The dialog goes from the count to the master question and, when the
 * disk has more files than the label holds, to the file labels question; Up steps back one and Esc
 * leaves. The answers are read from ctx.state, and the printer step is judged by the bytes and
 * tones it sends.
 */
#include "dialogs/label_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen_steps.h"
#include "app/settings_keys.h"
#include "dialogs/entry_rig.h"
#include "foundation/timing.h"
#include "label/label_layout.h"
#include "printing/epson_codes.h"
#include "printing/primitives.h"

namespace tabry {
namespace {

using namespace test;

// A macro, so that it joins the string literals around it at compile time. The order matters to
// the printer: ESC @ resets it, so settings meant to last must follow, and ESC C counts lines in
// the spacing in force, so it comes after ESC 0. Twelve lines of 1/8 inch make a 1.5 inch page.
#define ALIGNMENT_FEED ESC "3\x02" CRLF ESC "@" ESC "0" ESC "C\x0C" ESC "3\x12" CRLF

const std::string Title = Padded("MYDISK", 18);
const std::string CountPrompt = "How many labels do you want to print? (1-99)";
const std::string MasterQuestion = "Is one label for the original Master Disk? (Y/N)";
const std::string Summary = "Printing Logo + 3 lines of Notes + 12 files (max)";

// F1 needs some action in order to be armed. These tests ask whether it is armed and do not press
// it.
void DoNothing(Context&) {}

// As the notes dialog leaves things: size 2, logo + notes + files (12 files at most), a
// 10-file disk, the title and code entered, the fields last in white on blue, the dialog's
// black on cyan selected, F1 armed.
struct CountRig : EntryRig {
    CountRig() {
        ProgramState& s = ctx.state;
        s.menu.labelSize = LabelSizeOf(2);
        s.menu.labelType = LabelTypeOf(1);
        s.menu.maxFiles = 12;
        s.label.capacitySummary = Summary;
        s.label.labelTitle = Title;
        s.label.libraryCode = "LIB001";
        ctx.ui.KeepColours({7, 1});
        // Left over from an earlier run on purpose: the dialog has to set it back to 0.
        s.print.labelsPrinted = 2;
        // Fewer than the 12 files the label holds, so the file labels question is not asked unless
        // a test raises this.
        ctx.catalogue.fileCount = 10;
        ctx.screen.SelectColours(0, 3);
        // The lambda keeps a pointer to this rig, so a rig must not be copied or moved once it is
        // built.
        ctx.functionKeys.Arm(FunctionKey::F1, [&] { DoNothing(ctx); });
    }
    EntryResult Run() { return RunLabelCount(ctx); }
    // Runs until the dialog waits for a key that the script does not hold.
    void RunToWait() { EXPECT_THROW((void)RunLabelCount(ctx), ScriptEnded); }
    // Row and column of the field or answer cell the dialog waits at.
    std::pair<int, int> WaitingAt() const {
        return {ctx.ui.Kept().inputRow, ctx.ui.Kept().inputCol};
    }
    // The method's name hides the type Screen inside the class, hence the qualified return type.
    const tabry::Screen& Screen() const { return ctx.screen; }
};

TEST(LabelCount, PanelAndCountField) {
    CountRig rig;
    Screen& screen = rig.ctx.screen;
    screen.Locate(4, 11);
    // The 61 characters cover columns 11 to 71. The dialog blanks 12 to 70, so the X left at both
    // ends marks the exact width it clears.
    screen.Print(std::string(61, 'X'));
    rig.RunToWait();

    EXPECT_EQ(screen.RowText(4, 11, 71), "X" + std::string(59, ' ') + "X");
    EXPECT_TRUE(RowAttrIs(screen, 4, 12, 70, BlackOnCyan));
    EXPECT_EQ(screen.RowText(8, 16, 66), " " + Summary + " ");
    // The prompt's 44 characters end at column 60. Column 61 is a gap and the two-cell field is at
    // 62 and 63.
    EXPECT_EQ(screen.RowText(10, 17, 63), CountPrompt + "   ");
    EXPECT_TRUE(RowAttrIs(screen, 10, 17, 61, BlackOnCyan));
    EXPECT_TRUE(RowAttrIs(screen, 10, 62, 63, WhiteOnBlue));
    EXPECT_EQ(rig.WaitingAt(), std::make_pair(10, 62));
    EXPECT_EQ(screen.CursorRow(), 10);
    EXPECT_EQ(screen.CursorCol(), 63) << "a blank count fills from the right";
    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_EQ(rig.ctx.state.print.labelsPrinted, 0);
}

TEST(LabelCount, PanelBands) {
    struct Case {
        DisplayMode mode;
        // The columns sit on the edges of the bands, where one colour gives way to the next, so a
        // band that is one column too wide or too narrow fails.
        std::vector<std::pair<int, std::uint8_t>> attrs;  // column, attribute on rows 7..19
    };
    const std::vector<Case> cases = {
        {DisplayMode::Cga,
         {{1, 0x10},
          {6, 0x10},
          {7, 0x07},
          {8, 0x07},
          {9, 0x30},
          {74, 0x30},
          {75, 0x10},
          {79, 0x10}}},
        {DisplayMode::Mono,
         {{6, 0x10}, {7, 0x70}, {8, 0x70}, {9, 0x30}, {75, 0x70}, {76, 0x70}, {77, 0x10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == DisplayMode::Mono ? "Mono" : "Cga");
        CountRig rig;
        rig.ctx.state.settings.displayMode = c.mode;
        // A colour pair that the panel does not use, on rows 6 and 20 as well as on 7 and 19, so
        // that cells the panel must leave alone can be told from those it paints.
        rig.ctx.screen.SelectColours(5, 5);
        for (const int row : {6, 7, 19, 20}) {
            rig.ctx.screen.Locate(row, 1);
            rig.ctx.screen.Print(std::string(80, 'X'));
        }
        // Back to the black on cyan in which the dialog expects to be entered.
        rig.ctx.screen.SelectColours(0, 3);
        rig.RunToWait();
        const Screen& screen = rig.Screen();
        for (const auto& [col, attr] : c.attrs) {
            SCOPED_TRACE(col);
            EXPECT_EQ(screen.At(7, col).attr, attr);
            EXPECT_EQ(screen.At(19, col).attr, attr);
            EXPECT_EQ(screen.At(20, col).attr, MakeAttr(5, 5));
        }
        // The panel stops at column 79, so the last column keeps its X and its colours.
        EXPECT_EQ(screen.At(7, 80).attr, MakeAttr(5, 5));
        EXPECT_EQ(screen.RowText(19, 1, 79), std::string(79, ' '));
        EXPECT_EQ(screen.RowText(7, 1, 16), std::string(16, ' '));
        EXPECT_EQ(screen.At(7, 80).ch, 'X');
        EXPECT_EQ(screen.RowText(6, 1, 80), std::string(80, 'X'));
        EXPECT_EQ(screen.RowText(20, 1, 80), std::string(80, 'X'));
    }
}

TEST(LabelCount, CountsOutsideOneToNinetyNineAreOfferedAgain) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::string shown;  // columns 61 to 63 at the next wait
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"Zero", {Ch('0'), Enter}, "   ", false},        {"BlankField", {Enter}, "   ", false},
        {"Negative", {Ch('-'), Ch('5')}, " -5", false},  {"One", {Ch('1'), Enter}, " 1 ", true},
        {"NinetyNine", {Ch('9'), Ch('9')}, " 99", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountRig rig;
        rig.ctx.state.settings.soundPrompts = true;
        rig.Keys(c.keys);
        rig.RunToWait();
        const Screen& screen = rig.Screen();
        // Column 61 is the gap before the field, so " 1 " is a 1 in the left cell, just as it was
        // typed. A refused 0 comes back as a blank field.
        EXPECT_EQ(screen.RowText(10, 61, 63), c.shown);
        EXPECT_EQ(screen.At(10, 61).attr, RedOnCyan);
        if (!c.accepted) {
            // The field again, beeped for again, holding what was typed.
            EXPECT_EQ(rig.WaitingAt(), std::make_pair(10, 62));
            EXPECT_TRUE(RowAttrIs(screen, 10, 62, 63, WhiteOnBlue));
            // One beep for the first offer of the field and one for the second.
            EXPECT_EQ(rig.ToneFrequencies(), (std::vector<double>{2500, 2500}));
            continue;
        }
        EXPECT_TRUE(RowAttrIs(screen, 10, 62, 63, RedOnCyan));
        // The question's 48 characters end at column 64, and after two blanks the answer cell at
        // 67 already holds N.
        EXPECT_EQ(screen.RowText(12, 17, 67), MasterQuestion + "  N");
        EXPECT_TRUE(RowAttrIs(screen, 12, 17, 67, BlackOnCyan));
        EXPECT_EQ(rig.WaitingAt(), std::make_pair(12, 67));
        // A new accepted case needs its own number here, since anything other than " 1 " is
        // expected to give 99.
        EXPECT_EQ(rig.ctx.state.print.labelsRequested, c.shown == " 1 " ? 1 : 99);
    }
}

TEST(LabelCount, TitleLineBySizeAndDate) {
    struct Case {
        int size;
        bool printDate;
        std::string pad;  // between the title and the code
        // The title's 18 characters, the pad, and the 9 of "LIB001 M ". At size 4 with the date on
        // that is 18 + 8 + 9 = 35. At sizes 3 and 4, turning the date off widens the pad by six.
        std::size_t length;
    };
    const std::vector<Case> cases = {
        {1, true, "  ", 29},
        {1, false, "  ", 29},
        {2, false, "  ", 29},
        {3, true, " ", 28},
        {3, false, std::string(7, ' '), 34},
        {4, true, std::string(8, ' '), 35},
        {4, false, std::string(14, ' '), 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.printDate ? " date on" : " date off"));
        CountRig rig;
        ProgramState& s = rig.ctx.state;
        s.menu.labelSize = LabelSizeOf(c.size);
        s.settings.printDate = c.printDate;
        // Set beforehand, so the false expected below has to come from the dialog. Ten files fit
        // on the label, and that clears it without a question.
        s.print.continuationLabels = true;
        s.label.labelTitle = Title + "  LIB001* ";  // only the first 18 characters are the title
        rig.Keys({Ch('1'), Enter, Ch('y')});
        EXPECT_EQ(rig.Run(), EntryResult::Forward);
        // TitleLineOf builds the line from the state and the master answer: M marks the master
        // label and * any other.
        const std::string line = TitleLineOf(s, s.print.masterLabel);
        EXPECT_EQ(line, Title + c.pad + "LIB001 M ");
        EXPECT_EQ(line.size(), c.length);
        EXPECT_EQ(FittedTo(s.label.labelTitle, TitleWidth), Title);
        EXPECT_TRUE(s.print.masterLabel);
        EXPECT_FALSE(s.print.continuationLabels);
        EXPECT_EQ(s.print.labelsRequested, 1);
        EXPECT_EQ(rig.Screen().At(12, 67).ch, 'Y');
        EXPECT_EQ(rig.Screen().At(12, 67).attr, RedOnCyan);
        EXPECT_EQ(rig.Screen().RowText(14, 17, 70), std::string(54, ' '))
            << "a label that holds every file asks nothing about file labels";
    }
}

TEST(LabelCount, BackFromTheMasterQuestionToTheCount) {
    CountRig rig;
    rig.Keys({Ch('1'), Enter, Up});
    rig.RunToWait();
    const Screen& screen = rig.Screen();
    EXPECT_EQ(rig.WaitingAt(), std::make_pair(10, 62));
    // The field offers the count; now in the dialog's black on cyan.
    EXPECT_EQ(screen.RowText(10, 62, 63), " 1");
    EXPECT_TRUE(RowAttrIs(screen, 10, 62, 63, BlackOnCyan));
    EXPECT_EQ(screen.CursorCol(), 63);

    CountRig again;
    // Shift+Tab goes back as Up does. The 3 then replaces the 1 in the last cell and ends the
    // entry without Enter, so the count is 3 and not 13.
    again.Keys({Ch('1'), Enter, Ext(scan::ShiftTab), Ch('3'), Ch('n')});
    EXPECT_EQ(again.Run(), EntryResult::Forward);
    EXPECT_EQ(again.ctx.state.print.labelsRequested, 3);
    EXPECT_EQ(TitleLineOf(again.ctx.state, again.ctx.state.print.masterLabel),
              Title + "  LIB001 * ");
}

// 20 files on a label for 12: 8 go on file labels.
struct OverflowRig : CountRig {
    OverflowRig() { ctx.catalogue.fileCount = 20; }
};

TEST(LabelCount, FileLabelsQuestionAndBackToTheMasterQuestion) {
    OverflowRig rig;
    rig.ctx.state.settings.soundPrompts = true;
    // Count 2, master yes, then Up from the file labels question, master no, file labels yes. The
    // second master answer must replace the first.
    rig.Keys({Ch('2'), Enter, Ch('y'), Up, Ch('n'), Ch('y')});
    EXPECT_EQ(rig.Run(), EntryResult::Forward);
    const ProgramState& s = rig.ctx.state;
    const Screen& screen = rig.Screen();
    EXPECT_EQ(TitleLineOf(s, s.print.masterLabel), Title + "  LIB001 * ")
        << "the master answer changed to N";
    // The code and the mark are not stored in the title, so answering the master question twice
    // cannot add them twice.
    EXPECT_EQ(s.label.labelTitle, Title);
    EXPECT_TRUE(s.print.continuationLabels);
    EXPECT_EQ(s.print.labelsRequested, 2);
    EXPECT_EQ(screen.RowText(14, 17, 69), "Do you want file labels for    8 other files? (Y/N) Y");
    EXPECT_TRUE(RowAttrIs(screen, 14, 17, 68, BlackOnCyan));
    EXPECT_EQ(screen.At(14, 69).attr, RedOnCyan);
    EXPECT_EQ(screen.At(12, 67).ch, 'N');
    EXPECT_EQ(screen.Fg(), 0);
    EXPECT_EQ(screen.Bg(), 3);
    // A beep before the count, each master question and each file-labels question.
    EXPECT_EQ(rig.ToneFrequencies(), std::vector<double>(5, 2500));
    EXPECT_TRUE(rig.ctx.functionKeys.IsArmed(FunctionKey::F1));
}

TEST(LabelCount, NoFileLabelsWhenDeclined) {
    OverflowRig rig;
    rig.ctx.state.print.continuationLabels = true;
    // The last Enter accepts the N already in the answer cell, which must clear the flag set
    // above.
    rig.Keys({Ch('2'), Enter, Ch('y'), Enter});
    EXPECT_EQ(rig.Run(), EntryResult::Forward);
    EXPECT_FALSE(rig.ctx.state.print.continuationLabels);
    EXPECT_EQ(TitleLineOf(rig.ctx.state, rig.ctx.state.print.masterLabel), Title + "  LIB001 M ");
    EXPECT_EQ(rig.Screen().At(14, 69).ch, 'N');
}

TEST(LabelCount, EscapeFromEachQuestion) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool helpArmed;
        bool masterAnswered;
    };
    const std::vector<Case> cases = {
        {"Count", {Esc}, true, false},
        {"Master", {Ch('1'), Enter, Esc}, true, false},
        {"FileLabels", {Ch('1'), Enter, Ch('y'), Esc}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverflowRig rig;
        rig.Keys(c.keys);
        EXPECT_EQ(rig.Run(), EntryResult::Escape);
        EXPECT_EQ(rig.ctx.functionKeys.IsArmed(FunctionKey::F1), c.helpArmed);
        // An answer given before Esc stays in the state, so the master label remains chosen when
        // the user leaves from the file labels question.
        EXPECT_EQ(rig.ctx.state.print.masterLabel, c.masterAnswered);
        EXPECT_EQ(rig.ctx.state.label.labelTitle, Title);
    }
}

// As the ready step finds things after the count: black on cyan, F8 with its tune.
struct ReadyRig : EntryRig {
    explicit ReadyRig(bool sound = false) {
        ProgramState& s = ctx.state;
        s.settings.soundPrompts = sound;
        ctx.ui.KeepColours({0, 3});
        ctx.screen.SelectColours(0, 3);
        // Made visible first, so that finding it hidden during the prompt shows that the step hid
        // it.
        ctx.screen.ShowCursor(true);
        ArmFunctionKeys(ctx);
    }
    const tabry::Screen& Screen() const { return ctx.screen; }
};

TEST(PrinterReady, PromptWhileWaiting) {
    ReadyRig rig;
    std::string reminder;
    std::uint8_t reminderAttr = 0;
    // The reminder is up while the printer is being written to, and the prompt later covers the
    // same row. It therefore has to be copied at the moment of the write, as the screen at the
    // final wait no longer shows it.
    rig.tp.printer.onWrite = [&] {
        reminder = rig.Screen().RowText(17, 25, 50);
        reminderAttr = rig.Screen().At(17, 31).attr;
    };
    EXPECT_THROW((void)RunPrinterReady(rig.ctx), ScriptEnded);
    const Screen& screen = rig.Screen();
    EXPECT_EQ(reminder, "      Turn Your Printer ON");
    EXPECT_EQ(reminderAttr, MakeAttr(31, 3));
    EXPECT_EQ(rig.tp.printer.bytes, ESC "8");
    EXPECT_EQ(screen.RowText(16, 25, 54), "  If the labels are lined up  ");
    EXPECT_EQ(screen.RowText(17, 25, 54), "     and the printer is ON    ");
    EXPECT_EQ(screen.RowText(18, 25, 54), "    Hit ANY KEY to continue   ");
    for (const int row : {16, 17, 18}) EXPECT_TRUE(RowAttrIs(screen, row, 25, 54, MakeAttr(30, 4)));
    EXPECT_FALSE(screen.CursorVisible());
    EXPECT_EQ(screen.Fg(), 0);
    EXPECT_EQ(screen.Bg(), 3);
    EXPECT_TRUE(
        rig.ctx.functionKeys.IsArmed(FunctionKey::F8));  // what it sends: ThreeFeedsThenAKey
}

TEST(PrinterReady, ThreeFeedsThenAKey) {
    ReadyRig rig;
    // F8 feeds the paper and goes on waiting, so it can be repeated. The space is the key that
    // ends the wait, and the body mode codes follow it.
    rig.Keys({F(8), F(8), F(8), Ch(' ')});
    EXPECT_EQ(RunPrinterReady(rig.ctx), EntryResult::Forward);
    EXPECT_EQ(rig.tp.printer.bytes, ESC "8" ALIGNMENT_FEED ALIGNMENT_FEED ALIGNMENT_FEED BODY_MODE);
    EXPECT_FALSE(rig.ctx.functionKeys.IsArmed(FunctionKey::F8));
    const Screen& screen = rig.Screen();
    for (const int row : {16, 17, 18}) {
        // The prompt is wiped back to the panel's colours, not left standing for the printing
        // step.
        EXPECT_EQ(screen.RowText(row, 25, 54), std::string(30, ' '));
        EXPECT_TRUE(RowAttrIs(screen, row, 25, 54, BlackOnCyan));
    }
}

TEST(PrinterReady, EscapeLeavesWithoutSweepOrBodyMode) {
    // Sound is on, so the silence checked below is due to Esc and not to the setting.
    ReadyRig rig(true);
    rig.Keys({Esc});
    EXPECT_EQ(RunPrinterReady(rig.ctx), EntryResult::Escape);
    EXPECT_EQ(rig.tp.printer.bytes, ESC "8");
    EXPECT_TRUE(rig.tp.speaker.tones.empty());
    EXPECT_FALSE(rig.ctx.functionKeys.IsArmed(FunctionKey::F8));
    EXPECT_EQ(rig.Screen().RowText(17, 25, 54), std::string(30, ' '));
}

TEST(PrinterReady, RisingSweepAndKeysTypedMeanwhileDropped) {
    ReadyRig rig(true);
    rig.Keys({Ch('x')});
    rig.tp.keyboard.Press({Ch('a'), Esc});  // typed during the sweep
    rig.tp.speaker.onTone = [&] {
        // Lets the group with the Esc arrive during the sweep, once ten tones are recorded,
        // without waiting for the program to ask for a key. It must be dropped when the sweep
        // ends: the result is still Forward.
        if (rig.tp.speaker.tones.size() == 10) rig.tp.keyboard.ReleaseNext();
    };
    EXPECT_EQ(RunPrinterReady(rig.ctx), EntryResult::Forward);
    std::vector<double> sweep;
    // 50 to 510 Hz in steps of 20 gives 24 tones.
    for (int hz = 50; hz <= 510; hz += 20) sweep.push_back(hz);
    EXPECT_EQ(rig.ToneFrequencies(), sweep);
    for (const auto& tone : rig.tp.speaker.tones)
        EXPECT_DOUBLE_EQ(tone.seconds, TicksToSeconds(0.125));
    EXPECT_TRUE(rig.ctx.pendingKeys.empty());
    EXPECT_TRUE(rig.tp.keyboard.Exhausted());
    EXPECT_EQ(rig.tp.printer.bytes, ESC "8" BODY_MODE);
}

TEST(PrinterReady, SilentWithSoundOffAndTypedAheadKeysDropped) {
    ReadyRig rig;
    // One group, so the Esc and the y are already waiting when Enter ends the prompt. They are
    // dropped, and the Esc does not turn the result into Escape.
    rig.tp.keyboard.Press({Enter, Esc, Ch('y')});
    EXPECT_EQ(RunPrinterReady(rig.ctx), EntryResult::Forward);
    EXPECT_TRUE(rig.tp.speaker.tones.empty());
    EXPECT_TRUE(rig.ctx.pendingKeys.empty());
    // With no sweep to play, the step adds no delay of its own, and the test clock has not moved.
    EXPECT_EQ(rig.tp.clock.now, 0);
}

}  // namespace
}  // namespace tabry
