/*
 * Checks how a print job counts finished labels and when it stops sending, against a recording
 * printer that can run short, refuse, stall or lose bytes. A job passes its writes to the printer
 * and notes label ends; once a write fails, the rest of that job is dropped. The history outlives
 * the single job and carries the failure to the next one, which still tries again.
 */
#include "foundation/port_job.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace tabry {
namespace {

// The clock comes before the printer because the printer is built on it; the history is shared by
// the successive jobs of one test.
struct PortRig {
    test::VirtualClock clock;
    test::RecordingPrinter printer{clock};
    PortHistory history;
};

TEST(PortJob, ARefusedWriteDropsTheRestOfItsJobAndTheNextJobTriesAgain) {
    PortRig rig;
    rig.printer.capacity = 5;
    {
        PortJob job(rig.printer, rig.history);
        job.Write("abc");
        job.LabelEnded();
        // Of the capacity of 5, "abc" used 3, so only "de" goes out. The second label is cut and
        // the count stays at 1, although LabelEnded is still called for it.
        job.Write("defg");  // two bytes fit
        job.LabelEnded();
        job.Write("h");
        EXPECT_TRUE(job.Lost());
        EXPECT_EQ(job.LabelsCompleted(), 1);
    }
    EXPECT_EQ(rig.printer.bytes, "abcde");
    EXPECT_EQ(rig.printer.writes, 2u) << "nothing is sent after a write that was cut";
    EXPECT_TRUE(rig.history.lastFailed);
    rig.printer.capacity = 100;
    PortJob next(rig.printer, rig.history);
    next.Write("i");
    EXPECT_FALSE(next.Lost());
    EXPECT_EQ(rig.printer.bytes, "abcdei");
}

TEST(PortJob, LabelsThePrinterNeverTookOrARunTheSpoolerRefusedAreNotCompleted) {
    PortRig lostBytes;
    // Nine bytes are written and four are lost, so five arrived: "one" and "tw". Only the first
    // label is whole.
    lostBytes.printer.lost = 4;  // the last label and part of the one before
    PortJob job(lostBytes.printer, lostBytes.history);
    for (const char* label : {"one", "two", "six"}) {
        job.Write(label);
        job.LabelEnded();
    }
    EXPECT_TRUE(job.Lost());
    EXPECT_EQ(job.LabelsCompleted(), 1);

    PortRig refused;
    // Here the bytes are accepted and the label ended, but the failure shows only at RunEnded,
    // which must take the label out of the count again.
    refused.printer.runFailure = "queue stopped";
    PortJob run(refused.printer, refused.history);
    run.Write("one");
    run.LabelEnded();
    run.RunEnded();
    EXPECT_TRUE(run.Lost());
    EXPECT_EQ(run.LabelsCompleted(), 0);
    EXPECT_EQ(refused.history.reason, "queue stopped");
}

TEST(PortJob, AJobImpatientAfterAFailureGivesUpAtOnce) {
    PortRig rig;
    rig.printer.refuse = true;
    rig.printer.holdsUp = true;
    { PortJob(rig.printer, rig.history).Write("x"); }
    const double waited = rig.printer.waited;
    EXPECT_NEAR(waited, rig.printer.timeout, 1e-6) << "a first failure waits its time";
    {
        // The false makes this job impatient. It relies on the history holding the failure of the
        // job before.
        PortJob impatient(rig.printer, rig.history, false);
        impatient.Write("x");
        EXPECT_TRUE(impatient.Lost());
    }
    EXPECT_EQ(rig.printer.waited, waited) << "no second wait";
}

// What runs while a write waits can end the wait by throwing: the write is lost, and so is the
// rest of the job.
TEST(PortJob, AWaitEndedFromOutsideTurnsTheJobOff) {
    struct Ended {};
    PortRig rig;
    // Two bytes are taken and the third holds the write up, so the callback runs until its third
    // call throws. The later write of "d" must neither reach the printer nor call it again.
    rig.printer.capacity = 2;
    rig.printer.holdsUp = true;
    int waits = 0;
    PortJob job(rig.printer, rig.history, true, [&] {
        if (++waits == 3) throw Ended{};
    });
    EXPECT_THROW(job.Write("abc"), Ended);
    job.Write("d");
    EXPECT_TRUE(job.Lost());
    EXPECT_EQ(rig.printer.writes, 1u) << "nothing is sent after the wait was ended";
    EXPECT_EQ(waits, 3);
}

TEST(PortJob, AJobTurnedOffSendsNothing) {
    PortRig rig;
    PortJob job(rig.printer, rig.history);
    job.TurnOff();
    job.Write("abc");
    job.LabelEnded();
    EXPECT_TRUE(job.Lost());
    EXPECT_EQ(job.LabelsCompleted(), 0);
    EXPECT_EQ(rig.printer.writes, 0u);
}

}  // namespace
}  // namespace tabry
