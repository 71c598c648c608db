// The painter and the writer on the terminals the program meets, checked against a terminal
// emulator: every frame must show exactly, and in few bytes.
#include "terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/terminal_fixtures.h"
#include "support/vt_screen.h"
#include "terminal/display_shadow.h"

namespace tabry {
namespace {

using test::VtCell;
using test::VtScreen;

constexpr int Rows = Screen::Rows;
constexpr int Cols = Screen::Cols;

// Ties a painter and its output to an emulator of the same size. Draw sends a frame through all
// three, and Shows then compares the emulator's cells with the frame. The emulator must be given
// every byte taken from out, since the writer leaves out whatever it believes the terminal already
// has.
struct Rig {
    explicit Rig(TerminalStrings strings, bool colours = true, bool utf8 = true, int lines = Rows,
                 int columns = Cols)
        : out(std::move(strings), colours), painter(out, utf8), vt(lines, columns) {
        out.SetSize(lines, columns);
        vt.Feed("\x1b)0");  // the start-up strings' enacs: the second set is line drawing
        // The emulator has to wrap the way the strings claim, or the writer's idea of the cursor
        // after the last column would part from the emulator's.
        vt.WrapAtOnce(!out.Strings().xenl);
    }

    // Brings the terminal to `wanted` with the cursor shown at (row, col) (0-based) or hidden,
    // as the display does; the bytes sent.
    std::string Draw(const Frame& wanted, int cursorRow = -1, int cursorCol = -1) {
        // A hidden cursor is switched off before painting, a shown one placed only after it,
        // because painting itself moves the cursor.
        if (cursorRow < 0) out.SetCursorMode(CursorMode::Hidden);
        if (valid) {
            // Draw never assigns shown itself: it relies on the painter to leave the wanted frame
            // there, which is what the next call is compared with.
            painter.Paint(shown, wanted);
        } else {
            painter.Repaint(shown, wanted);
            valid = true;
        }
        if (cursorRow >= 0) {
            out.MoveTo(cursorRow, cursorCol);
            out.SetCursorMode(CursorMode::Normal);
        }
        // Take also empties the output, so the returned bytes belong to this update alone and
        // tests can measure them.
        std::string bytes = out.Take();
        vt.Feed(bytes);
        return bytes;
    }

    // What the emulator should show for a cell of the frame.
    VtCell Expected(const TerminalCell& cell) const {
        // The glyph comes from the painter's own choice of text, so this checks that the choice
        // reached the right cell, not that it was the right one. A line-drawing byte is translated
        // first, as the emulator stores the drawn glyph: q becomes ─.
        VtCell expected;
        const CellText text = painter.Text(cell);
        expected.glyph =
            text.acs ? test::LineDrawingGlyph(text.bytes[0]) : std::string(text.View());
        const bool colours = out.Strings().setaf.size() > 0 && colourful;
        expected.fg = colours ? cell.look.fg : VtCell::DefaultColour;
        expected.bg = colours ? cell.look.bg : VtCell::DefaultColour;
        expected.bold = cell.look.bold;
        expected.blink = cell.look.blink;
        expected.reverse = cell.look.reverse;
        return expected;
    }

    ::testing::AssertionResult Shows(const Frame& wanted) const {
        // Covers the whole terminal, not just the frame: on 27 by 83, rows 26 and 27 and columns
        // 81 to 83 must still be default blanks, so stray writes or colours outside the frame fail
        // too.
        for (int row = 0; row < vt.Rows(); ++row) {
            for (int col = 0; col < vt.Columns(); ++col) {
                const VtCell& has = vt.At(row, col);
                const VtCell wants =
                    row < Rows && col < Cols
                        ? Expected(wanted[static_cast<std::size_t>(row * Cols + col)])
                        : VtCell{};
                // LooksLike rather than ==, since a writer may leave a blank with another
                // foreground, bold or blink that nobody can see.
                if (!has.LooksLike(wants))
                    return ::testing::AssertionFailure()
                           << "cell " << row + 1 << "," << col + 1 << ": shows '" << has.glyph
                           << "' " << has.fg << "/" << has.bg << (has.reverse ? " reverse" : "")
                           << ", wanted '" << wants.glyph << "' " << wants.fg << "/" << wants.bg
                           << (wants.reverse ? " reverse" : "");
            }
        }
        // A sequence the emulator ignored fails the check even if the cells happen to match.
        if (!vt.Unknown().empty())
            return ::testing::AssertionFailure() << "not understood: " << vt.Unknown().front();
        return ::testing::AssertionSuccess();
    }

    // The painter is built from out, and members are constructed in the order declared here, so
    // out has to stay before it.
    TerminalOutput out;
    ScreenPainter painter;
    VtScreen vt;
    Frame shown{};
    // False until the first Draw, which therefore repaints everything instead of trusting the
    // empty shown frame.
    bool valid = false;
    // Must be cleared by hand for a rig without colours; otherwise Expected would go on asking for
    // the frame's colours wherever the strings have setaf.
    bool colourful = true;
};

// The program's kind of screen: a blue desk, a cyan panel with a shadow, a framed menu, text.
Screen WindowScreen() {
    Screen screen;
    screen.SelectColours(31, 1);
    screen.Clear();
    // The shadow goes down first and the panel covers most of it, leaving columns 7 and 8 on the
    // left and row 20 below. Only attributes are set, so the cleared characters remain.
    for (int row = 4; row <= 20; ++row)
        for (int col = 7; col <= 72; ++col) screen.At(row, col).attr = 0x00;
    for (int row = 3; row <= 19; ++row)
        for (int col = 9; col <= 74; ++col) screen.At(row, col).attr = 0x30;
    screen.SelectColours(8, 7);
    screen.PrintAt(5, 15, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
    screen.PrintAt(6, 15, "\xBA 3.5 x 1 \xBA");
    screen.PrintAt(7, 15, "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
    screen.SelectColours(0, 3);
    for (int row = 9; row <= 17; row += 2)
        screen.PrintAt(row, 12, "Label size, drive, type and notes");
    screen.SelectColours(14, 1);
    screen.PrintAt(25, 31, "Press Esc to Quit");
    return screen;
}

// Returns the frame by value, so it outlives the local shadow. With a new shadow each time, the
// result depends on the screen and the depth alone.
Frame FrameOf(const Screen& screen, colour::ColourDepth depth = colour::ColourDepth::Full256) {
    DisplayShadow shadow(depth);
    return shadow.Want(screen);
}

// A look of the program's kind, by number, in the colours of a depth.
Look LookOf(int n, colour::ColourDepth depth) {
    // n must not be negative, as it indexes the table after % 6.
    static const Look looks[] = {
        {248, 19, false, true, false}, {16, 37, false, false, false},
        {16, 16, false, false, false}, {19, 248, false, false, false},
        {231, 19, true, false, false}, {16, 248, false, false, true},
    };
    Look look = looks[n % 6];
    // Reduced looks may coincide. With eight colours 248 on 19 becomes 0 on 3, and 16 on 248
    // becomes 0 on 0; without colours only the flags differ, which leaves three distinct looks out
    // of six.
    if (depth == colour::ColourDepth::Eight) {
        look.fg = static_cast<std::int16_t>(look.fg % 8);
        look.bg = static_cast<std::int16_t>(look.bg % 8);
    } else if (depth == colour::ColourDepth::Mono) {
        look.fg = look.bg = Look::DefaultColour;
    }
    return look;
}

// The colours flag and the depth have to agree: the first tells the writer whether to send
// colours, the second which colour numbers the frames hold.
struct TerminalCase {
    const char* name;
    TerminalStrings strings;
    bool colours;
    colour::ColourDepth depth;
};

std::vector<TerminalCase> Terminals() {
    using colour::ColourDepth;
    return {{"xterm-256color", test::XtermStrings(), true, ColourDepth::Full256},
            {"tmux-256color", test::TmuxStrings(), true, ColourDepth::Full256},
            {"linux", test::LinuxStrings(), true, ColourDepth::Eight},
            {"vt100", test::Vt100Strings(), false, ColourDepth::Mono},
            {"am without xenl", test::EagerWrapStrings(), true, ColourDepth::Full256}};
}

// Changes of the kinds the program makes: a few cells, a band of rows moved (curtains), a
// rectangle filled, every cell of one look recoloured.
void Change(Frame& frame, std::mt19937& random, colour::ColourDepth depth) {
    const auto lookOf = [depth](int n) { return ::tabry::LookOf(n, depth); };
    const auto pick = [&random](int n) {
        // Gives 0 to n - 1, so n must be positive. The generator's sequence is fixed by the C++
        // standard while that of its distributions is not, so a plain remainder gives the same
        // frames with every library.
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    static const char32_t glyphs[] = {U' ', U'A', U'z', U'─', U'█', U'║', U'é', U' '};
    switch (pick(4)) {
        case 0:
            // Changes 1 to 12 cells; the same cell may be picked twice.
            for (int k = pick(12) + 1; k > 0; --k)
                frame[static_cast<std::size_t>(pick(Screen::CellCount))] =
                    TerminalCell{glyphs[pick(8)], lookOf(pick(6))};
            break;
        case 1: {
            const int top = pick(Rows - 3);
            // At least three rows, and never past the screen: with 25 rows and top 21, bottom is
            // 21 + 2 + (0 or 1), so 23 or 24.
            const int bottom = top + 2 + pick(Rows - top - 2);
            // One row down, or one or two rows up.
            const int shift = pick(2) == 0 ? 1 : -1 - pick(2);
            // The rows are read from a copy, since a move down would otherwise read rows it has
            // just overwritten and repeat the first one all the way.
            Frame before = frame;
            for (int row = top; row <= bottom; ++row) {
                // With top 3, bottom 6 and shift 1, row 3 has its source outside the band and
                // becomes blank, and rows 4, 5 and 6 take the old 3, 4 and 5.
                const int from = row - shift;
                for (int col = 0; col < Cols; ++col) {
                    frame[static_cast<std::size_t>(row * Cols + col)] =
                        from >= top && from <= bottom
                            ? before[static_cast<std::size_t>(from * Cols + col)]
                            : TerminalCell{U' ', lookOf(1)};
                }
            }
            break;
        }
        case 2: {
            const int top = pick(Rows);
            const int left = pick(Cols);
            // Up to 10 rows by 70 columns, cut off at the screen's edges.
            const int bottom = std::min(Rows - 1, top + pick(10));
            const int right = std::min(Cols - 1, left + pick(70));
            const Look look = lookOf(pick(6));
            for (int row = top; row <= bottom; ++row)
                for (int col = left; col <= right; ++col)
                    frame[static_cast<std::size_t>(row * Cols + col)] = TerminalCell{U' ', look};
            break;
        }
        default: {
            // The two looks may be equal, or the first absent from the frame; the step then
            // changes nothing, and the painter has to cope with that as well.
            const Look from = lookOf(pick(6));
            const Look to = lookOf(pick(6));
            for (TerminalCell& cell : frame)
                if (cell.look == from) cell.look = to;
        }
    }
}

// Changes pile up on one frame and one rig, so an error in what the painter or writer remembers
// shows up in a later step even if the update that caused it looked right.
TEST(ScreenPainter, EveryTerminalShowsEveryFrameExactly) {
    for (const TerminalCase& t : Terminals()) {
        for (const bool utf8 : {true, false}) {
            // At the exact size the frame reaches the terminal's last column and row, where
            // wrapping and scrolling matter; the larger size has margins that must stay untouched.
            for (const auto& [lines, columns] : {std::pair{Rows, Cols}, std::pair{27, 83}}) {
                SCOPED_TRACE(std::string(t.name) + (utf8 ? " UTF-8 " : " narrow ") +
                             std::to_string(columns) + "x" + std::to_string(lines));
                Rig rig(t.strings, t.colours, utf8, lines, columns);
                rig.colourful = t.colours;
                // Seeded afresh for each rig, so every combination gets the same picks and a
                // failing step can be repeated.
                std::mt19937 random(7);
                Frame frame = FrameOf(WindowScreen(), t.depth);
                rig.Draw(frame);
                ASSERT_TRUE(rig.Shows(frame)) << "first screen";
                for (int step = 0; step < 150; ++step) {
                    Change(frame, random, t.depth);
                    rig.Draw(frame);
                    ASSERT_TRUE(rig.Shows(frame)) << "step " << step;
                }
            }
        }
    }
}

TEST(ScreenPainter, AKeystrokeInAFieldIsItsCharacterAlone) {
    for (TerminalCase t : Terminals()) {
        if (!t.colours) continue;
        SCOPED_TRACE(t.name);
        Rig rig(t.strings);
        Screen screen = WindowScreen();
        screen.SelectColours(7, 1);
        screen.PrintAt(10, 20, "UTILITIES         ");
        // The cursor is left on the field's first cell (row 10, column 20 counted from 1), so the
        // first letter needs no move.
        rig.Draw(FrameOf(screen, t.depth), 9, 19);
        // Each letter typed overwrites the field's next cell, and the cursor moves past it.
        for (int k = 0; k < 5; ++k) {
            // K to O differ from the UTILI beneath them in every position. An equal letter would
            // leave no cell to write, and a cursor move would be sent instead.
            screen.PrintAt(10, 20 + k, std::string(1, static_cast<char>('K' + k)));
            const std::string bytes = rig.Draw(FrameOf(screen, t.depth), 9, 20 + k);
            if (k == 0) {
                // The first one sets the field's colours, once.
                EXPECT_LE(bytes.size(), 30u);
            } else {
                // The letter alone suffices because writing it leaves the cursor where Draw wants
                // it, one column on, and both the look and the cursor mode are already set.
                EXPECT_EQ(bytes, std::string(1, static_cast<char>('K' + k)));
            }
        }
        EXPECT_TRUE(rig.Shows(FrameOf(screen, t.depth)));
    }
}

TEST(ScreenPainter, NothingIsResetAtTheEndOfAnUpdate) {
    Rig rig(test::XtermStrings());
    Screen screen = WindowScreen();
    rig.Draw(FrameOf(screen));
    screen.SelectColours(15, 1);
    screen.PrintAt(12, 30, "Turn");
    const std::string bytes = rig.Draw(FrameOf(screen));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "Turn");
    // What is set stays set for the next update.
    screen.Print("!");
    // Print goes on where "Turn" ended, so a single byte shows that position and look were both
    // remembered across updates.
    EXPECT_EQ(rig.Draw(FrameOf(screen)), "!");
}

TEST(ScreenPainter, RowsThatMovedTogetherAreScrolled) {
    for (TerminalCase t : Terminals()) {
        SCOPED_TRACE(t.name);
        Rig rig(t.strings, t.colours);
        rig.colourful = t.colours;
        Screen screen = WindowScreen();
        Frame frame = FrameOf(screen, t.depth);
        rig.Draw(frame);
        // A curtain step: the panel's rows 4 to 18 one row down, a white row coming in at 4
        // (rows from 1 here).
        Screen stepped = screen;
        // Only columns 9 to 74 move, although a scroll region takes whole lines. The rows still
        // match because the desk and shadow beside the panel look the same in all of rows 4 to 19.
        for (int row = 19; row >= 5; --row)
            for (int col = 9; col <= 74; ++col) stepped.At(row, col) = screen.At(row - 1, col);
        for (int col = 9; col <= 74; ++col) stepped.At(4, col) = Cell{' ', 0x70};
        const Frame next = FrameOf(stepped, t.depth);
        const auto move = ScreenPainter::FindScroll(frame, next);
        ASSERT_TRUE(move.has_value());
        // Top and bottom count from 0 and take in the row that comes in: 3 to 18 are rows 4 to 19,
        // the numbers the scroll region below is set with. A positive shift moves down.
        EXPECT_EQ(*move, (ScrollMove{3, 18, 1}));
        const std::string bytes = rig.Draw(next);
        EXPECT_NE(bytes.find("\x1b[4;19r"), std::string::npos) << "no scroll region";
        EXPECT_LT(bytes.size(), 400u);
        EXPECT_TRUE(rig.Shows(next));
    }
}

TEST(ScreenPainter, ARunOfOneBlankIsErasedWhereTheTerminalErasesInColour) {
    Screen screen = WindowScreen();
    Screen cleared = screen;
    cleared.SelectColours(0, 3);
    // The 40 spaces cover the 33 characters of each label and have the panel's own colours, so
    // they run on into the blanks already there.
    for (int row = 9; row <= 17; row += 2) cleared.PrintAt(row, 12, std::string(40, ' '));

    Rig xterm(test::XtermStrings());
    xterm.Draw(FrameOf(screen));
    const std::string erased = xterm.Draw(FrameOf(cleared));
    // X ends the sequence that erases a number of characters. No text on this screen has a capital
    // X, so finding one means that an erase was sent.
    EXPECT_NE(erased.find("X"), std::string::npos) << erased;
    // Each label has 28 characters that are not spaces, 140 in the five rows, so writing blanks
    // over them could not stay under this limit.
    EXPECT_LT(erased.size(), 120u);
    EXPECT_TRUE(xterm.Shows(FrameOf(cleared)));

    // tmux-256color has no back_color_erase: the blanks are written.
    Rig tmux(test::TmuxStrings());
    tmux.Draw(FrameOf(screen));
    const std::string written = tmux.Draw(FrameOf(cleared));
    EXPECT_EQ(written.find("X"), std::string::npos) << written;
    EXPECT_TRUE(tmux.Shows(FrameOf(cleared)));
}

TEST(ScreenPainter, TheBottomRightCellNeverScrollsTheTerminal) {
    Rig rig(test::EagerWrapStrings());
    Screen screen = WindowScreen();
    rig.Draw(FrameOf(screen));
    screen.At(25, 80) = Cell{'Z', 0x1E};
    const std::string bytes = rig.Draw(FrameOf(screen));
    // Writing the last cell on this terminal wraps at once and would scroll the whole screen up a
    // row. Automatic wrapping is therefore off for that one character and on again right after it.
    EXPECT_NE(bytes.find("\x1b[?7lZ\x1b[?7h"), std::string::npos) << bytes;
    EXPECT_TRUE(rig.Shows(FrameOf(screen)));
}

TEST(ScreenPainter, WithoutUtf8NothingAbove127AndBoxesInTheLineDrawingSet) {
    Rig rig(test::XtermStrings(), true, false);
    const std::string bytes = rig.Draw(FrameOf(WindowScreen()));
    // The cast matters where char is signed: a byte such as 0xC9 would be negative there and pass
    // the comparison.
    for (const char b : bytes) ASSERT_LT(static_cast<unsigned char>(b), 0x80);
    EXPECT_NE(bytes.find("\x1b(0"), std::string::npos);
    // The menu's top edge: l and k are the corners and the eight q the line between them. The set
    // has single lines only, so the double frame is drawn with those.
    EXPECT_NE(bytes.find("lqqqqqqqqk"), std::string::npos);
    EXPECT_TRUE(rig.Shows(FrameOf(WindowScreen())));
}

TEST(ScreenPainter, MonochromeSendsAttributesAndNoColour) {
    Rig rig(test::Vt100Strings(), false);
    rig.colourful = false;
    const Frame frame = FrameOf(WindowScreen(), colour::ColourDepth::Mono);
    const std::string bytes = rig.Draw(frame);
    EXPECT_EQ(bytes.find("38;5"), std::string::npos);
    EXPECT_NE(bytes.find("7m"), std::string::npos);
    EXPECT_TRUE(rig.Shows(frame));
}

// The steps build on one another: each expected string is the difference from the look set just
// before, and Take empties the output between them. Reordering or removing a step changes what the
// later ones must send.
TEST(TerminalOutput, LooksChangeByWhatIsNew) {
    TerminalOutput out(test::XtermStrings(), true);
    out.SetLook(Look{231, 19, false, false, false});
    // Unknown before: everything set from scratch.
    EXPECT_EQ(out.Take(), "\x1b[39;49m\x1b(B\x1b[m\x1b[38;5;231m\x1b[48;5;19m");
    out.SetLook(Look{231, 19, false, true, false});
    // Switching an attribute on needs no reset, so blink is sent alone and the colours stay.
    EXPECT_EQ(out.Take(), "\x1b[5m");
    out.SetLook(Look{16, 19, false, true, false});
    EXPECT_EQ(out.Take(), "\x1b[38;5;16m");
    // An attribute off resets them all (sgr0, or sgr with those still wanted), then the
    // colours come again.
    out.SetLook(Look{16, 19, false, false, false});
    EXPECT_EQ(out.Take(), "\x1b(B\x1b[m\x1b[38;5;16m\x1b[48;5;19m");
    out.SetLook(Look{16, 19, true, true, false});
    EXPECT_EQ(out.Take(), "\x1b[1m\x1b[5m");
    out.SetLook(Look{16, 19, true, false, false});
    // Bold has to survive the end of blink, so one sequence resets everything and sets bold again,
    // and both colours follow.
    EXPECT_EQ(out.Take(), "\x1b(B\x1b[0;1m\x1b[38;5;16m\x1b[48;5;19m");
    // The sixteen have codes of their own.
    out.SetLook(Look{4, 15, true, false, false});
    // Foreground 4 is 30 + 4; background 15 is bright, 100 + (15 - 8) = 107. Bold was on already
    // and is not sent.
    EXPECT_EQ(out.Take(), "\x1b[34m\x1b[107m");
    out.SetLook(Look{4, 15, false, false, false});
    out.SetLook(Look{});
    // Holds the output of both calls above. The last one goes back to the default colours by the 6
    // bytes of sgr0 where op would take 8.
    EXPECT_EQ(out.Take(), "\x1b(B\x1b[m\x1b[34m\x1b[107m\x1b(B\x1b[m");  // sgr0 is shorter than op
    out.SetLook(Look{});
    EXPECT_EQ(out.Take(), "");
}

// Each move starts where the last one ended, so the order of the steps matters here too. Positions
// count from 0 in MoveTo and from 1 in the sequences: (4, 9) is sent as 5;10.
TEST(TerminalOutput, MovesTakeTheShortestWay) {
    TerminalOutput out(test::XtermStrings(), true);
    out.MoveTo(4, 9);
    EXPECT_EQ(out.Take(), "\x1b[5;10H");  // unknown before: absolute
    out.MoveTo(4, 10);
    EXPECT_EQ(out.Take(), "\x1b[C");
    out.MoveTo(4, 8);
    // Two backspaces take 2 bytes, where a counted move left would take 4.
    EXPECT_EQ(out.Take(), "\b\b");
    out.MoveTo(4, 40);
    EXPECT_EQ(out.Take().size(), 5u);  // "\x1b[41G" or "\x1b[32C"
    out.MoveTo(4, 0);
    EXPECT_EQ(out.Take(), "\r");
    out.MoveTo(9, 0);
    EXPECT_EQ(out.Take(), "\x1b[10d");
    out.MoveTo(0, 0);
    EXPECT_EQ(out.Take(), "\x1b[H");
}

}  // namespace
}  // namespace tabry
