/*
 * Pads by byte count: "abc" at width 5 gains two spaces.
 */
#include "dialogs/dialog_text.h"

namespace tabry {

std::string PaddedTo(std::string_view text, std::size_t width) {
    std::string padded(text);
    if (padded.size() < width) padded.resize(width, ' ');
    return padded;
}

}  // namespace tabry
