/*
 * Runs RunTitleDialog on scripted keys through its chain of steps: title field, title question,
 * library question, code field and code question. A rig prepares label, drive, colours and the
 * armed help key; a test may change settings, then queues keys and runs. Run is for scripts that
 * carry the dialog to its end, RunToWait for those that stop it at a step, where screen, cursor
 * and kept input position tell which step it is. Together the tests cover going forward, answering
 * no, stepping back with Up and leaving with Esc.
 */
#include "dialogs/title_dialog.h"

#include <gtest/gtest.h>

#include "app/screen_steps.h"
#include "codepage/cp437.h"
#include "dialogs/entry_rig.h"
#include "dialogs/help_screens.h"
#include "foundation/timing.h"

namespace tabry {
namespace {

using namespace test;

constexpr double BeepSeconds = TicksToSeconds(0.5);
constexpr std::uint8_t QuitAttr = MakeAttr(14, 1);
constexpr std::uint8_t HeadingAttr = MakeAttr(7, 4);
// As wide as columns 11 to 69, the span of a dialog row that is cleared when its question is
// withdrawn.
const std::string Blank59(59, ' ');

// As the type step leaves things: size 2, type 1, drive A, a labelled disk, a default code.
struct TitleRig : EntryRig {
    // The default volume label has 12 characters and the code 3, both shorter than their fields of
    // 18 and 6. This lets the tests tell a value that was padded on leaving the field from one
    // that was not.
    explicit TitleRig(std::string volume = "MYDISK      ") {
        ProgramState& s = ctx.state;
        s.menu.labelSize = LabelSizeOf(2);
        s.menu.labelType = LabelTypeOf(1);
        s.label.volumeLabel = volume;
        s.label.labelTitle = volume;
        s.label.libraryCode = "ABC";
        ctx.ui.KeepColours({0, 3});
        ctx.catalogue.drive = 'A';
        ArmHelpKey(ctx);
    }
    EntryResult Run() { return RunTitleDialog(ctx); }
    // Runs until the dialog waits for a key that the script does not hold.
    void RunToWait() { EXPECT_THROW((void)RunTitleDialog(ctx), ScriptEnded); }
    const tabry::Screen& Screen() const { return ctx.screen; }
};

TEST(TitleDialog, LayoutWhileTheTitleIsEdited) {
    TitleRig rig;
    // The marker has to be placed before the run; it is looked for at row 4, column 2 afterwards,
    // when row 19 must be blank.
    rig.ctx.screen.At(19, 2).ch = 'Z';  // row 4 takes what row 19 held
    rig.RunToWait();
    const Screen& screen = rig.Screen();

    EXPECT_EQ(screen.RowText(25, 31, 47), "Press F10 to Quit");
    EXPECT_TRUE(RowAttrIs(screen, 25, 31, 47, QuitAttr));
    EXPECT_EQ(screen.RowText(4, 24, 61), " What TITLE do you want on the Label? ");
    EXPECT_TRUE(RowAttrIs(screen, 4, 24, 61, HeadingAttr));
    EXPECT_EQ(screen.RowText(6, 14, 67), " Printing  3.5 x 1.5  Label with Logo + Notes + Files ");
    EXPECT_TRUE(RowAttrIs(screen, 6, 14, 67, BlackOnCyan));
    // The disk name keeps its own 12 characters here: 36 for the sentence and 12 for the name fill
    // columns 15 to 62.
    EXPECT_EQ(screen.RowText(8, 15, 62), "The name of the disk in Drive A: is MYDISK      ");
    EXPECT_EQ(screen.RowText(10, 11, 69),
              "    What is the new TITLE ? " + std::string(12, ' ') + Padded("MYDISK", 18) + " ");
    EXPECT_TRUE(RowAttrIs(screen, 10, 11, 50, BlackOnCyan));
    EXPECT_TRUE(RowAttrIs(screen, 10, 51, 68, WhiteOnBlue));
    EXPECT_EQ(screen.At(4, 2).ch, 'Z');
    EXPECT_EQ(screen.RowText(19, 1, 79), std::string(79, ' '));

    EXPECT_EQ(screen.CursorRow(), 10);
    EXPECT_EQ(screen.CursorCol(), 51);
    EXPECT_TRUE(screen.CursorVisible());
    const ScreenContext& kept = rig.ctx.ui.Kept();
    EXPECT_EQ(kept.inputRow, 10);
    EXPECT_EQ(kept.inputCol, 51);
    EXPECT_EQ(rig.ctx.ui.helpPage, HelpPage::Title);
    // Colours 7 on 1 are those of the active field; the rig had kept 0 on 3, so the dialog must
    // have updated them.
    EXPECT_EQ(kept.currentFg, 7);
    EXPECT_EQ(kept.currentBg, 1);
}

TEST(TitleDialog, BackgroundBands) {
    struct Case {
        DisplayMode mode;
        std::vector<std::pair<int, std::uint8_t>> attrs;  // column, attribute on rows 4..19
    };
    // The high digit of an attribute is the background, the low one the foreground. The modes
    // differ in the strips beside the panel: 0x07 at columns 7 and 8 in Cga, 0x70 at 7, 8, 75 and
    // 76 in Mono.
    const std::vector<Case> cases = {
        {DisplayMode::Cga,
         {{1, 0x10},
          {6, 0x10},
          {7, 0x07},
          {8, 0x07},
          {9, 0x30},
          {74, 0x30},
          {75, 0x10},
          {79, 0x10},
          {80, 0x07}}},
        {DisplayMode::Mono,
         {{6, 0x10},
          {7, 0x70},
          {8, 0x70},
          {9, 0x30},
          {75, 0x70},
          {76, 0x70},
          {77, 0x10},
          {80, 0x07}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == DisplayMode::Mono ? "Mono" : "Cga");
        TitleRig rig;
        rig.ctx.state.settings.displayMode = c.mode;
        rig.RunToWait();
        for (const auto& [col, attr] : c.attrs) {
            SCOPED_TRACE(col);
            // Rows 5 and 19 stand for the painted area, and row 20 shows that the painting stops
            // there.
            EXPECT_EQ(rig.Screen().At(5, col).attr, attr);
            EXPECT_EQ(rig.Screen().At(19, col).attr, attr);
            EXPECT_EQ(rig.Screen().At(20, col).attr, 0x07);
        }
    }
}

TEST(TitleDialog, UnnamedDiskFillsTheTitleField) {
    TitleRig rig("<- Unnamed Disk ->");
    // The name fills all 18 columns. Seventeen Rights move from the first character to the last,
    // where X replaces the ">". No Enter follows, yet the title question comes up: typing in the
    // last column ends the field.
    rig.Keys(std::vector<Key>(17, Right));
    rig.Keys({Ch('X')});
    rig.RunToWait();  // at the title question
    const Screen& screen = rig.Screen();

    EXPECT_EQ(rig.ctx.state.label.labelTitle, "<- Unnamed Disk -X");
    // The changed prompt still takes 40 columns, so the title stays at column 51 and does not jump
    // when the field closes.
    EXPECT_EQ(screen.RowText(10, 11, 69),
              "    The label TITLE for this disk is :  <- Unnamed Disk -X ");
    EXPECT_TRUE(RowAttrIs(screen, 10, 11, 50, BlackOnCyan));
    EXPECT_TRUE(RowAttrIs(screen, 10, 51, 68, BlackOnWhite));
    EXPECT_EQ(screen.RowText(12, 15, 54), "Is this the TITLE you want to use? (Y/N)");
    EXPECT_EQ(screen.At(12, 61).ch, 'Y');
    EXPECT_EQ(screen.At(12, 61).attr, WhiteOnBlue);
    EXPECT_EQ(screen.CursorRow(), 12);
    EXPECT_EQ(screen.CursorCol(), 61);
    EXPECT_EQ(rig.ctx.ui.Kept().inputRow, 12);
    EXPECT_EQ(rig.ctx.ui.Kept().inputCol, 61);
}

TEST(TitleDialog, TitleAndCodeConfirmed) {
    TitleRig rig;
    rig.ctx.state.settings.soundPrompts = true;
    rig.Keys({Enter, Ch('y'), Ch('y')});
    // AltC empties the field, otherwise X and Y would leave "XYC". The typed-ahead N must be
    // discarded before the code question: taken as its answer, it would reopen the code field and
    // the run would not end in Forward.
    rig.tp.keyboard.Press({AltC, Ch('X'), Ch('Y'), Enter, Ch('N')});  // the N is typed ahead
    rig.Keys({Ch('y')});

    EXPECT_EQ(rig.Run(), EntryResult::Forward);

    const ProgramState& s = rig.ctx.state;
    EXPECT_EQ(s.label.labelTitle, Padded("MYDISK", 18));
    EXPECT_EQ(s.label.libraryCode, "XY    ");
    EXPECT_EQ(rig.ctx.ui.helpPage, HelpPage::LibraryCode);
    EXPECT_TRUE(rig.tp.keyboard.Exhausted());
    const Screen& screen = rig.Screen();
    EXPECT_EQ(screen.RowText(14, 15, 71),
              "Do you want a library reference on the label? Y" + std::string(10, ' '));
    // The prompt has 37 characters and 9 spaces follow, which puts the code at 15 + 46 = 61, the
    // column where the answers stand too.
    EXPECT_EQ(screen.RowText(16, 15, 66),
              "Use what 6 Alphanumeric characters ? " + std::string(9, ' ') + "XY    ");
    EXPECT_TRUE(RowAttrIs(screen, 16, 61, 66, BlackOnWhite));
    EXPECT_EQ(screen.RowText(18, 15, 53), "Is this the CODE you want to use? (Y/N)");
    // An answer typed as a small y is shown as a capital, and its cell changes from the colour of
    // an active field to red on cyan.
    for (const int row : {12, 14, 18}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(screen.At(row, 61).ch, 'Y');
        EXPECT_EQ(screen.At(row, 61).attr, RedOnCyan);
    }
    EXPECT_EQ(rig.ToneFrequencies(), std::vector<double>(7, 2500));
    EXPECT_DOUBLE_EQ(rig.tp.speaker.tones.front().seconds, BeepSeconds);
    // The pause belongs to a confirmed code: the tests that end with no library reference or with
    // Esc expect no sleep at all.
    EXPECT_DOUBLE_EQ(rig.tp.clock.slept, 0.5);
    EXPECT_TRUE(rig.ctx.functionKeys.IsArmed(FunctionKey::F1));
}

TEST(TitleDialog, NoToTheTitleStartsAgainWithThePaddedTitle) {
    TitleRig rig;
    rig.Keys({Ch('Z'), Enter, Ch('n')});
    rig.RunToWait();  // in the title field again
    const Screen& screen = rig.Screen();

    // The second round starts from the edited title, not from the volume label, and Enter has
    // padded it from 12 to 18 characters.
    EXPECT_EQ(rig.ctx.state.label.labelTitle, Padded("ZYDISK", 18));
    EXPECT_EQ(screen.RowText(10, 15, 38), "What is the new TITLE ? ");
    EXPECT_EQ(screen.RowText(10, 51, 68), Padded("ZYDISK", 18));
    EXPECT_TRUE(RowAttrIs(screen, 10, 51, 68, WhiteOnBlue));
    EXPECT_EQ(screen.RowText(12, 11, 69), Blank59);
    EXPECT_TRUE(RowAttrIs(screen, 12, 11, 69, BlackOnCyan));
    EXPECT_EQ(screen.CursorCol(), 51);
    EXPECT_EQ(rig.ctx.ui.helpPage, HelpPage::Title);
}

TEST(TitleDialog, NoToTheCodeQuestionEntersTheCodeAgain) {
    TitleRig rig;
    rig.Keys({Enter, Ch('y'), Ch('y'), Ch('Q'), Enter, Ch('n')});
    rig.RunToWait();  // in the code field again
    const Screen& screen = rig.Screen();

    EXPECT_EQ(screen.RowText(18, 11, 69), Blank59);
    // Q overwrites the A of "ABC" and Enter pads the code to six. The whole row is compared, 4 +
    // 37 + 9 + 6 + 3 = 59 columns, to catch leftovers around the reopened field.
    EXPECT_EQ(screen.RowText(16, 11, 69),
              "    Use what 6 Alphanumeric characters ? " + std::string(9, ' ') + "QBC   " + "   ");
    EXPECT_TRUE(RowAttrIs(screen, 16, 61, 66, WhiteOnBlue));
    EXPECT_EQ(screen.CursorRow(), 16);
    EXPECT_EQ(screen.CursorCol(), 61);
}

// Every step back, and the prompt tones on the way (sound on).
TEST(TitleDialog, BackGoesToThePreviousStep) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int row;
        int col;
        HelpPage helpPage;
        std::size_t tones;
    };
    // Row and column name the step reached: 10 and 16 are the fields, 12 and 14 the title and
    // library questions. Up in the title field has no earlier step and reopens that field. From
    // the code field Up leads to the library question, where the help page remains LibraryCode.
    const std::vector<Case> cases = {
        {"UpInTheTitleFieldEntersItAgain", {Ch('Q'), Up}, 10, 51, HelpPage::Title, 2},
        {"UpAtTheTitleQuestion", {Enter, Up}, 10, 51, HelpPage::Title, 4},
        {"UpAtTheLibraryQuestion", {Enter, Ch('y'), Up}, 12, 61, HelpPage::Title, 4},
        {"UpInTheCodeField", {Enter, Ch('y'), Ch('y'), Up}, 14, 61, HelpPage::LibraryCode, 6},
        {"UpAtTheCodeQuestion",
         {Enter, Ch('y'), Ch('y'), Enter, Up},
         16,
         61,
         HelpPage::LibraryCode,
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleRig rig;
        rig.ctx.state.settings.soundPrompts = true;
        rig.Keys(c.keys);
        rig.RunToWait();
        EXPECT_EQ(rig.ctx.ui.Kept().inputRow, c.row);
        EXPECT_EQ(rig.ctx.ui.Kept().inputCol, c.col);
        EXPECT_EQ(rig.Screen().CursorRow(), c.row);
        EXPECT_EQ(rig.Screen().CursorCol(), c.col);
        EXPECT_TRUE(rig.Screen().CursorVisible());
        EXPECT_EQ(rig.ctx.ui.helpPage, c.helpPage);
        // The count covers the whole path, so a dialog that reaches the right cell but repeats or
        // skips a prompt on the way still fails.
        EXPECT_EQ(rig.tp.speaker.tones.size(), c.tones);
    }
    // A separate run shows that Up keeps what was typed: the reopened field holds the Q.
    TitleRig rig;
    rig.Keys({Ch('Q'), Up});
    rig.RunToWait();
    EXPECT_EQ(rig.Screen().RowText(10, 51, 68), Padded("QYDISK", 18));
}

TEST(TitleDialog, NoLibraryReferenceStoresSixSpaces) {
    TitleRig rig;
    rig.Keys({Enter, Ch('y'), Ch('n')});

    EXPECT_EQ(rig.Run(), EntryResult::Forward);

    // The preset "ABC" must be replaced, as a code left in place would still be there after the
    // user declined one. Row 16 stays blank because the code is not asked for.
    EXPECT_EQ(rig.ctx.state.label.libraryCode, "      ");
    EXPECT_EQ(rig.tp.clock.slept, 0);
    EXPECT_EQ(rig.Screen().RowText(16, 11, 69), Blank59);
}

TEST(TitleDialog, EscAnywhereLeavesWithF1Disarmed) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::string title;
        std::string code;
    };
    const std::string padded = Padded("MYDISK", 18);
    // Esc keeps typed characters but does not pad: the title remains 12 long and the code "ZBC" 3
    // long. Where Enter closed the field first, the padded value is stored, 18 for the title and 6
    // for the code.
    const std::vector<Case> cases = {
        {"TitleField", {Ch('Q'), Esc}, "QYDISK      ", "ABC"},
        {"TitleQuestion", {Enter, Esc}, padded, "ABC"},
        {"LibraryQuestion", {Enter, Ch('y'), Esc}, padded, "ABC"},
        {"CodeField", {Enter, Ch('y'), Ch('y'), Ch('Z'), Esc}, padded, "ZBC"},
        {"CodeQuestion", {Enter, Ch('y'), Ch('y'), Enter, Esc}, padded, "ABC   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleRig rig;
        rig.Keys(c.keys);
        EXPECT_EQ(rig.Run(), EntryResult::Escape);
        // The rig armed F1, so the dialog itself must disarm it on this way out. After Forward it
        // stays armed, as the confirmed run above checks.
        EXPECT_FALSE(rig.ctx.functionKeys.IsArmed(FunctionKey::F1));
        EXPECT_EQ(rig.ctx.state.label.labelTitle, c.title);
        EXPECT_EQ(rig.ctx.state.label.libraryCode, c.code);
        EXPECT_EQ(rig.tp.clock.slept, 0);
    }
}

}  // namespace
}  // namespace tabry
