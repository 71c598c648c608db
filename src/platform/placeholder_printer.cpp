/*
 * Appends printed bytes to a file held open for the object's lifetime; without an open file, Write
 * reports that none were taken.
 */
#include "platform/placeholder_printer.h"

#include <cstdlib>

namespace tabry {

namespace {
constexpr const char* PortVariable = "TABRY_LPT1";
constexpr const char* DefaultFile = "tabry-lpt1.prn";
}  // namespace

PlaceholderPrinter::PlaceholderPrinter() {
    const char* named = std::getenv(PortVariable);
    // Commands ("|lp") are not run here: such a port refuses every byte.
    if (named != nullptr && named[0] == '|') return;
    // An unset or empty variable selects the default name.
    file_ = std::fopen(named != nullptr && named[0] != '\0' ? named : DefaultFile, "ab");
}

PlaceholderPrinter::~PlaceholderPrinter() {
    if (file_ != nullptr) std::fclose(file_);
}

std::size_t PlaceholderPrinter::Write(std::string_view bytes) {
    if (file_ == nullptr) return 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
    // Hands the bytes to the system after each write instead of leaving them buffered until close.
    std::fflush(file_);
    return written;
}

}  // namespace tabry
