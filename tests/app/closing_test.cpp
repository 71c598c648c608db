/*
 * Puts scripted keys to ClosingQuestions and checks the outcome it returns along with what it
 * leaves behind: the answer cells, F1, the help page, the label count and row 2. The rig sets up
 * the state that a print run ends in. A script that reaches a decision makes the call return; one
 * that runs out first ends it with ScriptEnded, and the screen can then be read as it stood while
 * waiting.
 */
#include "app/closing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/entry_rig.h"
#include "foundation/timing.h"

namespace tabry {
namespace {

using namespace test;

// 52 characters with the blank at the end, so from column 17 the answer cell follows directly, at
// 69. The other question's 53 characters end at 69, and a blank separates them from its answer at
// 71.
const std::string MoreLabelsText = "Would you like to print more Labels for this disk ? ";
const std::string DifferentDiskText = "Would you like to print Labels for a different disk ?";
const std::string RowTwoMark(30, 'Z');

void DoNothing(Context&) {}

// As a print run leaves things: the count dialog's black on cyan, F1 armed, two labels out,
// and something of the scan's on row 2.
struct ClosingRig : EntryRig {
    explicit ClosingRig(bool sound = false) {
        ProgramState& s = ctx.state;
        s.settings.soundPrompts = sound;
        ctx.ui.KeepColours({0, 3});
        ctx.ui.helpPage = HelpPage::Printing;
        s.print.labelsPrinted = 2;
        ctx.screen.SelectColours(0, 3);
        ctx.screen.Locate(2, 41);
        ctx.screen.Print(RowTwoMark);
        // The handler keeps a pointer to this rig, so a rig must not be copied or moved once
        // built. The tests ask only whether F1 is still armed.
        ctx.functionKeys.Arm(FunctionKey::F1, [this] { DoNothing(ctx); });
    }
    // Runs until the questions wait for a key that the script does not hold.
    void RunToWait() { EXPECT_THROW(ClosingQuestions(ctx), ScriptEnded); }
    // Written tabry::Screen because inside the struct the plain name is this method.
    const tabry::Screen& Screen() const { return ctx.screen; }
};

TEST(ClosingQuestions, FirstQuestionWaitsWithNAtItsAnswerCell) {
    ClosingRig rig(true);
    rig.RunToWait();
    const Screen& screen = rig.Screen();
    EXPECT_EQ(screen.RowText(16, 17, 69), MoreLabelsText + "N");
    // The answer cell is still black while the question waits; the cases that run to an outcome
    // find it red.
    EXPECT_TRUE(RowAttrIs(screen, 16, 17, 69, BlackOnCyan));
    EXPECT_EQ(screen.RowText(18, 17, 71), std::string(55, ' '));
    EXPECT_EQ(screen.CursorRow(), 16);
    EXPECT_EQ(screen.CursorCol(), 69);
    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_EQ(rig.ctx.ui.Kept().inputRow, 16);
    EXPECT_EQ(rig.ctx.ui.Kept().inputCol, 69);
    EXPECT_EQ(rig.ToneFrequencies(), std::vector<double>{2500});
}

TEST(ClosingQuestions, Transitions) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        ClosingOutcome outcome;
        bool helpArmed;
        char firstAnswer;   // shown at 16,69 afterwards
        char secondAnswer;  // shown at 18,71 afterwards, or ' ' when not asked
    };
    // Enter takes the N on offer. After Up the second question stays on row 18 with its N although
    // the first is then answered with Y, so that case expects both letters.
    const std::vector<Case> cases = {
        {"YesToMoreLabels", {Ch('y')}, ClosingOutcome::MoreLabels, true, 'Y', ' '},
        {"OtherKeysAskAgain",
         {Ch('x'), Ch('5'), Ch('Y')},
         ClosingOutcome::MoreLabels,
         true,
         'Y',
         ' '},
        {"EscAtTheFirst", {Esc}, ClosingOutcome::Escape, false, 'N', ' '},
        {"EscAtTheSecond", {Ch('n'), Esc}, ClosingOutcome::Escape, false, 'N', 'N'},
        {"UpAtTheSecondGoesBackToTheFirst",
         {Enter, Up, Ch('y')},
         ClosingOutcome::MoreLabels,
         true,
         'Y',
         'N'},
        {"YesToDifferentDisk", {Ch('n'), Ch('y')}, ClosingOutcome::DifferentDisk, false, 'N', 'Y'},
        {"NoAndNoLeaves", {Ch('n'), Enter}, ClosingOutcome::Exit, true, 'N', 'N'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosingRig rig;
        rig.Keys(c.keys);
        EXPECT_EQ(ClosingQuestions(rig.ctx), c.outcome);
        const ProgramState& s = rig.ctx.state;
        const Screen& screen = rig.Screen();
        EXPECT_EQ(rig.ctx.functionKeys.IsArmed(FunctionKey::F1), c.helpArmed);
        // Only going on with the same disk starts the count over; otherwise the rig's 2 stands.
        EXPECT_EQ(s.print.labelsPrinted, c.outcome == ClosingOutcome::MoreLabels ? 0 : 2);
        EXPECT_EQ(rig.ctx.ui.helpPage,
                  c.outcome == ClosingOutcome::Escape ? HelpPage::Title : HelpPage::Printing);
        EXPECT_EQ(screen.At(16, 69).ch, c.firstAnswer);
        EXPECT_EQ(screen.At(16, 69).attr, RedOnCyan);
        EXPECT_EQ(screen.At(18, 71).ch, c.secondAnswer);
        if (c.secondAnswer != ' ') {
            EXPECT_EQ(screen.RowText(18, 17, 69), DifferentDiskText);
            EXPECT_TRUE(RowAttrIs(screen, 18, 17, 69, BlackOnCyan));
            EXPECT_EQ(screen.At(18, 71).attr, RedOnCyan);
        }
        // Row 2 is cleared only on the way to another disk.
        if (c.outcome == ClosingOutcome::DifferentDisk) {
            EXPECT_EQ(screen.RowText(2, 41, 70), std::string(30, ' '));
            EXPECT_TRUE(RowAttrIs(screen, 2, 41, 70, WhiteOnBlue));
        } else {
            EXPECT_EQ(screen.RowText(2, 41, 70), RowTwoMark);
            EXPECT_EQ(screen.Fg(), 0);
            EXPECT_EQ(screen.Bg(), 3);
        }
        // A key left over would mean that the questions ended sooner than the case says.
        EXPECT_TRUE(rig.tp.keyboard.Exhausted());
    }
}

TEST(ClosingQuestions, KeysTypedWithTheFirstNoAreDropped) {
    ClosingRig rig;
    // Pressed together, unlike the same two keys in YesToDifferentDisk, which go in through Keys
    // and answer both questions.
    rig.tp.keyboard.Press({Ch('n'), Ch('y')});
    rig.RunToWait();  // the y never reaches the second question
    EXPECT_EQ(rig.ctx.ui.Kept().inputRow, 18);
    EXPECT_EQ(rig.ctx.ui.Kept().inputCol, 71);
    EXPECT_EQ(rig.Screen().At(18, 71).ch, 'N');
    EXPECT_TRUE(rig.ctx.functionKeys.IsArmed(FunctionKey::F1));
}

TEST(ClosingQuestions, LeavingSoundsTheLowToneOnlyWithSoundOn) {
    for (const bool sound : {false, true}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        ClosingRig rig(sound);
        // Kept apart from the keys below: pressed along with them, it would answer the first
        // question and the rest would be dropped there.
        rig.Keys({Ch('n')});
        rig.tp.keyboard.Press({Ch('n'), Ch('x'), Enter});  // typed ahead, dropped
        EXPECT_EQ(ClosingQuestions(rig.ctx), ClosingOutcome::Exit);
        EXPECT_TRUE(rig.ctx.pendingKeys.empty());
        EXPECT_TRUE(rig.tp.keyboard.Exhausted());
        const auto& tones = rig.tp.speaker.tones;
        if (!sound) {
            EXPECT_TRUE(tones.empty());
            EXPECT_EQ(rig.tp.clock.now, 0);
            continue;
        }
        // One 2500 Hz tone for each question, then the low one on leaving. It has to be an ASSERT,
        // since tones[2] is read next and must exist.
        ASSERT_EQ(rig.ToneFrequencies(), (std::vector<double>{2500, 2500, 55}));
        EXPECT_DOUBLE_EQ(tones[2].seconds, TicksToSeconds(2));
    }
}

}  // namespace
}  // namespace tabry
