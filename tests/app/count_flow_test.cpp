#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/program.h"
#include "app/settings_keys.h"
#include "foundation/context.h"
#include "label/label_layout.h"
#include "printing/epson_codes.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

const std::string Title = "MYDISK            ";
const std::string Code = "LIB01 ";

// Runs the program until its script ends, calling `check` on the live state there.
void RunUntilScriptEnds(TestPlatform& tp, const std::function<void(Context&)>& check) {
    Context* current = nullptr;
    tp.keyboard.onExhausted = [&] { check(*current); };
    EXPECT_THROW(RunProgram(tp.platform, [&](Context& ctx) { current = &ctx; }), ScriptEnded);
}

// A labelled disk in drive A, size 2 and logo + notes + files preset, and the keys that take
// the program to the readiness prompt: the volume label as title, code LIB01, a first note,
// two labels with a master label.
void ScriptUpToTheReadinessPrompt(TestPlatform& tp) {
    tp.system.tail = "/F2AN1";
    tp.disk.AddDrive('A').label = "MYDISK     ";
    tp.disk.AddFile('A', "README.TXT", "hello");
    ScriptedKeyboard& keys = tp.keyboard;
    keys.Press(Enter).Press(Ch('y'));                               // the title as it stands
    keys.Press(Ch('y')).Type("LIB01").Press(Enter).Press(Ch('y'));  // a library code
    keys.Type("Note one").Press(Enter).Press(Enter).Press(Enter);   // three note lines
    keys.Press(Ch('2')).Press(Enter).Press(Ch('y'));                // two labels, a master
}

TEST(CountFlow, MoreLabelsForTheSameDiskStartsTheCountAgain) {
    TestPlatform tp;
    ScriptUpToTheReadinessPrompt(tp);
    tp.keyboard.Press(Ch(' '));  // the labels are lined up
    tp.keyboard.Press(Ch('y'));  // more labels for this disk
    RunUntilScriptEnds(tp, [](Context& ctx) {
        const ProgramState& s = ctx.state;
        EXPECT_EQ(s.print.labelsPrinted, 0);
        EXPECT_EQ(s.print.labelsRequested, 2);
        EXPECT_EQ(s.label.labelTitle, Title);
        EXPECT_EQ(TitleLineOf(s, s.print.masterLabel).substr(0, 18), Title);
        EXPECT_EQ(s.label.libraryCode, Code);
        EXPECT_EQ(ctx.catalogue.noteLines[1], "Note one");
        EXPECT_EQ(ctx.ui.helpPage, HelpPage::Printing);
        EXPECT_TRUE(ctx.functionKeys.IsArmed(FunctionKey::F1));
        // The count field offers the last count, overwritten in place.
        EXPECT_EQ(ctx.ui.Kept().inputRow, 10);
        EXPECT_EQ(ctx.ui.Kept().inputCol, 62);
        EXPECT_EQ(ctx.screen.RowText(10, 17, 63),
                  "How many labels do you want to print? (1-99)  2");
        EXPECT_EQ(ctx.screen.CursorCol(), 63);
        EXPECT_EQ(ctx.screen.RowText(16, 17, 69), std::string(53, ' '))
            << "the closing question went with the panel";
    });
    // The first label is the master's, the second a copy.
    const std::string& bytes = tp.printer.bytes;
    const std::string masterLine = TITLE_ON + Title + "  " + Code + " M " + DC4;
    const std::string copyLine = TITLE_ON + Title + "  " + Code + " * " + DC4;
    const std::size_t master = bytes.find(masterLine);
    ASSERT_NE(master, std::string::npos);
    EXPECT_EQ(bytes.find(masterLine, master + 1), std::string::npos);
    const std::size_t copy = bytes.find(copyLine);
    ASSERT_NE(copy, std::string::npos);
    EXPECT_GT(copy, master);
    EXPECT_LT(bytes.find(ESC "8"), master);
}

TEST(CountFlow, EscapeAtTheReadinessPromptGoesBackToTheCount) {
    TestPlatform tp;
    ScriptUpToTheReadinessPrompt(tp);
    tp.keyboard.Press(Esc);
    tp.keyboard.Press(F(8));  // no longer the tune, nor the feed
    tp.keyboard.Press(F(6));  // the date toggle is back
    RunUntilScriptEnds(tp, [&](Context& ctx) {
        const ProgramState& s = ctx.state;
        EXPECT_EQ(s.label.labelTitle, Title) << "the typed title stays as typed";
        EXPECT_TRUE(s.print.masterLabel) << "the master answer stands";
        EXPECT_FALSE(s.settings.printDate);
        EXPECT_FALSE(ctx.functionKeys.IsArmed(FunctionKey::F8));
        EXPECT_EQ(ctx.ui.Kept().inputRow, 10);
        EXPECT_EQ(ctx.ui.Kept().inputCol, 62);
        EXPECT_TRUE(tp.speaker.tones.empty());
        EXPECT_EQ(ctx.screen.RowText(17, 25, 54), std::string(30, ' '));
    });
    const std::string& bytes = tp.printer.bytes;
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), ESC "8") << "nothing went out after the prompt";
}

// 300 files on a 3.5 x 1.0 label of files only: 28 names on the label and 40 on each of the five
// continuation labels; the other 72 are told on row 25 once the run is over.
TEST(CountFlow, FilesTheContinuationLabelsCannotHoldAreToldAfterTheRun) {
    TestPlatform tp;
    tp.system.tail = "/F1AN5";
    tp.disk.AddDrive('A').label = "MYDISK     ";
    for (int k = 1; k <= 300; ++k) tp.disk.AddFile('A', "F" + std::to_string(k) + ".TXT", "x");
    ScriptedKeyboard& keys = tp.keyboard;
    keys.Press(Enter).Press(Ch('y'));                               // the title as it stands
    keys.Press(Ch('y')).Type("LIB01").Press(Enter).Press(Ch('y'));  // a library code
    keys.Press(Ch('1')).Press(Enter).Press(Ch('n'));                // one label, no master
    keys.Press(Ch('y'));                                            // file labels for the rest
    keys.Press(Ch(' '));                                            // the labels are lined up
    std::vector<std::string> notices;
    tp.display.onPresent = [&](const Screen& screen) {
        const std::string row = screen.RowText(25);
        if (row.find("did not fit") != std::string::npos &&
            (notices.empty() || notices.back() != row))
            notices.push_back(row);
    };
    RunUntilScriptEnds(tp, [&](Context& ctx) {
        EXPECT_EQ(ctx.state.print.labelsPrinted, 1);
        EXPECT_EQ(ctx.screen.RowText(25).find("did not fit"), std::string::npos);
    });
    const std::string notice = " 72 files did not fit on the continuation labels ";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].substr(15, notice.size()), notice);
    EXPECT_EQ(tp.printer.bytes.find("F300"), std::string::npos);
}

}  // namespace
}  // namespace tabry
