/*
 * Runs a program on a pseudo-terminal and hands over its output cut into steps. NextStep waits for
 * a mark and takes the bytes gathered up to it; Rest takes what is left once the program has
 * finished.
 */
#include "e2e/pty_session.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace tabry::e2e {

namespace {

// Applies to each wait, not to the whole session.
constexpr std::chrono::milliseconds TimeLimit(15000);

// This process's environment with the terminal type and locale given, and colours allowed.
std::vector<std::string> SessionEnvironment(const std::string& term, const std::string& locale) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        const std::string_view name = entry.substr(0, entry.find('='));
        // Old entries are dropped first, so TERM and LC_ALL occur once. LC_ALL overrides LANG and
        // the other LC_ variables, which can therefore stay.
        if (name != "TERM" && name != "LC_ALL" && name != "NO_COLOR")
            environment.emplace_back(entry);
    }
    environment.push_back("TERM=" + term);
    environment.push_back("LC_ALL=" + locale);
    return environment;
}

}  // namespace

PtySession::PtySession(const std::string& program, const std::string& mode, const std::string& term,
                       const std::string& locale)
    : program_({program, mode}, std::filesystem::current_path().string(),
               SessionEnvironment(term, locale), true) {}

std::optional<PtyStep> PtySession::NextStep() {
    auto mark = program_.NextMark(TimeLimit);
    if (!mark) return std::nullopt;
    return PtyStep{std::move(*mark), program_.TakeOutput()};
}

std::string PtySession::Rest() {
    // Finishing first lets the output sent on exit be included.
    program_.Finish(TimeLimit);
    return program_.TakeOutput();
}

}  // namespace tabry::e2e
