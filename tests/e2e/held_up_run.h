#pragma once
// A print run held up by its printer: the ARCHIVE disk on FX size 4, type 3, printed to a pipe
// that the test reads itself. Each label's body is far less than the pipe's page, a label with
// its three continuation labels far more, so with nothing read the run stops inside the first
// label's continuation labels; a key sent then acts at a known point.

#include <gtest/gtest.h>

#include "e2e/expected_labels.h"
#include "e2e/fifo_printer.h"
#include "e2e/program_steps.h"
#include "e2e/scenario.h"

namespace tabry::e2e {

struct HeldUpRun {
    FatDisk disk{1200, ArchiveLabel, ArchiveTree()};
    FifoPrinter printer;
    LabelJob job;

    HeldUpRun();
    SessionOptions Options() const;
    // Goes up to the readiness prompt and answers it; the run then stops at the full pipe.
    ::testing::AssertionResult StartAndHoldUp(const Steps& steps);
};

// Waits until the key has reached the program's terminal; a program that was still writing may
// have taken it already, which leaves the run at the same point.
void AwaitKeyArrival(const TabrySession& tabry);

}  // namespace tabry::e2e
