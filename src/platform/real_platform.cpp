#include "platform/real_platform.h"

#include <filesystem>

namespace tabry {

RealPlatform::RealPlatform(std::vector<std::string> arguments)
    : display_(terminal_),
      keyboard_(terminal_),
      speaker_(clock_),
      disk_(std::filesystem::current_path()),
      system_(std::move(arguments)),
      platform_{display_, keyboard_, clock_, speaker_, disk_, printer_, system_} {}

}  // namespace tabry
