/*
 * Words the messages about a printer setting that names a file or device: a refusal when printing
 * would write into a drive, a source passed over, and where the output went. Names go through one
 * helper that makes them fit for the terminal.
 */
#include "app/printer_notices.h"

#include <sys/stat.h>

#include <filesystem>

#include "codepage/terminal_text.h"
#include "devices/printer_port.h"

namespace tabry {

namespace {

std::string Shown(const std::string& text) {
    return TerminalSafe(text, LocaleIsUtf8());
}

std::string Variable() {
    return " (" + std::string(PrinterVariable) + ")";
}

}  // namespace

std::string PrinterWouldWriteInto(const std::string& printer, PrinterReach reach,
                                  const std::string& place) {
    const char* kind = reach == PrinterReach::Device ? "the printer device " : "the printer file ";
    return kind + Shown(printer) + Variable() + " would be written into " + place +
           "; nothing was printed";
}

std::string PrinterOnDriveText(const PrinterOnDrive& refusal) {
    return PrinterWouldWriteInto(
        refusal.printer, refusal.reach,
        std::string("drive ") + refusal.letter + " (" + Shown(refusal.drive) + ")");
}

std::string PrinterFilePassedOver(const std::string& source) {
    return Shown(source) + " is the printer file" + Variable() + ": passed over";
}

std::optional<std::string> PrinterFileNotice(const std::string& printer) {
    struct stat st {};
    // A printer starting with '|' is never looked up as a path; a missing file or a device gives
    // no notice either.
    if (printer.starts_with('|') || ::stat(printer.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    std::error_code error;
    // With /tmp/a as the current folder, "../out.prn" is shown as /tmp/out.prn; if that fails, the
    // name is shown as given.
    const std::string path = std::filesystem::absolute(printer, error).lexically_normal().string();
    return "the printer output was appended to " + Shown(error ? printer : path);
}

}  // namespace tabry
