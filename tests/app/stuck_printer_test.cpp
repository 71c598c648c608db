// A printer that takes nothing, through the whole program: each step's job waits for it once,
// the function keys act while it waits, and the exit does not wait for it again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "foundation/context.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

constexpr std::string_view Notice = " Printer not ready";

// A labelled disk in drive A, size 2 and logo + notes + files preset, one label without a
// master; the keys up to the readiness prompt.
void ScriptUpToTheReadinessPrompt(TestPlatform& tp) {
    tp.system.tail = "/F2AN1";
    tp.disk.AddDrive('A').label = "MYDISK     ";
    tp.disk.AddFile('A', "README.TXT", "hello");
    ScriptedKeyboard& keys = tp.keyboard;
    keys.Press(Enter).Press(Ch('y'));                 // the title as it stands
    keys.Press(Ch('n'));                              // no library code
    keys.Press(Enter).Press(Enter).Press(Enter);      // no notes
    keys.Press(Ch('1')).Press(Enter).Press(Ch('n'));  // one label, no master
}

struct StuckPrinter {
    StuckPrinter() {
        tp.printer.refuse = true;
        tp.printer.holdsUp = true;
        tp.printer.onWait = [this] {
            if (tp.printer.holdUps != waits) {
                waits = tp.printer.holdUps;
                if (onNewWait) onNewWait();
            }
        };
        tp.display.onPresent = [this](const Screen& screen) {
            const std::string row = screen.RowText(25);
            const bool shows = row.find(Notice) != std::string::npos;
            if (shows && !showing) notices.push_back(row);
            showing = shows;
        };
    }
    TestPlatform tp;
    int waits = 0;  // waits for the printer begun
    std::function<void()> onNewWait;
    std::vector<std::string> notices;  // the notices shown, each once
    bool showing = false;
};

// Start-up, the size set-up, the paper-out code and the print wait once each (and tell once
// each); the body mode sent after the readiness answer belongs to the print's job, and the exit
// neither waits nor tells again.
TEST(StuckPrinter, CostsOneWaitAStepAndNoneAtTheExit) {
    StuckPrinter run;
    ScriptUpToTheReadinessPrompt(run.tp);
    ScriptedKeyboard& keys = run.tp.keyboard;
    keys.Press(Ch(' '));                 // the labels are lined up
    keys.Press(Ch('n')).Press(Ch('n'));  // no more labels, no other disk
    keys.Press(Ch(' '));                 // the closing screen
    EXPECT_EQ(RunProgram(run.tp.platform).status, 0);
    EXPECT_NEAR(run.tp.printer.waited, 4 * run.tp.printer.timeout, 0.01);
    EXPECT_EQ(run.tp.printer.closes, 1);
    ASSERT_EQ(run.notices.size(), 4u) << "the exit does not tell again";
    EXPECT_NE(run.notices[3].find(" Printer not ready: the labels were not printed "),
              std::string::npos);
    EXPECT_TRUE(keys.Exhausted());
}

// F10 while the print waits for the printer: the wait ends at its first slice, the exit
// sequence runs, and the reset at its end is not waited for (nor told of) again.
TEST(StuckPrinter, F10EndsTheWaitOfThePrintAtOnce) {
    StuckPrinter run;
    ScriptUpToTheReadinessPrompt(run.tp);
    ScriptedKeyboard& keys = run.tp.keyboard;
    keys.Press(Ch(' '));  // the labels are lined up
    keys.Press(F(10));    // typed while the print waits
    keys.Press(Ch(' '));  // the closing screen
    run.onNewWait = [&] {
        if (run.waits == 4) (void)keys.ReleaseNext();
    };
    EXPECT_EQ(RunProgram(run.tp.platform).status, 0);
    EXPECT_NEAR(run.tp.printer.waited, 3 * run.tp.printer.timeout, 0.01)
        << "the print's wait ended before its first slice had passed";
    EXPECT_EQ(run.tp.printer.closes, 1);
    EXPECT_EQ(run.notices.size(), 3u) << "neither the print nor the exit is told";
    EXPECT_TRUE(keys.Exhausted());
}

}  // namespace
}  // namespace tabry
