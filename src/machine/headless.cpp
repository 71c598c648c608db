/*
 * Answers an endless wait for a key with one Enter and joins the silent devices into a platform.
 */
#include "machine/headless.h"

namespace tabry {

std::optional<Key> HeadlessKeyboard::Poll() {
    if (!answer_) return std::nullopt;
    answer_ = false;
    return Key::Char(keys::Enter);
}

void HeadlessKeyboard::WaitForInput(double seconds) {
    // Negative means no time limit; the next Poll delivers the Enter.
    if (seconds < 0) answer_ = true;
}

HeadlessPlatform::HeadlessPlatform(std::unique_ptr<PrinterPort> printer)
    : printer_(std::move(printer)),
      system_({}, InstalledDataDirectory()),
      platform_{display_, keyboard_, clock_, speaker_, disk_, *printer_, system_} {}

}  // namespace tabry
