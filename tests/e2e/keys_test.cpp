#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/pty_session.h"

namespace tabry::e2e {
namespace {

// What an xterm sends for each key, in and out of the keypad's application mode, and what
// the keyboard must make of it.
TEST(RealKeyboard, DecodesWhatTheTerminalSends) {
    PtySession probe(TABRY_TERMINAL_PROBE, "keys", "xterm-256color");
    const auto ready = probe.NextStep();
    ASSERT_TRUE(ready.has_value());
    ASSERT_EQ(ready->name, "ready");

    struct Case {
        const char* what;
        std::string typed;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"a letter", "a", {"Char 97"}},
        {"Enter", "\r", {"Char 13"}},
        {"Backspace", "\x7f", {"Char 8"}},
        {"Tab", "\t", {"Char 9"}},
        {"cursor keys",
         "\x1bOA\x1bOB\x1b[D\x1b[C",
         {"Extended 72", "Extended 80", "Extended 75", "Extended 77"}},
        {"Home, End", "\x1bOH\x1bOF", {"Extended 71", "Extended 79"}},
        {"Ins, Del, PgUp, PgDn",
         "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
         {"Extended 82", "Extended 83", "Extended 73", "Extended 81"}},
        {"Ctrl-Left, Ctrl-Right, Ctrl-End",
         "\x1b[1;5D\x1b[1;5C\x1b[1;5F",
         {"Extended 115", "Extended 116", "Extended 117"}},
        {"Shift-Tab", "\x1b[Z", {"Extended 15"}},
        {"F1, F5", "\x1bOP\x1b[15~", {"Function 1", "Function 5"}},
        {"Alt-C, Alt-R",
         "\x1b"
         "c\x1br",
         {"Extended 46", "Extended 19"}},
        {"UTF-8 that CP437 holds", "\xc3\xa9", {"Char 130"}},
        {"UTF-8 that CP437 lacks",
         "\xe2\x82\xac"
         "a",
         {"Char 97"}},
        // A lone Esc is a key once the escape delay has passed; the letter after it is its own.
        {"a lone Esc", "\x1b", {"Char 27"}},
        {"the letter after it", "c", {"Char 99"}},
        {"F10", "\x1b[21~", {"Function 10"}},
    };
    for (const Case& c : cases) {
        probe.Type(c.typed);
        for (const std::string& key : c.keys) {
            const auto step = probe.NextStep();
            ASSERT_TRUE(step.has_value()) << c.what;
            ASSERT_EQ(step->name, key) << c.what;
        }
    }
    probe.Rest();
}

}  // namespace
}  // namespace tabry::e2e
