#pragma once
// What is told, once the terminal is given back, about a drive that could not be opened: which
// path it tried and how to choose another.

#include <string>

namespace tabry {

// One line, terminal-safe, without a line end. `error`: the errno of the failed open.
[[nodiscard]] std::string UnopenedDriveNote(char letter, const std::string& path, int error);

}  // namespace tabry
