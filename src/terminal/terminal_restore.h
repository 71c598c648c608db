#pragma once
// Gives the terminal back however the program ends: any signal whose default action ends the
// process (SIGTERM, SIGHUP, SIGINT, SIGPIPE, SIGUSR1, SIGALRM, the crash signals, the real-time
// signals ...), or std::terminate. SIGXFSZ is ignored while armed. The restore string (attributes
// off, cursor shown, keypad off, alternate screen left) and the terminal modes are stored before
// the handlers go in, so a handler only writes, sets the modes and lets the signal take its
// default course: everything it calls is async-signal-safe.
//
// A stop (SIGTSTP, Ctrl-Z) gives the terminal back the same way before the program stops; when
// it goes on, the program's modes and the resume string (alternate screen, keypad) are sent
// again and the program is told to draw its screen anew.

#include <string_view>

#include <termios.h>

namespace tabry {

// Arms the handlers for the terminal on `fd`, whose modes to give back are `modes`.
void ArmTerminalRestore(int fd, const termios& modes);
// The string that gives the screen back, once the terminal's description is known.
void SetTerminalRestoreSequence(std::string_view sequence);
// What takes the terminal again after a stop: the string to send, and the program's modes.
void SetTerminalResumeSequence(std::string_view sequence, const termios& programModes);
// Whether the program went on after a stop since the last call: the terminal then shows
// nothing of its screen.
bool TakeTerminalResumed();
// Restores the signal dispositions and terminate handler that were there before.
void DisarmTerminalRestore();

}  // namespace tabry
