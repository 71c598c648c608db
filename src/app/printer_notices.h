#pragma once
// What the program tells about the printer file on standard error: that it would be written
// into a disk the program reads, that a source is the printer file, and where the printer
// output went. Paths are shown terminal-safe.

#include <optional>
#include <string>

#include "devices/printer_reach.h"

namespace tabry {

// The printer (a TABRY_LPT1 value) would be written into `place` ("the source S", "drive A (S)").
[[nodiscard]] std::string PrinterWouldWriteInto(const std::string& printer, PrinterReach reach,
                                                const std::string& place);
// The full-screen program's refusal to start.
[[nodiscard]] std::string PrinterOnDriveText(const PrinterOnDrive& refusal);
// A source of a batch that is the printer file itself, and is not labelled.
[[nodiscard]] std::string PrinterFilePassedOver(const std::string& source);
// Where the output went when the printer is a file that is there (added to its end); nothing
// for a device or a command, or a file that could not be made.
[[nodiscard]] std::optional<std::string> PrinterFileNotice(const std::string& printer);

}  // namespace tabry
