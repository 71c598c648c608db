/*
 * Runs RunNotesDialog on scripted keys and checks its result, the screen cells, the stored note
 * lines and the tones. A rig fills the program state first, because the box and its fields follow
 * from the label size, the label width and the number of note lines. The dialog then runs until it
 * returns, or until it needs a key that the script lacks and ScriptEnded is thrown. That throw
 * freezes the dialog in the middle of an edit, so a test can look at a field while it is still
 * active.
 */
#include "dialogs/notes_dialog.h"

#include <gtest/gtest.h>

#include "app/screen_steps.h"
#include "codepage/cp437.h"
#include "dialogs/entry_rig.h"
#include "foundation/timing.h"

namespace tabry {
namespace {

using namespace test;

// After the title dialog: drive A, a padded title and code, three lines of notes.
struct NotesRig : EntryRig {
    // The title is 18 characters and the code 6, widths that the header test counts on. Note lines
    // are numbered from 1. The fourth is filled although the default count is three, so that a
    // test can show the dialog leaves it alone.
    explicit NotesRig(int size = 1, int width = 57, int lines = 3) {
        ProgramState& s = ctx.state;
        s.menu.labelSize = LabelSizeOf(size);
        s.menu.labelWidth = width;
        s.menu.noteLineCount = lines;
        s.label.labelTitle = Padded("MYDISK", 18);
        s.label.libraryCode = "XY    ";
        ctx.catalogue.drive = 'A';
        auto& notes = ctx.catalogue.noteLines;
        notes[1] = "one";
        notes[2] = "two";
        notes[3] = "three";
        notes[4] = "four";
    }
    std::string Note(int k) const { return ctx.catalogue.noteLines[k]; }
    // The return type is qualified because inside the struct the plain name Screen means this
    // function.
    const tabry::Screen& Screen() const { return ctx.screen; }
};

TEST(NotesDialog, BoxForEachLabelSize) {
    struct Case {
        int size;
        int labelWidth;
        // Both edges are included, so a frame spans labelWidth - 2 columns: for width 57 that is
        // 68 - 14 + 1 = 55, with 53 left inside for the note.
        int left;  // frame columns
        int right;
    };
    const std::vector<Case> cases = {
        {1, 57, 14, 68}, {2, 57, 14, 68}, {3, 66, 10, 73}, {4, 80, 2, 79}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        NotesRig rig(c.size, c.labelWidth);
        EXPECT_THROW((void)RunNotesDialog(rig.ctx), ScriptEnded);  // waits in the first line
        const Screen& screen = rig.Screen();
        const int width = c.right - c.left - 1;  // the note fields: LabelWidth - 4
        EXPECT_EQ(width, c.labelWidth - 4);
        const auto framed = [&](char edge, char fill, char otherEdge) {
            return std::string(1, edge) + std::string(static_cast<std::size_t>(width), fill) +
                   otherEdge;
        };
        EXPECT_EQ(screen.RowText(8, c.left, c.right),
                  framed(cp437::DoubleTopLeft, cp437::DoubleHorizontal, cp437::DoubleTopRight));
        // The top edge is on row 8, the three notes on rows 9 to 11 and the bottom edge on row 12,
        // so row 10 is the second note. Its text replaces the fill from index 1, as index 0 is the
        // left edge.
        EXPECT_EQ(screen.RowText(10, c.left, c.right),
                  framed(cp437::DoubleVertical, ' ', cp437::DoubleVertical).replace(1, 3, "two"));
        EXPECT_EQ(
            screen.RowText(12, c.left, c.right),
            framed(cp437::DoubleBottomLeft, cp437::DoubleHorizontal, cp437::DoubleBottomRight));
        // The cells just outside the corners show that the frame is no wider than expected. For
        // size 4 these are columns 1 and 80, still on the screen.
        EXPECT_NE(screen.At(8, c.left - 1).ch, static_cast<std::uint8_t>(cp437::DoubleHorizontal));
        EXPECT_NE(screen.At(8, c.right + 1).ch, static_cast<std::uint8_t>(cp437::DoubleHorizontal));
        EXPECT_TRUE(RowAttrIs(screen, 8, c.left, c.right, BlackOnWhite));
        EXPECT_TRUE(RowAttrIs(screen, 9, c.left + 1, c.right - 1, WhiteOnBlue));  // being edited
        EXPECT_TRUE(RowAttrIs(screen, 10, c.left + 1, c.right - 1, BlackOnWhite));
        EXPECT_EQ(screen.RowText(9, c.left + 1, c.left + 3), "one");
        EXPECT_EQ(screen.CursorRow(), 9);
        EXPECT_EQ(screen.CursorCol(), c.left + 1);
        EXPECT_EQ(rig.ctx.ui.Kept().inputRow, 9);
        EXPECT_EQ(rig.ctx.ui.Kept().inputCol, c.left + 1);
    }
}

TEST(NotesDialog, HeaderAndHeading) {
    NotesRig rig;
    EXPECT_THROW((void)RunNotesDialog(rig.ctx), ScriptEnded);
    const Screen& screen = rig.Screen();
    // The 40 columns add up as 10 for the drive, a gap at 32, 20 for the title, a gap at 53 and 8
    // for the code. Title and code each gain a space on both sides: 18 + 2 and 6 + 2. The gaps are
    // left out of the colour checks below.
    EXPECT_EQ(screen.RowText(6, 22, 61),
              std::string(" Drive A: ") + " " + Padded(" MYDISK", 20) + " " + " XY     ");
    EXPECT_TRUE(RowAttrIs(screen, 6, 22, 31, WhiteOnBlue));
    EXPECT_TRUE(RowAttrIs(screen, 6, 33, 52, WhiteOnBlue));
    EXPECT_TRUE(RowAttrIs(screen, 6, 54, 61, WhiteOnBlue));
    EXPECT_EQ(screen.RowText(4, 22, 61), "  What NOTES do you want on the Label?  ");
    EXPECT_TRUE(RowAttrIs(screen, 4, 22, 61, MakeAttr(7, 5)));
    EXPECT_EQ(rig.ctx.ui.helpPage, HelpPage::Notes);
}

TEST(NotesDialog, TypeWithoutNotesReturnsAtOnce) {
    NotesRig rig(1, 57, 0);
    rig.Keys({Enter});

    EXPECT_EQ(RunNotesDialog(rig.ctx), EntryResult::Forward);

    // The Enter is still queued, which proves that the dialog returned without reading a key.
    // Header and help page are set all the same, while heading and box stay undrawn.
    EXPECT_FALSE(rig.tp.keyboard.Exhausted());
    const Screen& screen = rig.Screen();
    EXPECT_EQ(screen.RowText(6, 22, 31), " Drive A: ");
    EXPECT_EQ(screen.RowText(4, 22, 61), std::string(40, ' '));
    EXPECT_EQ(screen.RowText(8, 9, 74), std::string(66, ' '));
    EXPECT_TRUE(RowAttrIs(screen, 8, 9, 74, BlackOnCyan));
    EXPECT_EQ(screen.CurrentAttr(), BlackOnCyan);
    EXPECT_EQ(rig.ctx.ui.helpPage, HelpPage::Notes);
}

TEST(NotesDialog, MovingBetweenLines) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        EntryResult result;
        std::array<std::string, 3> lines;
    };
    const std::vector<Case> cases = {
        {"EnterTabAndDownGoOn", {Enter, Tab, Down}, EntryResult::Forward, {"one", "two", "three"}},
        {"UpOnTheFirstLineEditsItAgain",
         {Up, Ch('X'), Enter, Enter, Enter},
         EntryResult::Forward,
         {"Xne", "two", "three"}},
        {"UpOnTheThirdLineGoesToTheSecond",
         {Enter, Enter, Up, Ch('X'), Enter, Enter},
         EntryResult::Forward,
         {"one", "Xwo", "three"}},
        {"EscKeepsTheEdits",
         {Ch('A'), Enter, Ch('B'), Esc},
         EntryResult::Escape,
         {"Ane", "Bwo", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotesRig rig;
        rig.Keys(c.keys);

        EXPECT_EQ(RunNotesDialog(rig.ctx), c.result);

        EXPECT_TRUE(rig.tp.keyboard.Exhausted());
        EXPECT_TRUE(rig.tp.speaker.tones.empty());
        const Screen& screen = rig.Screen();
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(k);
            const std::string& line = c.lines[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(rig.Note(k), line);
            // Column 15 is the first one inside the frame at 14, so a line of n characters ends at
            // column 14 + n. The colour must be back to that of a line not being edited.
            EXPECT_EQ(screen.RowText(8 + k, 15, 14 + static_cast<int>(line.size())), line);
            EXPECT_TRUE(
                RowAttrIs(screen, 8 + k, 15, 14 + static_cast<int>(line.size()), BlackOnWhite));
        }
        EXPECT_EQ(rig.Note(4), "four");
        EXPECT_FALSE(screen.CursorVisible());
        EXPECT_EQ(screen.CurrentAttr(), BlackOnCyan);
    }
}

TEST(NotesDialog, LowToneAfterEveryLine) {
    NotesRig rig;
    rig.ctx.state.settings.soundPrompts = true;
    rig.Keys({Enter, Up, Enter, Esc});

    EXPECT_EQ(RunNotesDialog(rig.ctx), EntryResult::Escape);

    EXPECT_EQ(rig.ToneFrequencies(), std::vector<double>(4, 55));
    for (const auto& tone : rig.tp.speaker.tones)
        EXPECT_DOUBLE_EQ(tone.seconds, TicksToSeconds(0.5));
}

}  // namespace
}  // namespace tabry
