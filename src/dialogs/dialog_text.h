#pragma once
// Small text helpers shared by the dialogs.

#include <string>
#include <string_view>

namespace tabry {

// The text padded with spaces on the right to `width`; a longer text is returned unchanged.
std::string PaddedTo(std::string_view text, std::size_t width);

}  // namespace tabry
