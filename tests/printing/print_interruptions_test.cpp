/*
 * Checks what a print run leaves on the printer and the screen when a key arrives midway or the
 * printer refuses its data. A test usually records an undisturbed run first, then queues a key
 * that is released when a given text reaches the printer, and compares the output with the
 * matching part of the full run. Esc is noticed at certain points between label parts and ends the
 * run with a result, while F9 and F10 leave it by throwing Unwind. The reference must be taken
 * before the run under test, because it copies the current state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/printer_jobs.h"
#include "printing/epson_codes.h"
#include "printing/label_fixture.h"

namespace tabry {
namespace {

using namespace test;

constexpr std::string_view Terminated = " Printing Operation Terminated ";

class Interruptions : public LabelFixture {
  protected:
    // With two labels requested, a run that stops early is distinguishable from one that finishes.
    Interruptions() { ctx_.state.print.labelsRequested = 2; }

    // The bytes of the whole run when nothing interrupts it.
    std::string UninterruptedRun() {
        // Runs on a platform and context of its own, so the printer, clock and keyboard of the
        // fixture are not touched. Whatever a label is built from must be copied here, or the
        // reference would differ from the run under test.
        TestPlatform other;
        Context copy(other.platform);
        LoadTables(copy.tables);
        copy.state = ctx_.state;
        copy.catalogue = ctx_.catalogue;
        copy.logoLines = ctx_.logoLines;
        (void)PrintRun(copy, EscapeBetweenLabels);
        return other.printer.bytes;
    }

    // Columns 26 to 56 are both included, 31 cells for the 31 characters of the message with its
    // outer spaces. The colours are checked at both ends, so the spaces must be painted too.
    void ExpectTerminatedMessage() {
        EXPECT_EQ(ctx_.screen.RowText(18, 26, 56), Terminated);
        EXPECT_EQ(ctx_.screen.At(18, 26).attr, MakeAttr(14, 4));
        EXPECT_EQ(ctx_.screen.At(18, 56).attr, MakeAttr(14, 4));
        EXPECT_FALSE(ctx_.functionKeys.IsArmed(FunctionKey::F1));
        EXPECT_DOUBLE_EQ(tp_.clock.slept, 2.0);
    }
};

TEST_F(Interruptions, EscDuringALabelEndsTheRunBeforeItsFormFeed) {
    const std::string full = UninterruptedRun();
    tp_.keyboard.Press(Esc);
    ReleaseKeysWhenPrinted("LIB001");

    EXPECT_EQ(PrintRun(ctx_, EscapeBetweenLabels), EntryResult::Escape);

    // The search includes CR LF because byte 12 alone also occurs as the line spacing in the
    // header mode.
    const std::string firstLabel = full.substr(0, full.find(FF CRLF));
    EXPECT_EQ(tp_.printer.bytes, firstLabel);
    EXPECT_TRUE(EndsWith(tp_.printer.bytes, "README.DOC" CRLF SCRIPT_OFF));
    // The label counts as printed although its form feed was never sent.
    EXPECT_EQ(ctx_.state.print.labelsPrinted, 1);
    ExpectTerminatedMessage();
    EXPECT_TRUE(tp_.speaker.tones.empty());
}

TEST_F(Interruptions, EscDuringAContinuationLabelEndsTheRunAfterTheLastOne) {
    ChooseLabel(PrinterModel::Fx, 2, 4);
    FillFileLines(100);
    ctx_.state.print.continuationLabels = true;
    ctx_.state.settings.soundPrompts = true;
    tp_.keyboard.Press(Esc);
    ReleaseKeysWhenPrinted("LINE 10" CRLF);

    EXPECT_EQ(PrintRun(ctx_, EscapeBetweenLabels), EntryResult::Escape);

    EXPECT_TRUE(EndsWith(tp_.printer.bytes, "LINE 40" CRLF FF CRLF));
    EXPECT_EQ(tp_.printer.bytes.find("LIB001 * "), std::string::npos);
    ExpectTerminatedMessage();
    EXPECT_FALSE(tp_.speaker.tones.empty());
}

TEST_F(Interruptions, OtherKeysAreDroppedOnePerCheck) {
    const std::string full = UninterruptedRun();
    // Both keys wait at the check before the form feed: it drops the "x"; the check after
    // the label finds the Esc.
    tp_.keyboard.Press({Ch('x'), Esc});
    ReleaseKeysWhenPrinted("LIB001");

    EXPECT_EQ(PrintRun(ctx_, EscapeBetweenLabels), EntryResult::Escape);

    // FF CRLF is three bytes, so adding 3 keeps the form feed that the dropped key allowed
    // through.
    EXPECT_EQ(tp_.printer.bytes, full.substr(0, full.find(FF CRLF) + 3));
}

TEST_F(Interruptions, AKeyOtherThanEscLetsTheRunFinish) {
    const std::string full = UninterruptedRun();
    tp_.keyboard.Press(Ch(' '));
    ReleaseKeysWhenPrinted("LIB001");
    EXPECT_EQ(PrintRun(ctx_, EscapeBetweenLabels), EntryResult::Forward);
    EXPECT_EQ(tp_.printer.bytes, full);
    EXPECT_NE(ctx_.screen.RowText(18, 26, 56), Terminated);
}

TEST_F(Interruptions, RestartAndExitStopThePrinterAtOnce) {
    const std::string full = UninterruptedRun();
    struct Case {
        int key;
        Unwind::Reason reason;
    };
    for (const Case c :
         {Case{9, Unwind::Reason::Restart}, Case{10, Unwind::Reason::ExitSequence}}) {
        SCOPED_TRACE(c.key);
        // Clearing matters for the key as well: its release looks for the text in all bytes
        // received so far, and a LOGO 12 left from the previous case would free it at the first
        // write.
        tp_.printer.bytes.clear();
        ctx_.state.print.labelsPrinted = 0;
        tp_.keyboard.Press(F(c.key));
        ReleaseKeysWhenPrinted("LOGO 12");
        try {
            (void)PrintRun(ctx_, EscapeBetweenLabels);
            ADD_FAILURE() << "the run did not unwind";
        } catch (const Unwind& unwind) {
            EXPECT_EQ(unwind.reason, c.reason);
        }
        // The key arrives during the write of this line, so the line is complete with its line
        // end, and the next write is the first one stopped.
        EXPECT_TRUE(EndsWith(tp_.printer.bytes, "LOGO 12" CRLF));
        EXPECT_EQ(tp_.printer.bytes, full.substr(0, tp_.printer.bytes.size()));
    }
}

TEST_F(Interruptions, ARefusingPrinterLetsTheRunFinishSilently) {
    const auto before = ctx_.screen.Cells();
    tp_.printer.refuse = true;
    EXPECT_EQ(PrintRun(ctx_, EscapeBetweenLabels), EntryResult::Forward);
    EXPECT_EQ(ctx_.state.print.labelsPrinted, 2);
    // Refused writes are still counted. A high count with no bytes shows that the run kept on
    // writing and did not give up at the first refusal.
    EXPECT_GT(tp_.printer.writes, 60u);
    EXPECT_TRUE(tp_.printer.bytes.empty());
    EXPECT_EQ(ctx_.screen.Cells(), before);
}

// The printer port learns where the run ends, however it ends: a spooler sends the run then.
TEST_F(Interruptions, TheRunEndsOnceAtItsLastByteHoweverItEnds) {
    const std::string full = UninterruptedRun();
    // The 9 is the length of the match: seven characters of text and two of line end.
    const std::size_t afterLogo12 = full.find("LOGO 12" CRLF) + 9;
    const struct {
        const char* name;
        std::optional<Key> key;  // pressed while the first label's LOGO 12 line prints
        std::size_t endsAt;
    } cases[] = {
        {"every label printed", std::nullopt, full.size()},
        {"Esc", Esc, full.find(FF CRLF)},
        {"F9", F(9), afterLogo12},
        {"F10", F(10), afterLogo12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tp_.printer.bytes.clear();
        tp_.printer.runEnds.clear();
        ctx_.state.print.labelsPrinted = 0;
        if (c.key) {
            tp_.keyboard.Press(*c.key);
            ReleaseKeysWhenPrinted("LOGO 12");
        }
        // F9 and F10 throw out of the run. The exception is swallowed because the recorded end of
        // the run is what matters here.
        try {
            (void)PrintRun(ctx_, EscapeBetweenLabels);
        } catch (const Unwind&) {
        }
        // The braces make a vector of one element, so a second end notice would fail the
        // comparison just as a missing one would.
        EXPECT_EQ(tp_.printer.runEnds, std::vector<std::size_t>{c.endsAt});
        EXPECT_EQ(tp_.printer.bytes.size(), c.endsAt);
    }
}

}  // namespace
}  // namespace tabry
