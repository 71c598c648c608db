/*
 * Places the cursor for entry fields and fills out short texts with spaces.
 */
#include "dialogs/dialog_text.h"

#include "foundation/context.h"

namespace tabry {

void EnterFieldAt(Context& ctx, int row, int col) {
    ctx.state.input.InputRow = row;
    ctx.state.input.InputCol = col;
    ctx.screen.Locate(row, col);
}

std::string PaddedTo(std::string_view text, std::size_t width) {
    std::string padded(text);
    // Without this test resize would cut a longer text to width.
    if (padded.size() < width) padded.resize(width, ' ');
    return padded;
}

}  // namespace tabry
