#pragma once
// The continuation labels of the label the program's state describes (label/label_layout.h).

namespace tabry {

struct Context;

// How many continuation labels follow each label: one, and more while files remain, five at
// most.
int ContinuationLabelCount(const Context& ctx);
// The files that a label with its continuation labels leaves off (label/label_layout.h).
int FilesLeftOff(const Context& ctx);

}  // namespace tabry
