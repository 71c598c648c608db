/*
 * Pins down the exact bytes of the small printing routines from which labels are built, and how
 * many writes they take. The routines write through the context's printer view, and the test
 * platform records bytes and write calls. Settings and menu values are placed in the context
 * first, since the printer model decides whether colour is sent and the page length goes into the
 * reset. The last test shows that a pending function key is acted on before a write reaches the
 * printer.
 */
#include "printing/primitives.h"

#include <gtest/gtest.h>

#include "app/settings_keys.h"
#include "foundation/context.h"
#include "printing/epson_codes.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

struct PrimitiveCase {
    const char* name;
    void (*primitive)(const PrinterView&);
    PrinterModel model;
    std::string bytes;
    std::size_t writes;
};

class Primitives : public ::testing::Test {
  protected:
    Primitives() {
        LoadTables(ctx_.tables);
        // Three different colours, so that a mix-up shows: the header uses the first, the title
        // the second and the body the third. Ending a title returns to the body colour.
        ctx_.state.settings.printColours = {1, 2, 3};
    }
    TestPlatform tp_;
    Context ctx_{tp_.platform};
};

TEST_F(Primitives, WriteTheirSequencesOneControlSequencePerWrite) {
    const PrimitiveCase cases[] = {
        {"body FX", SetBodyMode, PrinterModel::Fx, SI ESC "3\x12" ESC "S1", 3},
        {"body LQ", SetBodyMode, PrinterModel::Lq, SI ESC "3\x12" ESC "S1" ESC "r\x03", 4},
        {"header FX", SetHeaderMode, PrinterModel::Fx, ESC "3\x0C" ESC "S1" SI, 3},
        {"header LQ", SetHeaderMode, PrinterModel::Lq, ESC "3\x0C" ESC "S1" SI ESC "r\x01", 4},
        {"title FX", BeginTitle, PrinterModel::Fx, SI ESC "G" SO, 3},
        {"title LQ", BeginTitle, PrinterModel::Lq, SI ESC "G" SO ESC "r\x02", 4},
        {"end title FX", EndTitle, PrinterModel::Fx, DC4, 1},
        {"end title LQ", EndTitle, PrinterModel::Lq, DC4 ESC "r\x03", 2},
        {"cancel script", CancelScript, PrinterModel::Lq, ESC "T", 1},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        tp_.printer.bytes.clear();
        tp_.printer.writes = 0;
        ctx_.state.settings.printerModel = c.model;
        c.primitive(ctx_.printer);
        EXPECT_EQ(tp_.printer.bytes, c.bytes);
        EXPECT_EQ(tp_.printer.writes, c.writes);
    }
}

// The length goes out as one byte, not as digits: 12 is sent as \x0C. The write count is not
// cleared between the two resets, so 6 means three writes for each.
TEST_F(Primitives, ResetSetsThePageLengthAsARawByte) {
    ctx_.state.menu.pageLength = 8;
    ResetPrinter(ctx_.printer);
    EXPECT_EQ(tp_.printer.bytes, ESC "@" ESC "0" ESC "C\x08");
    tp_.printer.bytes.clear();
    ctx_.state.menu.pageLength = 12;
    ResetPrinter(ctx_.printer);
    EXPECT_EQ(tp_.printer.bytes, ESC "@" ESC "0" ESC "C\x0C");
    EXPECT_EQ(tp_.printer.writes, 6u);
}

// The reset sets a line spacing of its own with ESC "0", so the 18-unit spacing has to follow it.
TEST_F(Primitives, AlignmentFeedMovesTwoUnitsResetsThenEighteen) {
    ctx_.state.menu.pageLength = 12;
    ctx_.state.settings.printerModel = PrinterModel::Lq;
    AlignmentFeed(ctx_.printer);
    EXPECT_EQ(tp_.printer.bytes, ESC "3\x02" CRLF ESC "@" ESC "0" ESC "C\x0C" ESC "3\x12" CRLF);
}

TEST_F(Primitives, PrintLineSendsTheTextAndItsLineEndAsOneWrite) {
    // The T after \xB3 is not a hex digit. A letter from A to F there would be read as part of the
    // escape.
    PrintLine(ctx_.printer, "ONE\xB3TWO");
    EXPECT_EQ(tp_.printer.bytes, "ONE\xB3TWO" CRLF);
    EXPECT_EQ(tp_.printer.writes, 1u);
}

TEST_F(Primitives, RestartPressedBeforeAWriteKeepsItsBytesFromThePrinter) {
    // This fixture does not arm the function keys itself, and the F9 below relies on it.
    ArmFunctionKeys(ctx_);
    tp_.keyboard.Press(F(9));
    tp_.keyboard.ReleaseNext();
    try {
        PrintLine(ctx_.printer, "never");
        FAIL() << "F9 did not unwind";
    } catch (const Unwind& unwind) {
        EXPECT_EQ(unwind.reason, Unwind::Reason::Restart);
    }
    EXPECT_EQ(tp_.printer.writes, 0u);
}

}  // namespace
}  // namespace tabry
