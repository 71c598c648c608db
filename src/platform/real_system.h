#pragma once
// The local date and the command tail of this run.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tabry {

class RealSystem : public SystemInfo {
  public:
    // `arguments`: the program's arguments, without its name.
    explicit RealSystem(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

    Date Today() override;
    std::string CommandTail() override { return JoinCommandTail(arguments_); }

    // The arguments joined with single spaces, leading spaces removed.
    static std::string JoinCommandTail(const std::vector<std::string>& arguments);

  private:
    std::vector<std::string> arguments_;
};

}  // namespace tabry
