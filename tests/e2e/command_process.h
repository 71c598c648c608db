#pragma once
// A print command's process as the tests see it: the command writes its own process id to a
// file when it starts (`echo $$ > FILE; exec ...`), and the test looks whether it still runs.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace tabry::e2e {

// The start of a print command that writes its process id to `file`, then runs `rest`.
std::string CommandTellingItsPid(const std::filesystem::path& file, const std::string& rest);

// The process id written to `file`, once there (0 when it never came).
pid_t AwaitPid(const std::filesystem::path& file);

// Whether `pid` still runs: a zombie only waits for whoever took it over to reap it.
bool Running(pid_t pid);

// Waits until `pid` no longer runs; false when it still did at the time limit.
bool AwaitEnd(pid_t pid);

}  // namespace tabry::e2e
