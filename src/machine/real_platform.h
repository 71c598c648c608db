#pragma once
// The machine the program runs on: the terminal (display and keyboard), real time, the
// speaker, the disk services, the printer port, the date and the command tail. Constructing
// it takes the terminal; destroying it gives the terminal back.

#include <memory>
#include <string>
#include <vector>

#include "devices/real_clock.h"
#include "disk/dos_disk.h"
#include "platform/platform.h"
#include "platform/real_system.h"
#include "terminal/terminal.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_keyboard.h"

namespace tabry {

class RealPlatform {
  public:
    // `arguments`: the program's arguments, without its name. Throws std::runtime_error when
    // the terminal cannot be used, and PrinterOnDrive (printer_reach.h), before the terminal is
    // taken or anything opened, when the printer would write into drive A or B.
    explicit RealPlatform(std::vector<std::string> arguments);
    RealPlatform(const RealPlatform&) = delete;
    RealPlatform& operator=(const RealPlatform&) = delete;

    Platform& Get() { return platform_; }
    // What the printer port writes to (TABRY_LPT1 resolved).
    const std::string& Printer() const { return printerSetting_; }
    // The drives that could not be opened when last looked at.
    std::vector<DosDisk::UnopenedDrive> UnopenedDrives() const { return disk_->UnopenedDrives(); }

  private:
    std::string printerSetting_;
    std::vector<DosDisk::DriveSpec> drives_;
    Terminal terminal_;
    TerminalDisplay display_;
    TerminalKeyboard keyboard_;
    RealClock clock_;
    std::unique_ptr<Speaker> speaker_;
    std::unique_ptr<DosDisk> disk_;
    std::unique_ptr<PrinterPort> printer_;
    RealSystem system_;
    Platform platform_;
};

}  // namespace tabry
