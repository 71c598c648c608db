#pragma once
// A composed label as the printer's writes for a printer family: the same writes, in the same
// order, as the full-screen program has always sent, so that whoever sends them can act
// between two of them.

#include "label/label_layout.h"
#include "label/printer_writes.h"

namespace tabry {

struct LabelWrites {
    // The label up to and including the ESC T after its file rows.
    PrinterWrites body;
    // What follows the check between the body and the form feed: the form feed and the
    // continuation labels, each ending in its own.
    PrinterWrites tail;
};

[[nodiscard]] LabelWrites EncodeLabel(const ComposedLabel& label, const LabelPrinter& printer);

}  // namespace tabry
