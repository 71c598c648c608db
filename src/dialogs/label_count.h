#pragma once
// The label-count dialog and the printer-readiness prompt.

#include <functional>
#include <string_view>

#include "foundation/program_state.h"

namespace tabry {

class Ui;

struct LabelCountFacts {
    std::string_view capacitySummary;
    int otherFiles = 0;  // the disk's files beyond what one label holds
};

// Asks how many labels (LabelsRequested, 1..99), whether one is for the master disk (told to
// `masterAnswered` at each Y or N) and, when files are left over, whether continuation labels
// are wanted (ContinuationLabels). The counters are written as they are answered.
[[nodiscard]] EntryResult AskLabelCount(Ui& ui, const LabelCountFacts& facts,
                                        PrintCounters& counters,
                                        const std::function<void(bool master)>& masterAnswered);
// What the readiness prompt has the printer do, each a printer job of its own.
struct ReadyPrinter {
    std::function<void()> paperOutOff;  // sent as the prompt shows
    std::function<void()> feed;         // F8 while the prompt waits
    std::function<void()> bodyMode;     // opens the print run once the user goes on
};
[[nodiscard]] EntryResult AskPrinterReady(Ui& ui, const ReadyPrinter& printer);

}  // namespace tabry
