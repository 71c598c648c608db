#pragma once
// Runs a program with arguments (no shell in between) and collects its standard output.

#include <string>
#include <vector>

namespace tabry::e2e {

struct CommandResult {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string output;
};

CommandResult RunCommand(const std::vector<std::string>& argv);

// The text quoted for a POSIX shell.
std::string ShellQuote(const std::string& text);

}  // namespace tabry::e2e
