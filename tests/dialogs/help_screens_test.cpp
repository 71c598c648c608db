/*
 * Tests for the F1 help pages, the two-page information screen and the file viewer, run with a
 * scripted keyboard on a screen held in memory. To look at a screen while it is up, a test lets
 * the script run dry: the next wait throws ScriptEnded and the cells stay as they stood at that
 * wait. Tests of the way out script enough keys for the screen to end, then compare the cells with
 * a saved snapshot. HelpScreensTest holds the platform, the context and the probes, and the
 * information and viewer fixtures add the state their screens read.
 */
#include "dialogs/help_screens.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "app/screen_steps.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "screen/kit.h"
#include "screen/screen_patterns.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

constexpr int CurtainAttr = 0x70;

// The three-iterator std::equal does not check the length of its second range, so Cells() must
// hold at least as many cells as a Snapshot.
bool SameCells(const Screen& screen, const Snapshot& snapshot) {
    return std::equal(snapshot.begin(), snapshot.end(), screen.Cells().begin());
}

// A whole window row: the text at `col` on black on white, from column 9 to 74.
std::string WindowRow(int col, std::string_view text) {
    std::string row = Repeat(' ', 66);
    // Column 9 is offset 0, so a text at column 17 starts at offset 8. A col below 9 would wrap to
    // a huge size_t and make replace throw; a text running past column 74 would make the row
    // longer than 66 and fail the comparison.
    row.replace(static_cast<std::size_t>(col - 9), text.size(), text);
    return row;
}

class HelpScreensTest : public ::testing::Test {
  protected:
    void SetMono() { ctx_.state.settings.displayMode = DisplayMode::Mono; }
    // Waits for a key the way an entry field does, with F1 armed.
    Key WaitInField() {
        // ReadKey deals with an armed F1 inside the wait: the help is shown and dismissed there,
        // and the key returned is the one typed after it. A script that ends while the help is up
        // makes this call throw.
        ArmHelpKey(ctx_);
        return ReadKey(ctx_.ui);
    }
    std::string Text(int row, int from, int to) const { return ctx_.screen.RowText(row, from, to); }
    int Attr(int top, int left, int bottom, int right) const {
        return UniformAttr(ctx_.screen, top, left, bottom, right);
    }

    // Must stay above ctx_, which is built from tp_.platform: members are initialised in the order
    // they are declared.
    TestPlatform tp_;
    Context ctx_{tp_.platform};
};

// ---- F1 help ----

struct PageCase {
    HelpPage helpPage;
    std::string_view firstLine;
    std::string_view fourthLine;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PageCase. Without it a failing case would be reported as raw bytes.
void PrintTo(const PageCase& p, std::ostream* os) {
    *os << "HelpPage " << static_cast<int>(p.helpPage);
}

class HelpPages : public HelpScreensTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(HelpPages, F1ShowsThePageForHelpPage) {
    const PageCase& p = GetParam();
    // The pattern gives the cells outside the window known contents, so a stray write there shows
    // up in the comparison further down.
    FillPattern(ctx_.screen);
    ctx_.ui.helpPage = p.helpPage;
    tp_.keyboard.Press(F(1));
    EXPECT_THROW(WaitInField(), ScriptEnded);  // the help is waiting for its key
    EXPECT_EQ(Text(6, 9, 74), WindowRow(17, p.firstLine));
    EXPECT_EQ(Text(12, 9, 74), WindowRow(17, p.fourthLine));
    // The page's text stands on every second row from 6, which puts the fourth line on 6 + 2 * 3 =
    // 12. The odd rows between, and the edges of the window at 3 to 5 and 17 to 19, must be blank.
    for (const int row : {7, 9, 11, 13, 15, 17, 18, 19, 3, 4, 5})
        EXPECT_EQ(Text(row, 9, 74), Repeat(' ', 66)) << row;
    // The last column is 17 + size - 1, so the check covers exactly the cells of the text.
    EXPECT_EQ(Attr(6, 17, 6, 16 + static_cast<int>(p.firstLine.size())), MakeAttr(1, 7));
    EXPECT_EQ(Attr(3, 9, 5, 74), CurtainAttr);
    EXPECT_EQ(Attr(6, 9, 16, 16), CurtainAttr);
    EXPECT_EQ(Attr(17, 9, 19, 74), CurtainAttr);
    EXPECT_EQ(Text(23, 31, 47), "   Press a key   ");
    EXPECT_EQ(Attr(23, 31, 23, 47), MakeAttr(4, 7));
    // Row 23 is left out because the key prompt is written there.
    for (const int row : {1, 2, 20, 21, 22, 24, 25})
        for (int c = 1; c <= 80; ++c)
            ASSERT_EQ(ctx_.screen.At(row, c), PatternCell(row, c)) << row << "," << c;
    EXPECT_FALSE(ctx_.screen.CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HelpPages,
    ::testing::Values(PageCase{HelpPage::Title, "The starting title is the Disk Volume Label from",
                               "as is. Enter or the cursor down will end entry."},
                      PageCase{HelpPage::LibraryCode,
                               " If there is the file, THIS525.TXT, on the disk,",
                               " Enter or the cursor down will end line entry."},
                      PageCase{HelpPage::Notes, " If there is the file, THIS525.TXT, on the disk,",
                               " Enter or the cursor down will end line entry."},
                      PageCase{HelpPage::Printing, "PLEASE make sure your printer is turned on and",
                               "Any delay will be because of your printer buffer."}));

TEST_F(HelpScreensTest, HelpUsesBlackOnWhiteInMonochrome) {
    SetMono();
    ctx_.ui.helpPage = HelpPage::Printing;
    tp_.keyboard.Press(F(1));
    EXPECT_THROW(WaitInField(), ScriptEnded);
    // Row 16 is the sixth text row, 6 + 2 * 5. In the colour modes the page text is blue on white,
    // as the first line is in the test above.
    EXPECT_EQ(Attr(16, 17, 16, 55), MakeAttr(0, 7));
    EXPECT_EQ(Text(16, 17, 55), "   (Only works with flashing prompt on)");
}

TEST_F(HelpScreensTest, HelpLeavesNoTraceAndDiscardsTheKeysTypedMeanwhile) {
    FillPattern(ctx_.screen);
    Snapshot before{};
    ScrnSave(ctx_.screen, WholeScreen, before);
    ctx_.ui.helpPage = HelpPage::Title;
    ctx_.ui.KeepPlace(12, 40);
    // Neither these colours nor the hidden cursor outlive the help: it returns with black on cyan
    // selected and the cursor visible on the place kept at 12,40.
    ctx_.screen.SelectColours(8, 7);
    ctx_.screen.ShowCursor(false);
    tp_.keyboard.Press(F(1));
    // The keys of one Press arrive together. The first ends the help and the others must be
    // dropped with it, while the k is a group of its own, still to come, and so is what the wait
    // returns.
    tp_.keyboard.Press({F(1), Ch('x'), Ch('y'), Enter});  // typed while the help is shown
    tp_.keyboard.Type("k");

    EXPECT_EQ(WaitInField(), Ch('k'));
    EXPECT_TRUE(SameCells(ctx_.screen, before));
    EXPECT_EQ(ctx_.screen.CursorRow(), 12);
    EXPECT_EQ(ctx_.screen.CursorCol(), 40);
    EXPECT_TRUE(ctx_.screen.CursorVisible());
    EXPECT_EQ(ctx_.screen.Fg(), 0);
    EXPECT_EQ(ctx_.screen.Bg(), 3);
}

// F1 in the real title dialog, reached through the menus.
TEST(HelpInTheProgram, F1AtTheTitleShowsTheTitlePageAndGoesBackToTheField) {
    for (const bool closeHelp : {false, true}) {
        TestPlatform tp;
        tp.disk.AddFile('A', "README.TXT", "hello");
        tp.keyboard.Press(Enter);  // size 1
        tp.keyboard.Press(Enter);  // drive A
        tp.keyboard.Press(Enter);  // logo, notes and files
        tp.keyboard.Press(F(1));
        // The x closes the help; the y arrives with it and must not reach the title field, hence
        // the check that pendingKeys is empty.
        if (closeHelp) tp.keyboard.Press({Ch('x'), Ch('y')});
        Context* current = nullptr;
        bool checked = false;
        // Runs when the program waits with no keys left, before ScriptEnded unwinds it. The checks
        // belong here because the Context is the one RunProgram hands to its callback, and it
        // should not be touched once RunProgram has been left.
        tp.keyboard.onExhausted = [&] {
            const Context& ctx = *current;
            checked = true;
            if (!closeHelp) {
                EXPECT_EQ(ctx.screen.RowText(6, 17, 64),
                          "The starting title is the Disk Volume Label from");
                return;
            }
            // helpSnapshot is what stood on the screen before the help, so equality means that the
            // title dialog is back cell for cell.
            EXPECT_TRUE(SameCells(ctx.screen, ctx.helpSnapshot));
            EXPECT_EQ(ctx.screen.CursorRow(), ctx.ui.Kept().inputRow);
            EXPECT_EQ(ctx.screen.CursorCol(), ctx.ui.Kept().inputCol);
            EXPECT_TRUE(ctx.screen.CursorVisible());
            EXPECT_TRUE(ctx.pendingKeys.empty());
        };
        EXPECT_THROW(RunProgram(tp.platform, [&](Context& ctx) { current = &ctx; }), ScriptEnded);
        // Guards against a hook that never ran, in which case none of the expectations inside it
        // would have been tested.
        EXPECT_TRUE(checked);
    }
}

// ---- Information screen ----

class InformationTest : public HelpScreensTest {
  protected:
    InformationTest() {
        // EXPECT and not ASSERT: the fatal macros return from the function they are in, which does
        // not compile in a constructor.
        EXPECT_TRUE(StartUp(ctx_));
        // The information screen ends by putting baseSnapshot back, so it has to be filled before
        // a test runs that screen.
        ScrnSave(ctx_.screen, WholeScreen, ctx_.baseSnapshot);
    }
};

TEST_F(InformationTest, PageOneDescribesTheProgram) {
    EXPECT_THROW(RunInformationScreen(ctx_), ScriptEnded);
    EXPECT_EQ(Text(4, 9, 74), WindowRow(18, "This Program produces Labels for 5.25 in. Disks"));
    EXPECT_EQ(Text(7, 9, 74), WindowRow(16, "It should work on most Epson FX / LQ  compatibles"));
    EXPECT_EQ(Text(8, 9, 74), WindowRow(16, "and is set up for tractor feed 3.5 X 1, 3.5 X 1.5, "));
    EXPECT_EQ(Text(9, 9, 74), WindowRow(16, "4 X 1.5 and 5 X 1.5 inch labels."));
    // These two rows are checked for their left edge alone: blank to column 15, then a character
    // at 16.
    for (const int row : {17, 19}) {
        EXPECT_EQ(Text(row, 9, 15), Repeat(' ', 7)) << row;
        EXPECT_NE(Text(row, 16, 16), " ") << row;
    }
    EXPECT_EQ(Attr(4, 18, 4, 64), MakeAttr(1, 7));
    EXPECT_EQ(Attr(7, 16, 7, 64), MakeAttr(1, 7));
    EXPECT_EQ(Attr(5, 9, 6, 74), CurtainAttr);
    EXPECT_EQ(Text(23, 31, 47), "   Press a key   ");
    EXPECT_EQ(Attr(23, 31, 23, 47), MakeAttr(4, 7));
}

TEST_F(InformationTest, PageTwoKeepsTheFirstLineAndThePrompt) {
    // One key turns page one, and the script then ends while page two waits.
    tp_.keyboard.Type(" ");
    EXPECT_THROW(RunInformationScreen(ctx_), ScriptEnded);
    EXPECT_EQ(Text(4, 18, 64), "This Program produces Labels for 5.25 in. Disks");
    EXPECT_EQ(Text(23, 31, 47), "   Press a key   ");
    EXPECT_EQ(Text(6, 9, 74),
              WindowRow(16, "After selecting the Drive of the disk to be labeled,"));
    EXPECT_EQ(Text(8, 9, 74),
              WindowRow(16, "WIDELOGO.TXT, can be changed but should not be deleted."));
    EXPECT_EQ(Text(9, 9, 74), Repeat(' ', 66));
    EXPECT_EQ(Text(12, 9, 74), WindowRow(16, "      THIS525.TXT (your notes) to that disk."));
    EXPECT_EQ(Text(14, 19, 66), "F1- Help & Info    F5-  Sound Prompts     On/Off");
    EXPECT_EQ(Text(17, 19, 55), "F4- CGA / EGA      F9-  Restart Tabry");
    EXPECT_EQ(Text(18, 19, 54), "Esc -  Review / Edit Previous Screen");
    // A key name and its description have separate colours: "F1-" fills columns 19 to 21 in black,
    // and "Help & Info" fills 23 to 33 in red.
    EXPECT_EQ(Attr(14, 19, 14, 21), MakeAttr(0, 7));
    EXPECT_EQ(Attr(14, 23, 14, 33), MakeAttr(4, 7));
    EXPECT_EQ(Attr(18, 26, 18, 54), MakeAttr(4, 7));
    EXPECT_EQ(Attr(5, 9, 19, 15), CurtainAttr);
    EXPECT_EQ(Text(19, 9, 74), Repeat(' ', 66));  // what row 5 held
}

TEST_F(InformationTest, MonochromeShowsEveryTextInBlack) {
    SetMono();
    EXPECT_THROW(RunInformationScreen(ctx_), ScriptEnded);
    EXPECT_EQ(Attr(4, 18, 4, 64), MakeAttr(0, 7));
    tp_.keyboard.Type(" ");
    // The first run was cut off by the exception at page one, so this one starts again from page
    // one and uses the space to reach page two. Black there replaces the red of the descriptions.
    EXPECT_THROW(RunInformationScreen(ctx_), ScriptEnded);
    EXPECT_EQ(Attr(14, 19, 18, 66), MakeAttr(0, 7));
}

TEST_F(InformationTest, EndsOnTheBaseSnapshotWithTheKeysDiscarded) {
    FillPattern(ctx_.screen);
    ScrnSave(ctx_.screen, WholeScreen, ctx_.baseSnapshot);
    // The base snapshot now holds the pattern and the screen is blank, so the match below can come
    // only from the snapshot being restored.
    ctx_.screen.Clear();
    tp_.keyboard.Type(" ");
    // The q ends page two and the r comes with it. An empty pendingKeys and an exhausted script
    // together show that the r was taken in and dropped.
    tp_.keyboard.Type("qr");
    RunInformationScreen(ctx_);
    EXPECT_TRUE(SameCells(ctx_.screen, ctx_.baseSnapshot));
    EXPECT_TRUE(ctx_.pendingKeys.empty());
    EXPECT_TRUE(tp_.keyboard.Exhausted());
    EXPECT_EQ(ctx_.screen.Fg(), 0);
    EXPECT_EQ(ctx_.screen.Bg(), 3);
}

// ---- File viewer ----

// File lines as the layout makes them for two files: the files on line 1, then blank lines
// whose column bars still stand.
std::string FileLine(int size, std::string_view first, std::string_view second) {
    const std::string bar = "\xB3";
    // A slot is 13 characters wide. A longer name would give Repeat a negative count, so callers
    // pass 13 at most.
    auto slot = [](std::string_view name) {
        return std::string(name) + Repeat(' ', 13 - static_cast<int>(name.size()));
    };
    // The sizes differ in slots and spacing. Size 3 has four slots and makes 66 characters, size 4
    // has five and makes 77, and the others have four with the last cut to 12, which makes 57.
    switch (size) {
        case 3:
            return "  " + slot(first) + " " + bar + "  " + slot(second) + " " + bar + "  " +
                   slot("") + " " + bar + "  " + slot("");
        case 4:
            return "    " + slot(first) + bar + " " + slot(second) + bar + " " + slot("") + bar +
                   " " + slot("") + bar + " " + slot("");
        default:
            return slot(first) + bar + " " + slot(second) + bar + " " + slot("") + bar + " " +
                   slot("").substr(0, 12);
    }
}

class FileViewerTest : public HelpScreensTest {
  protected:
    void Fill(int size) {
        ctx_.state.menu.labelSize = LabelSizeOf(size);
        ctx_.catalogue.fileLines[1] = FileLine(size, "A       .TXT ", "README       ");
        // Lines are numbered from 1, so the loop includes FileLineCount itself and entry 0 is left
        // alone.
        for (int i = 2; i <= FileLineCount; ++i)
            ctx_.catalogue.fileLines[static_cast<std::size_t>(i)] = FileLine(size, "", "");
    }
    // The 80 columns of a viewer row: the line's text with any marker over it.
    static std::string ViewerRow(std::string text, int markerCol = 0,
                                 std::string_view marker = {}) {
        text.resize(80, ' ');
        // Columns count from 1, so a marker at column 71 goes in at offset 70 and its ten
        // characters end at column 80.
        if (markerCol > 0)
            text.replace(static_cast<std::size_t>(markerCol - 1), marker.size(), marker);
        return text;
    }
};

TEST_F(FileViewerTest, ShowsLinesOneTo23WithTheMarkersOfEachSize) {
    struct Marker {
        int row, col;
        std::string_view text;
    };
    const std::vector<Marker> wide = {{4, 71, "<=L, N & F"},
                                      {8, 71, "<=L and F "},
                                      {9, 71, "<=N and F "},
                                      {14, 71, "<=F only  "}};
    const std::vector<Marker> small = {
        {4, 70, " L and F "}, {3, 69, "<=N and F "}, {8, 69, "<=F only  "}};
    for (const int size : {1, 2, 3, 4}) {
        Fill(size);
        EXPECT_THROW(RunFileViewer(ctx_), ScriptEnded);
        // What the viewer makes of a stored line: size 4 loses its first three characters, 77 down
        // to 74, size 3 is shown as it is, and sizes 1 and 2 gain a blank at both ends, 57 up to
        // 59.
        auto shown = [&](int i) {
            const std::string& line = ctx_.catalogue.fileLines[static_cast<std::size_t>(i)];
            if (size == 4) return line.substr(3);
            if (size == 3) return line;
            return " " + line + " ";
        };
        const auto& markers = size == 1 ? small : wide;
        for (int i = 1; i <= 23; ++i) {
            std::string expected = ViewerRow(shown(i));
            // Line i stands on row i + 1, under the heading. The marker goes on last because it
            // covers text: at size 4 the line reaches column 74 and the markers start at 71.
            for (const Marker& m : markers)
                if (m.row == i + 1) expected = ViewerRow(expected, m.col, m.text);
            EXPECT_EQ(Text(i + 1, 1, 80), expected) << "size " << size << " line " << i;
        }
        for (const Marker& m : markers)
            EXPECT_EQ(Attr(m.row, m.col, m.row, m.col + static_cast<int>(m.text.size()) - 1),
                      MakeAttr(7, 4));
        EXPECT_EQ(
            Text(1, 1, 80),
            "    Files shown on the Labels:                         L=logo N=notes F=files   ");
        EXPECT_EQ(Attr(1, 1, 1, 80), MakeAttr(7, 1));
        EXPECT_EQ(Text(25, 1, 80), ViewerRow(Repeat(' ', 33) + "PRESS  any Key"));
        EXPECT_EQ(Attr(25, 34, 25, 47), MakeAttr(7, 1));
        EXPECT_EQ(Attr(25, 1, 25, 33), MakeAttr(1, 3));
        // Row 24 has no marker at any size, so the whole width of its line can be checked for one
        // attribute.
        EXPECT_EQ(Attr(24, 1, 24, static_cast<int>(shown(23).size())), MakeAttr(0, 7));
    }
}

TEST_F(FileViewerTest, SmallLabelRowsShowTheBlankLinesBars) {
    Fill(1);
    EXPECT_THROW(RunFileViewer(ctx_), ScriptEnded);
    EXPECT_EQ(Text(2, 1, 59), " A       .TXT \xB3 README       \xB3 " + Repeat(' ', 13) + "\xB3 " +
                                  Repeat(' ', 13));
    EXPECT_EQ(Text(24, 1, 59), " " + Repeat(' ', 13) + "\xB3 " + Repeat(' ', 13) + "\xB3 " +
                                   Repeat(' ', 13) + "\xB3 " + Repeat(' ', 12) + " ");
}

TEST_F(FileViewerTest, MonochromeClearsToWhiteOnBlack) {
    SetMono();
    Fill(2);
    EXPECT_THROW(RunFileViewer(ctx_), ScriptEnded);
    // At size 2 the text ends at column 59 and the markers start at 71, so these columns show
    // nothing but the cleared background.
    EXPECT_EQ(Attr(2, 60, 24, 68), MakeAttr(7, 0));
    EXPECT_EQ(Attr(25, 1, 25, 33), MakeAttr(7, 0));
}

TEST_F(FileViewerTest, AKeyReturnsToTheScanSnapshot) {
    EXPECT_TRUE(StartUp(ctx_));
    // The snapshot is given a pattern that the viewer does not draw, so a match proves that it was
    // put back.
    FillPattern(ctx_.screen);
    ScrnSave(ctx_.screen, WholeScreen, ctx_.scanSnapshot);
    Fill(3);
    tp_.keyboard.Type("x");
    RunFileViewer(ctx_);
    EXPECT_TRUE(SameCells(ctx_.screen, ctx_.scanSnapshot));
    EXPECT_EQ(ctx_.screen.Fg(), 0);
    EXPECT_EQ(ctx_.screen.Bg(), 3);
}

}  // namespace
}  // namespace tabry
