#include "platform/child_groups.h"

#include <array>
#include <csignal>

namespace tabry {

namespace {

// A signal handler reaches only static storage: a few slots, each a group or 0.
constexpr std::size_t Slots = 8;
std::array<volatile std::sig_atomic_t, Slots> groups{};

constexpr std::array<int, 4> EndingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// Runs once per signal (SA_RESETHAND puts the default action back), then raises it again.
void OnEndingSignal(int signal) {
    EndChildGroupsNow();
    std::raise(signal);
}

}  // namespace

void HoldChildGroup(pid_t group) {
    for (auto& slot : groups) {
        if (slot == 0) {
            slot = group;
            return;
        }
    }
}

void ReleaseChildGroup(pid_t group) {
    for (auto& slot : groups) {
        if (slot == group) slot = 0;
    }
}

void EndChildGroupsNow() {
    for (const auto& slot : groups) {
        const pid_t group = slot;
        if (group > 0) ::kill(-group, SIGTERM);
    }
}

void EndChildGroupsOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : EndingSignals) sigaction(signal, &action, nullptr);
}

}  // namespace tabry
