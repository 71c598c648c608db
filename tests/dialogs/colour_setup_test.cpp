/*
 * Runs the special setups on scripted keys and checks the screen, the stored settings, the tones
 * and the time waited. The flow under test is a question about extended graphics, which sets the
 * two rule characters, then on an LQ printer three colour pickers and a confirmation, where N
 * starts the colours again. SetupRig holds the platform and context of a run: RunToEnd expects the
 * setup to return, while StopAfter halts it at its next wait for a key. The last test carries the
 * chosen colours and rules through to a printed label.
 */
#include "dialogs/colour_setup.h"

#include <gtest/gtest.h>

#include "app/printer_jobs.h"
#include "app/screen_steps.h"

#include <string>
#include <vector>

#include "foundation/context.h"
#include "foundation/tables.h"
#include "printing/epson_codes.h"
#include "printing/label_fixture.h"
#include "screen/screen_patterns.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

constexpr std::uint8_t Panel = MakeAttr(0, 7);
constexpr std::uint8_t Text = MakeAttr(1, 7);
// Same value as Panel, so on a mono display the texts have the attribute of the panel around them.
constexpr std::uint8_t MonoText = MakeAttr(0, 7);
constexpr std::uint8_t RedOnWhite = MakeAttr(4, 7);
constexpr std::uint8_t GreyOnWhite = MakeAttr(8, 7);
constexpr std::uint8_t Highlight = MakeAttr(7, 8);

constexpr double PromptHz = 2500;
// Turns a tone's length in seconds into timer ticks: 2 ticks are 2 / 18.2, about 0.11 s.
constexpr double TicksPerSecond = 18.2;

const std::string GraphicsQuestion = "Does your printer do the extended graphics?";
const std::string ConfirmQuestion = "Are the colors shown what you want?";

using KeyList = std::vector<Key>;

// The keys that pick colour `index` (1 Black ... 7 Green) in a picker whose bar starts on 1.
KeyList Pick(int index) {
    // One Down less than the index, because the bar already stands on 1: Pick(3) is Down, Down,
    // Enter. The index must be at least 1, as 0 would turn into a huge count in the cast.
    KeyList keys(static_cast<std::size_t>(index - 1), Down);
    keys.push_back(Enter);
    return keys;
}

// Takes the left list by value and appends to that copy, so key scripts chain from left to right
// and leave their parts unchanged.
KeyList operator+(KeyList a, const KeyList& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Red logo, blue title, green rest.
const KeyList FirstColours = Pick(2) + Pick(3) + Pick(7);

// The setup on the test platform, over a screen where every cell differs from its neighbours.
struct SetupRig {
    explicit SetupRig(PrinterModel model, bool sound = false, bool mono = false) {
        LoadTables(ctx.tables);
        ctx.state.settings.printerModel = model;
        ctx.state.settings.soundPrompts = sound;
        if (mono) ctx.state.settings.displayMode = DisplayMode::Mono;
        FillPattern(ctx.screen);
    }

    // Each key arrives on its own, when the setup next waits.
    void Keys(const KeyList& keys) {
        for (const Key& key : keys) tp.keyboard.Press(key);
    }
    // The setup answers every question and goes back.
    void RunToEnd(const KeyList& keys) {
        Keys(keys);
        // A wait for a key beyond the script throws and fails here; a setup that returns too soon
        // leaves keys over and fails the next check. The ASSERT leaves only this helper, not the
        // test that called it.
        ASSERT_NO_THROW(RunSpecialSetups(ctx));
        EXPECT_TRUE(tp.keyboard.Exhausted());
    }
    // The setup takes the keys and then waits for one more, where the screen is looked at.
    void StopAfter(const KeyList& keys) {
        Keys(keys);
        EXPECT_THROW(RunSpecialSetups(ctx), ScriptEnded);
    }

    std::vector<double> Tones() const {
        std::vector<double> hz;
        for (const auto& tone : tp.speaker.tones) hz.push_back(tone.hz);
        return hz;
    }
    // Length in ticks of the first tone with exactly this frequency, or 0 when there was none.
    double Ticks(double hz) const {
        for (const auto& tone : tp.speaker.tones)
            if (tone.hz == hz) return tone.seconds * TicksPerSecond;
        return 0;
    }
    int Attr(int row, int col) const { return ctx.screen.At(row, col).attr; }
    // Columns 50 to 57, the eight cells beside a question that show the chosen colour.
    std::string Echo(int row) const { return ctx.screen.RowText(row, 50, 57); }

    // Must stay declared before ctx, which is built from its platform: members are constructed in
    // this order and destroyed in reverse.
    TestPlatform tp;
    Context ctx{tp.platform};
};

// A row of the panel (columns 9 to 74): blank but for the texts given by their column.
std::string PanelRow(std::initializer_list<std::pair<int, std::string>> texts) {
    // The 66 cells are columns 9 to 74, so column 16 lies at offset 7. A text running past column
    // 74 would make the row longer.
    std::string row(66, ' ');
    for (const auto& [col, text] : texts)
        row.replace(static_cast<std::size_t>(col - 9), text.size(), text);
    return row;
}

TEST(SpecialSetups, RollsTheWhitePanelDownAndAsksForExtendedGraphics) {
    for (const bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "mono" : "colour");
        SetupRig rig(PrinterModel::Fx, false, mono);
        rig.StopAfter({});
        const Screen& screen = rig.ctx.screen;
        // The fill pattern must survive outside rows 3 to 19 and columns 9 to 74, which shows that
        // the roll writes nothing beyond the panel.
        EXPECT_TRUE(PatternOutside(screen, 3, 9, 19, 74));
        for (int row = 3; row <= 19; ++row) {
            if (row == 6) continue;
            EXPECT_EQ(screen.RowText(row, 9, 74), PanelRow({})) << row;
            EXPECT_EQ(UniformAttr(screen, row, 9, row, 74), Panel) << row;
        }
        EXPECT_EQ(screen.RowText(6, 9, 74), PanelRow({{16, GraphicsQuestion}, {60, "N"}}));
        // The question has 43 characters, so from column 16 it ends at 58; column 59 keeps the
        // panel's colours.
        EXPECT_EQ(UniformAttr(screen, 6, 16, 6, 58), mono ? MonoText : Text);
        EXPECT_EQ(rig.Attr(6, 60), RedOnWhite);
        EXPECT_EQ(rig.Attr(6, 59), Panel);
        EXPECT_EQ(screen.CursorRow(), 6);
        EXPECT_EQ(screen.CursorCol(), 60);
        EXPECT_TRUE(screen.CursorVisible());
        EXPECT_EQ(rig.ctx.ui.Kept().inputRow, 6);
        EXPECT_EQ(rig.ctx.ui.Kept().inputCol, 60);
        // Each of the 17 steps of the roll is shown.
        EXPECT_GE(rig.tp.display.presents, 17u);
    }
}

// The time the setup waits after it has started, on the virtual clock, for a run that goes
// back at once from the first question.
double SleptGoingBackAtOnce() {
    SetupRig rig(PrinterModel::Fx);
    rig.RunToEnd({Esc});
    return rig.tp.clock.slept;
}

TEST(SpecialSetups, FxSetsTheRulesAndGoesBackAfterOneSecond) {
    struct Case {
        const char* name;
        Key key;
        bool sound;
        char horizontal;
        char vertical;
        std::vector<double> tones;
    };
    const Case cases[] = {
        {"N, sound off", Ch('n'), false, '-', '|', {}},
        {"N, sound on", Ch('N'), true, '-', '|', {PromptHz, 55}},
        {"Enter keeps the default N", Enter, false, '-', '|', {}},
        {"Y, sound on", Ch('y'), true, '\xC4', '\xB3', {PromptHz, 55}},
        {"Y, sound off", Ch('Y'), false, '\xC4', '\xB3', {}},
    };
    const double atOnce = SleptGoingBackAtOnce();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRig rig(PrinterModel::Fx, c.sound);
        // Start values that neither answer gives, so a rule left unset cannot pass.
        rig.ctx.state.settings.horizontalRule = '=';
        rig.ctx.state.settings.verticalRule = '!';
        rig.ctx.state.settings.printColours = {3, 4, 5};
        rig.RunToEnd({c.key});  // no colour question waits for a key
        EXPECT_EQ(rig.ctx.state.settings.horizontalRule, c.horizontal);
        EXPECT_EQ(rig.ctx.state.settings.verticalRule, c.vertical);
        EXPECT_EQ(rig.Tones(), c.tones);
        if (c.sound) {
            EXPECT_DOUBLE_EQ(rig.Ticks(55), 2);
        }
        // Taking off the baseline leaves the wait that follows the answer. The same baseline
        // serves with sound on, so the tones must add nothing to the slept time.
        EXPECT_NEAR(rig.tp.clock.slept - atOnce, 1.0, 1e-9);
        EXPECT_EQ(rig.ctx.screen.At(6, 60).ch, c.horizontal == '-' ? 'N' : 'Y');
        EXPECT_EQ(rig.Attr(6, 60), RedOnWhite);
        // Row 8 is where an LQ printer gets the logo question; an Fx printer is not asked.
        EXPECT_EQ(rig.ctx.screen.RowText(8, 9, 74), PanelRow({}));
        EXPECT_EQ(rig.ctx.state.settings.printColours.logo, 3);
        EXPECT_EQ(rig.ctx.state.settings.printColours.title, 4);
        EXPECT_EQ(rig.ctx.state.settings.printColours.rest, 5);
        EXPECT_TRUE(rig.tp.printer.bytes.empty());
    }
}

TEST(SpecialSetups, BackOrEscapeAtTheFirstQuestionGoesBackAtOnce) {
    const double atOnce = SleptGoingBackAtOnce();
    for (const Key key : {Esc, Up, Left, ShiftTab}) {
        SetupRig rig(PrinterModel::Lq, true);
        rig.RunToEnd({key});  // an LQ printer would be asked for colours next
        EXPECT_EQ(rig.ctx.state.settings.horizontalRule, '\xC4');
        EXPECT_EQ(rig.ctx.state.settings.verticalRule, '\xB3');
        // Only the prompt sounds: the 55 Hz tone belongs to an answer, and going back gives none.
        EXPECT_EQ(rig.Tones(), std::vector<double>{PromptHz});
        EXPECT_DOUBLE_EQ(rig.tp.clock.slept, atOnce);
    }
}

TEST(SpecialSetups, EachColourPickerOpensBesideItsQuestion) {
    struct Case {
        int question;
        std::string text;
        KeyList keys;
    };
    const Case cases[] = {
        {8, "What color print for the logo?", {Ch('y')}},
        {10, "What color print for the title?", KeyList{Ch('y')} + Pick(2)},
        {12, "What color print for the rest?", KeyList{Ch('y')} + Pick(2) + Pick(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetupRig rig(PrinterModel::Lq);
        rig.StopAfter(c.keys);
        const Screen& screen = rig.ctx.screen;
        // The picker's top border is one row above the question, so its first colour is level with
        // the question. For the question on row 12 the box runs from row 11 to row 19, the last
        // row of the panel.
        const int r = c.question - 1;
        EXPECT_EQ(screen.RowText(c.question, 16, 15 + static_cast<int>(c.text.size())), c.text);
        EXPECT_EQ(rig.Attr(c.question, 16), Text);
        EXPECT_EQ(screen.RowText(c.question, 58, 59), "<\xCD");
        // The arrow is in the question's colours; the menu beside it in dark grey on white.
        EXPECT_EQ(UniformAttr(screen, c.question, 58, c.question, 59), Text);
        EXPECT_EQ(screen.RowText(r, 60, 70), "\xC9" + Repeat('\xCD', 9) + "\xBB");
        EXPECT_EQ(screen.RowText(r + 1, 60, 70), "\xBA  Black  \xBA");
        EXPECT_EQ(UniformAttr(screen, r + 1, 61, r + 1, 69), Highlight);
        EXPECT_EQ(screen.RowText(r + 7, 60, 70), "\xBA  Green  \xBA");
        EXPECT_EQ(UniformAttr(screen, r + 7, 60, r + 7, 70), GreyOnWhite);
        EXPECT_EQ(screen.RowText(r + 8, 60, 70), "\xC8" + Repeat('\xCD', 9) + "\xBC");
        EXPECT_EQ(rig.ctx.ui.Kept().inputRow, r);
        EXPECT_EQ(rig.ctx.ui.Kept().inputCol, 60);
    }
}

TEST(SpecialSetups, ChosenColoursAreEchoedAndThePickerWipedBeforeTheConfirmation) {
    for (const bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "mono" : "colour");
        SetupRig rig(PrinterModel::Lq, false, mono);
        rig.StopAfter(KeyList{Ch('y')} + FirstColours);
        const ProgramState& s = rig.ctx.state;
        // The settings count colours from 0, the picker from 1: Pick(2), Pick(3) and Pick(7) store
        // 1, 2 and 6.
        EXPECT_EQ(s.settings.printColours.logo, 1);
        EXPECT_EQ(s.settings.printColours.title, 2);
        EXPECT_EQ(s.settings.printColours.rest, 6);
        EXPECT_EQ(rig.Echo(8), " Red    ");
        EXPECT_EQ(rig.Echo(10), " Blue   ");
        EXPECT_EQ(rig.Echo(12), " Green  ");
        for (const int row : {8, 10, 12})
            EXPECT_EQ(UniformAttr(rig.ctx.screen, row, 50, row, 57), RedOnWhite);
        // These rows span all three pickers, from the top of the logo box on row 7 to the bottom
        // of the last box on row 19; columns 58 and 59 take in the arrow.
        for (int row = 7; row <= 19; ++row) {
            EXPECT_EQ(rig.ctx.screen.RowText(row, 58, 71), Repeat(' ', 14)) << row;
            EXPECT_EQ(UniformAttr(rig.ctx.screen, row, 58, row, 71), mono ? MonoText : Text) << row;
        }
        EXPECT_EQ(rig.ctx.screen.RowText(16, 9, 74),
                  PanelRow({{16, ConfirmQuestion}, {56, "Y"}, {58, Repeat(' ', 14)}}));
        EXPECT_EQ(UniformAttr(rig.ctx.screen, 16, 16, 16, 50), Panel);
        EXPECT_EQ(rig.Attr(16, 56), GreyOnWhite);
        EXPECT_EQ(rig.ctx.screen.CursorRow(), 16);
        EXPECT_EQ(rig.ctx.screen.CursorCol(), 56);
        EXPECT_EQ(rig.ctx.ui.Kept().inputRow, 16);
        EXPECT_EQ(rig.ctx.ui.Kept().inputCol, 56);
    }
}

TEST(SpecialSetups, NoToTheConfirmationAsksAllThreeAgainOverTheEarlierEchoes) {
    SetupRig rig(PrinterModel::Lq, true);
    // Again: black logo, then the title picker waits.
    rig.StopAfter(KeyList{Ch('y')} + FirstColours + KeyList{Ch('n')} + Pick(1));
    EXPECT_EQ(rig.Echo(8), " Black  ");
    // The title and rest echoes stay from the first round until a new choice replaces them.
    EXPECT_EQ(rig.Echo(10), " Blue   ");
    EXPECT_EQ(rig.Echo(12), " Green  ");
    EXPECT_EQ(rig.ctx.screen.At(16, 56).ch, 'N');
    // Black shows on row 10 itself, the title question's row, so the second round has reached the
    // title picker.
    EXPECT_EQ(rig.ctx.screen.RowText(10, 58, 70), "<\xCD\xBA  Black  \xBA");
    EXPECT_DOUBLE_EQ(rig.Ticks(255), 1);
}

TEST(SpecialSetups, ColoursAreAskedUntilConfirmedWithBeepsBeforeAllButTheLogoQuestion) {
    // Second round: Up from Black is Green, Home is Black, four down is Yellow.
    const KeyList keys = KeyList{Ch('y')} + FirstColours +
                         KeyList{Ch('n'), Up, Enter, Home, Enter} + Pick(5) + KeyList{Ch('y')};
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        SetupRig rig(PrinterModel::Lq, sound);
        rig.RunToEnd(keys);
        const PrintColours& colours = rig.ctx.state.settings.printColours;
        EXPECT_EQ(colours.logo, 6);
        EXPECT_EQ(colours.title, 0);
        EXPECT_EQ(colours.rest, 4);
        EXPECT_EQ(rig.Echo(8), " Green  ");
        EXPECT_EQ(rig.Echo(10), " Black  ");
        EXPECT_EQ(rig.Echo(12), " Yellow ");
        EXPECT_EQ(rig.ctx.screen.At(16, 56).ch, 'Y');
        EXPECT_EQ(rig.Attr(16, 56), GreyOnWhite);
        // Round one: the graphics prompt, 55 for its answer, then prompts for title, rest and
        // confirmation; 255 marks the N. Round two gives the last three prompts, and the final Y
        // adds no tone.
        const std::vector<double> beeps = {PromptHz, 55,       PromptHz, PromptHz, PromptHz,
                                           255,      PromptHz, PromptHz, PromptHz};
        EXPECT_EQ(rig.Tones(), sound ? beeps : std::vector<double>{});
    }
}

TEST(SpecialSetups, EscInAPickerKeepsTheEarlierColourAndItsEcho) {
    {
        // Before any choice: the start colour stays and nothing is echoed.
        SetupRig rig(PrinterModel::Lq);
        rig.ctx.state.settings.printColours = {5, 5, 5};
        // Esc in a picker moves on to the next question instead of leaving the setup, so the two
        // picks after it go to the title and the rest.
        rig.StopAfter(KeyList{Ch('y'), Esc} + Pick(3) + Pick(4));
        EXPECT_EQ(rig.ctx.state.settings.printColours.logo, 5);
        EXPECT_EQ(rig.ctx.state.settings.printColours.title, 2);
        EXPECT_EQ(rig.Echo(8), Repeat(' ', 8));
        EXPECT_EQ(rig.Attr(8, 50), Panel);
    }
    SetupRig rig(PrinterModel::Lq);
    // In the second round the logo keeps Red although the bar had moved down, the title changes to
    // Violet and the rest keeps Green.
    rig.StopAfter(KeyList{Ch('y')} + FirstColours + KeyList{Ch('n'), Down, Esc} + Pick(4) +
                  KeyList{Esc});
    const PrintColours& colours = rig.ctx.state.settings.printColours;
    EXPECT_EQ(colours.logo, 1);
    EXPECT_EQ(colours.title, 3);
    EXPECT_EQ(colours.rest, 6);
    EXPECT_EQ(rig.Echo(8), " Red    ");
    EXPECT_EQ(rig.Echo(10), " Violet ");
    EXPECT_EQ(rig.Echo(12), " Green  ");
    // The picker left with Esc is wiped as after a choice.
    for (int row = 7; row <= 19; ++row)
        EXPECT_EQ(rig.ctx.screen.RowText(row, 58, 71), Repeat(' ', 14)) << row;
}

TEST(SpecialSetups, BackOrEscapeAtTheConfirmationGoesBackWithTheColoursChosen) {
    for (const Key key : {Esc, Up}) {
        SetupRig rig(PrinterModel::Lq);
        // The colours are already stored when the confirmation appears, so leaving there does not
        // undo them.
        rig.RunToEnd(KeyList{Ch('n')} + FirstColours + KeyList{key});
        EXPECT_EQ(rig.ctx.state.settings.horizontalRule, '-');
        EXPECT_EQ(rig.ctx.state.settings.printColours.logo, 1);
        EXPECT_EQ(rig.ctx.state.settings.printColours.title, 2);
        EXPECT_EQ(rig.ctx.state.settings.printColours.rest, 6);
    }
}

TEST_F(LabelFixture, ColoursAndRulesFromTheSetupReachTheLabel) {
    ChooseLabel(PrinterModel::Lq, 3, 1);
    const std::string title = "WORK DISK          LIB001 M ";
    for (const Key key : KeyList{Ch('n')} + FirstColours + KeyList{Ch('y')})
        tp_.keyboard.Press(key);
    RunSpecialSetups(ctx_);
    EXPECT_TRUE(tp_.printer.bytes.empty());

    (void)PrintRun(ctx_, EscapeBetweenLabels);
    const auto lines = PrintedLines();
    ASSERT_GT(lines.size(), 3u);
    // The stored numbers go out unchanged after ESC r: 6 for the rest, 1 for the logo and 2 for
    // the title.
    EXPECT_EQ(lines[0], BODY_MODE ESC "r\x06" SCRIPT_OFF);
    // The last literal is split after \x06 because a hex escape takes in all hex digits that
    // follow and would swallow the start of the date.
    EXPECT_EQ(lines[1], HEADER_MODE ESC "r\x01" SCRIPT_OFF TITLE_ON ESC "r\x02" + title +
                            DC4 ESC
                            "r\x06"
                            "03-15-1988");
    // N to the graphics question chose '-', which fills this 66-character rule, printed in the
    // logo colour.
    EXPECT_EQ(lines[2], HEADER_MODE ESC "r\x01" + std::string(66, '-'));
}

}  // namespace
}  // namespace tabry
