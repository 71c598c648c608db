#pragma once
// The lengths of the ESC sequences: how many bytes follow the command letter, so that a code
// the preview does not act on is passed over whole and its parameters never print.

#include <cstddef>
#include <cstdint>
#include <span>

#include "escp/printer_model.h"

namespace tabry::preview {

// The number of bytes that the ESC sequence takes after the ESC byte, command letter
// included, given the bytes from the letter on (pre: `rest` is not empty). The result may run
// past the end of `rest` when the sequence is cut off. `pins`: the printer's head, which lays
// out its user-defined characters.
std::size_t EscSequenceLength(std::span<const std::uint8_t> rest, PinHead pins);

// Whether the byte after ESC is a command of the FX or LQ printers; others are skipped as one
// byte.
bool IsKnownEscCommand(std::uint8_t code);

}  // namespace tabry::preview
