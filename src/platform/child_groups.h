#pragma once
// The process groups of the commands the program starts (a print command and what its shell
// runs) that must not outlive it. A command ended in the ordinary way is let go; one still held
// when a signal ends the program is asked to end (SIGTERM) from the signal handler, so no
// command keeps running after the program is gone.

#include <sys/types.h>

namespace tabry {

// Holds the group `group` (a command started in a session of its own), or lets it go.
void HoldChildGroup(pid_t group);
void ReleaseChildGroup(pid_t group);

// Sends SIGTERM to every group held. Async-signal-safe: for signal handlers.
void EndChildGroupsNow();

// For a program without the terminal's handlers: the signals that end it (hang-up, interrupt,
// quit, termination) first end the groups held, then end the program as they would have.
void EndChildGroupsOnSignals();

}  // namespace tabry
