#pragma once
// What the tests expect of the terminal around the program: the main window it starts with,
// and the terminal given back afterwards.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/tabry_session.h"

namespace tabry::e2e {

// Terminal colours (of 256) of the default palette.
inline constexpr int Black256 = 16;
inline constexpr int Cyan256 = 37;
inline constexpr int BrightBlue256 = 63;

// The screen at start: the main window with its emblem, and the size menu in it.
inline const std::vector<ScreenText> MainWindowTexts = {
    {8, 42, "█████ ▄███▄ ████▄ ████▄ █   █"},
    {12, 44, "labels for floppy disks"},
    {5, 16, "Use CURSOR & ENTER"},
    {9, 15, "║ 3.5 x 1.0  Label ║"},
    {12, 15, "║ 5.0 x 1.5  Label ║"},
    {25, 31, "Press Esc to Quit"},
};

// The terminal modes after the program: line editing, echo and flow control back on, the
// normal screen.
inline ::testing::AssertionResult TerminalRestored(const TabrySession& session) {
    std::istringstream stty(session.SttyAfterExit());
    std::vector<std::string> flags;
    for (std::string flag; stty >> flag;) flags.push_back(flag);
    const auto has = [&flags](const std::string& flag) {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    };
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "ixon"}) {
        if (!has(mode))
            return ::testing::AssertionFailure() << mode << " is off after the program:\n"
                                                 << session.SttyAfterExit();
    }
    if (session.AlternateScreen())
        return ::testing::AssertionFailure() << "the alternate screen is still on";
    return ::testing::AssertionSuccess();
}

}  // namespace tabry::e2e
