/*
 * Builds shell text that records the command's own process id in a file, then polls that file and
 * /proc to learn when the process appeared and when it ended. Both waits look every 20 ms.
 */
#include "e2e/command_process.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "e2e/run_command.h"

namespace tabry::e2e {

namespace {

constexpr std::chrono::milliseconds Step{20};
constexpr int Steps = 500;  // 10 s

}  // namespace

std::string CommandTellingItsPid(const std::filesystem::path& file, const std::string& rest) {
    return "|echo $$ > " + ShellQuote(file.string()) + "; " + rest;
}

pid_t AwaitPid(const std::filesystem::path& file) {
    for (int i = 0; i < Steps; ++i) {
        std::ifstream in(file);
        pid_t pid = 0;
        if (in >> pid && pid > 0) return pid;
        std::this_thread::sleep_for(Step);
    }
    return 0;
}

bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    // The command name stands in parentheses and may itself hold a ')', so the last one counts:
    // "12 (a) b) Z 1" yields the state Z.
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

bool AwaitEnd(pid_t pid) {
    for (int i = 0; i < Steps; ++i) {
        if (!Running(pid)) return true;
        std::this_thread::sleep_for(Step);
    }
    return false;
}

}  // namespace tabry::e2e
