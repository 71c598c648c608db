#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "e2e/pty_session.h"

namespace tabry::e2e {
namespace {

constexpr char Bell = '\x07';
// A keystroke's worth of change must cost tens of bytes, not a screen.
constexpr std::size_t SmallChangeBudget = 48;

std::map<std::string, std::string> RunProbe(const std::string& term) {
    PtySession probe(TABRY_TERMINAL_PROBE, "screens", term);
    std::map<std::string, std::string> steps;
    while (const auto step = probe.NextStep()) {
        steps[step->name] = step->bytes;
        probe.Type("n");
    }
    steps["end"] = probe.Rest();
    return steps;
}

TEST(RenderBytes, SmallChangesCostFewBytesAndControlBytesAreGlyphs) {
    for (const char* term : {"xterm-256color", "tmux-256color", "linux"}) {
        const auto steps = RunProbe(term);
        ASSERT_EQ(steps.size(), 8u) << term;
        std::cout << term << ":";
        for (const auto& [name, bytes] : steps)
            std::cout << " " << name << " " << bytes.size() << ";";
        std::cout << "\n";
        for (const char* small : {"one cell", "cursor shown", "one typed character"})
            EXPECT_LE(steps.at(small).size(), SmallChangeBudget) << term << ", " << small;
        EXPECT_GT(steps.at("whole screen").size(), 2000u) << term;
        EXPECT_GT(steps.at("palette remap").size(), steps.at("one cell").size()) << term;
        const std::string& glyphs = steps.at("control bytes");
        for (const char* utf8 : {"•", "←", "♪", "◙"})
            EXPECT_NE(glyphs.find(utf8), std::string::npos) << term << " " << utf8;
        for (const auto& [name, bytes] : steps)
            EXPECT_EQ(bytes.find(Bell), std::string::npos) << term << ", " << name;
    }
}

}  // namespace
}  // namespace tabry::e2e
