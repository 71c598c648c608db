#pragma once
// The print run: LabelsRequested labels with their continuation labels.

#include <functional>

#include "foundation/printer_view.h"
#include "foundation/program_state.h"
#include "label/label_writes.h"

namespace tabry {

// Asked after each label has been printed and again after its form feed: Escape ends the run.
using BetweenLabels = EntryResult (*)(Ui&);
// The writes of one label of the run; `first` for the run's first label.
using LabelOfRun = std::function<LabelWrites(bool first)>;

// Prints labels while `print` asks for more than it has printed. Forward when every label was
// printed; Escape when `check` ended the run between labels. However it ends, the printer port
// is told (PrinterPort::EndRun); when the port cannot send the run, the printer job under way
// counts as lost.
[[nodiscard]] EntryResult PrintRun(const PrinterView& printer, PrintCounters& print,
                                   const LabelOfRun& labelOf, BetweenLabels check);

}  // namespace tabry
