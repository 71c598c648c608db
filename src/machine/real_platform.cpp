/*
 * Builds the full-screen machine in the order its members are declared: printer setting and drives
 * first, then the terminal, then the devices, and last the platform that ties them together.
 */
#include "machine/real_platform.h"

#include "devices/alsa_speaker.h"
#include "devices/printer_port.h"
#include "devices/printer_reach.h"

namespace tabry {

namespace {

constexpr char DefaultDrive = 'C';

// The drives, once the printer is known to write into none of them.
std::vector<DosDisk::DriveSpec> PrinterKeptOff(const std::string& printer,
                                               std::vector<DosDisk::DriveSpec> drives) {
    KeepPrinterOffDrives(printer, drives);
    return drives;
}

}  // namespace

// The printer check runs while drives_ is initialized, ahead of terminal_, so a refusal leaves the
// terminal untouched; moving these members would break that.
RealPlatform::RealPlatform(std::vector<std::string> arguments)
    : printerSetting_(PrinterSetting()),
      drives_(PrinterKeptOff(printerSetting_, DrivesFromEnvironment())),
      display_(terminal_),
      keyboard_(terminal_),
      speaker_(MakeSpeaker()),
      disk_(std::make_unique<DosDisk>(drives_, DefaultDrive)),
      printer_(OpenPrinterPort(printerSetting_)),
      system_(std::move(arguments)),
      platform_{display_, keyboard_, clock_, *speaker_, *disk_, *printer_, system_} {}

}  // namespace tabry
