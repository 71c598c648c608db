/*
 * A setting string is chosen first, from the environment or the default devices, and its form then
 * decides the port class. Prefixes are tested before the file system is asked. The existence check
 * is a parameter, so the choice can run without real devices.
 */
#include "devices/printer_port.h"

#include <sys/stat.h>
#include <cstdlib>

#include "devices/printer_port_cups.h"

namespace tabry {

namespace {

constexpr std::string_view CommandPrefix = "|";
constexpr const char* DefaultDevices[] = {"/dev/lp0", "/dev/usb/lp0"};

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// True when the path names something other than a regular file; a path that does not exist
// yet will be created as a file.
bool IsDevice(const std::string& path) {
    // stat follows symbolic links, so a link to a device is judged by its target.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

std::string ResolvePrinterSetting(const char* setting,
                                  const std::function<bool(const std::string&)>& exists) {
    if (setting != nullptr && *setting != '\0') return setting;
    // Order decides: with both present, /dev/lp0 wins.
    for (const char* device : DefaultDevices) {
        if (exists(device)) return device;
    }
    return std::string(FallbackPrinterFile);
}

std::unique_ptr<PrinterPort> OpenPrinterPort(const std::string& setting,
                                             std::chrono::milliseconds timeout,
                                             CommandErrors errors) {
    // For "|cat" the command is "cat"; a file whose name starts with the bar needs a path such as
    // "./|cat".
    if (setting.starts_with(CommandPrefix)) {
        return std::make_unique<CommandPrinterPort>(setting.substr(CommandPrefix.size()), timeout,
                                                    errors);
    }
    if (setting.starts_with(CupsPrefix))
        return std::make_unique<CupsPrinterPort>(setting.substr(CupsPrefix.size()), timeout);
    if (IsDevice(setting)) return std::make_unique<DevicePrinterPort>(setting, timeout);
    return std::make_unique<FilePrinterPort>(setting);
}

std::string PrinterSetting() {
    // getenv needs a terminated string, which a string_view does not promise.
    const std::string variable(PrinterVariable);
    return ResolvePrinterSetting(std::getenv(variable.c_str()), PathExists);
}

std::unique_ptr<PrinterPort> OpenPrinterPort() {
    return OpenPrinterPort(PrinterSetting());
}

}  // namespace tabry
