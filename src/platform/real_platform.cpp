/*
 * Builds the machine's parts in the order the class declares them: the terminal comes before the
 * display and keyboard that use it, and platform_, made from the others, comes last.
 */
#include "platform/real_platform.h"

#include "platform/alsa_speaker.h"
#include "platform/dos_disk.h"
#include "platform/printer_port.h"

namespace tabry {

RealPlatform::RealPlatform(std::vector<std::string> arguments)
    : display_(terminal_),
      keyboard_(terminal_),
      speaker_(MakeSpeaker()),
      disk_(MakeDosDisk()),
      printer_(OpenPrinterPort()),
      system_(std::move(arguments)),
      platform_{display_, keyboard_, clock_, *speaker_, *disk_, *printer_, system_} {}

}  // namespace tabry
