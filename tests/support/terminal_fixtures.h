#pragma once
// The terminfo strings of the terminals the tests draw on, as written out by infocmp (padding
// left out), so that the painter's bytes can be checked without a terminal.

#include <string>

#include "terminal/terminal_output.h"

namespace tabry::test {

TerminalStrings XtermStrings();  // xterm-256color
TerminalStrings TmuxStrings();   // tmux-256color: no back_color_erase, no erase_chars
TerminalStrings LinuxStrings();  // linux: eight colours
TerminalStrings Vt100Strings();  // vt100: no colours, no hpa/vpa/ech
// A terminal whose last column wraps at once (am without xenl).
TerminalStrings EagerWrapStrings();

}  // namespace tabry::test
