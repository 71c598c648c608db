/*
 * Paints the dialog background as side-by-side column bands, each scrolled on its own because
 * ScrollWindow fills with a single attribute.
 */
#include "screen/dialog_bands.h"

#include "foundation/ui.h"
#include "screen/window.h"

namespace tabry {

namespace {

struct Band {
    int left;
    int right;
    int attr;
};
constexpr Band Bands[] = {{1, 6, 0x10}, {7, 8, 0x07}, {9, 74, 0x30}, {75, 79, 0x10}};
constexpr Band MonoBands[] = {{7, 8, 0x70}, {75, 76, 0x70}};

}  // namespace

void PaintDialogBands(Ui& ui, int top, int bottom, int lines) {
    for (const Band& band : Bands)
        ScrollWindow(ui.screen, {top, band.left, bottom, band.right}, lines, band.attr);
    if (!ui.Monochrome()) return;
    // Must follow Bands: these columns lie within bands already painted, and the later attribute
    // stays.
    for (const Band& band : MonoBands)
        ScrollWindow(ui.screen, {top, band.left, bottom, band.right}, lines, band.attr);
}

}  // namespace tabry
