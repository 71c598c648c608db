#pragma once
// The local date, the command tail of this run and the data files installed with the program.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tabry {

class RealSystem : public SystemInfo {
  public:
    // `arguments`: the program's arguments, without its name; `dataDirectory`: where the
    // program's data files are installed (InstalledDataDirectory() when not given, looked up
    // only when a file is first wanted there).
    RealSystem(std::vector<std::string> arguments, std::filesystem::path dataDirectory)
        : arguments_(std::move(arguments)), dataDirectory_(std::move(dataDirectory)) {}
    explicit RealSystem(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

    Date Today() override;
    std::string CommandTail() override { return JoinCommandTail(arguments_); }
    // A plain name in the data directory; names with a path in them open nothing.
    std::unique_ptr<TextFile> OpenInstalledFile(std::string_view name) override;

    // The arguments joined with single spaces, leading spaces removed.
    static std::string JoinCommandTail(const std::vector<std::string>& arguments);

  private:
    std::vector<std::string> arguments_;
    std::optional<std::filesystem::path> dataDirectory_;
};

// Where this installation keeps its data files: the folder that lies where the data folder is
// installed relative to the running binary, when there is one (so an installation under any
// prefix, or one moved elsewhere, finds its own files); else the folder configured at build time.
std::filesystem::path InstalledDataDirectory();

}  // namespace tabry
