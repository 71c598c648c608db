/*
 * The constructor fills job with what the labels should hold, and StartAndHoldUp answers the
 * program's questions from that same job, so what is typed and what is expected cannot drift
 * apart.
 */
#include "e2e/held_up_run.h"

#include <chrono>
#include <thread>

namespace tabry::e2e {

HeldUpRun::HeldUpRun() {
    job.size = 4;
    job.type = 3;
    job.title = ArchiveLabel;
    job.count = 3;
    job.continuation = true;
    job.logo = LogoItems();
    job.disk = disk.Facts();
    job.dateText = TodayText();
}

SessionOptions HeldUpRun::Options() const {
    SessionOptions options = WithDrives(disk.Image());
    options.printer = printer.Path();
    return options;
}

::testing::AssertionResult HeldUpRun::StartAndHoldUp(const Steps& steps) {
    if (auto done = steps.ChooseSize(job.size); !done) return done;
    if (auto done = steps.ChooseDrive(1); !done) return done;
    if (auto done = steps.ChooseType(job.type); !done) return done;
    LabelFlow flow;
    flow.count = job.count;
    flow.fileLabels = job.continuation;
    if (auto done = steps.ToReadiness(flow); !done) return done;
    if (auto done = steps.GoAhead(); !done) return done;
    if (!printer.WaitUntilHeldUp()) return ::testing::AssertionFailure() << "never held up";
    return ::testing::AssertionSuccess();
}

// Polls up to 100 times, 20 ms apart, so it gives up after about two seconds. It returns without
// reporting a failure, because a key already taken by the program looks the same as one not yet
// arrived.
void AwaitKeyArrival(const TabrySession& tabry) {
    constexpr int MostPolls = 100;
    for (int polls = 0; polls < MostPolls && tabry.KeysWaiting() == 0; ++polls)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace tabry::e2e
