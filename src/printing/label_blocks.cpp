/*
 * Takes the label choices from the program state on every call and leaves the counting to the
 * label core's overloads.
 */
#include "printing/label_blocks.h"

#include "foundation/context.h"
#include "label/label_layout.h"

namespace tabry {

int ContinuationLabelCount(const Context& ctx) {
    return ContinuationLabelCount(LabelChoicesOf(ctx.state), ctx.catalogue.FileCount);
}

int FilesLeftOff(const Context& ctx) {
    return FilesLeftOff(LabelChoicesOf(ctx.state), ctx.catalogue);
}

}  // namespace tabry
