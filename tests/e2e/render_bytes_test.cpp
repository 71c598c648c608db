#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "e2e/pty_session.h"

namespace tabry::e2e {
namespace {

constexpr char Bell = '\x07';
// A keystroke's worth of change must cost tens of bytes, not a screen.
constexpr std::size_t SmallChangeBudget = 48;
// A character typed into a field, where the field's look is set already: the character and
// hardly more (nothing is reset after an update only to be set again).
constexpr std::size_t TypedCharacterBudget = 8;

std::map<std::string, std::string> RunProbe(const std::string& term,
                                            const std::string& locale = "C.UTF-8") {
    PtySession probe(TABRY_TERMINAL_PROBE, "screens", term, locale);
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
        ASSERT_EQ(steps.size(), 9u) << term;
        std::cout << term << ":";
        for (const auto& [name, bytes] : steps)
            std::cout << " " << name << " " << bytes.size() << ";";
        std::cout << "\n";
        for (const char* small : {"one cell", "cursor shown", "one typed character"})
            EXPECT_LE(steps.at(small).size(), SmallChangeBudget) << term << ", " << small;
        EXPECT_LE(steps.at("one typed character").size(), TypedCharacterBudget) << term;
        EXPECT_GT(steps.at("whole screen").size(), 2000u) << term;
        EXPECT_GT(steps.at("palette remap").size(), steps.at("one cell").size()) << term;
        const std::string& glyphs = steps.at("control bytes");
        for (const char* utf8 : {"•", "←", "♪", "◙"})
            EXPECT_NE(glyphs.find(utf8), std::string::npos) << term << " " << utf8;
        for (const char* utf8 : {"╔", "═", "█", "é", "≈"})
            EXPECT_NE(steps.at("every glyph").find(utf8), std::string::npos) << term << " " << utf8;
        for (const auto& [name, bytes] : steps)
            EXPECT_EQ(bytes.find(Bell), std::string::npos) << term << ", " << name;
    }
}

// In a locale whose character set is not UTF-8 the terminal gets ASCII only: box lines and
// blocks in its line-drawing set where that set is ASCII too (switched on by its smacs string),
// everything else as the nearest ASCII character.
TEST(RenderBytes, WithoutUtf8NoByteAbove127) {
    struct Case {
        const char* term;
        std::string lineDrawingOn;  // empty: the terminal's set is not ASCII, so not used
    };
    for (const Case& c :
         {Case{"xterm-256color", "\x1b(0"}, Case{"tmux-256color", "\x0e"}, Case{"linux", ""}}) {
        const auto steps = RunProbe(c.term, "C");
        ASSERT_EQ(steps.size(), 9u) << c.term;
        for (const auto& [name, bytes] : steps) {
            for (const char b : bytes)
                ASSERT_LT(static_cast<unsigned char>(b), 0x80) << c.term << ", " << name;
        }
        const std::string& glyphs = steps.at("every glyph");
        if (!c.lineDrawingOn.empty()) {
            EXPECT_NE(glyphs.find(c.lineDrawingOn), std::string::npos) << c.term;
        }
        // Accented capitals of the code page, in their order (bytes 142 to 144).
        EXPECT_NE(glyphs.find("AAE"), std::string::npos) << c.term;
    }
}

}  // namespace
}  // namespace tabry::e2e
