/*
 * The tests fix how text from a disk is made printable: TerminalSafe takes UTF-8 and escapes what
 * must not reach the terminal, Cp437ForTerminal shows code page bytes as glyphs, and FitColumns
 * cuts to a width. The bool argument selects UTF-8 output or plain ASCII.
 */
#include "codepage/terminal_text.h"

#include <gtest/gtest.h>

namespace tabry {
namespace {

TEST(TerminalText, ControlsAndBrokenUtf8ShowAsEscapes) {
    const struct {
        std::string text;
        std::string utf8;
        std::string narrow;
    } cases[] = {
        {"plain/dir name.img", "plain/dir name.img", "plain/dir name.img"},
        {"a\x1b]0;t\x07z", "a\\x1b]0;t\\x07z", "a\\x1b]0;t\\x07z"},
        {"tab\tnew\nline\r", "tab\\x09new\\x0aline\\x0d", "tab\\x09new\\x0aline\\x0d"},
        {"del\x7f", "del\\x7f", "del\\x7f"},
        {"csi\xc2\x9b"
         "31m",
         "csi\\xc2\\x9b31m", "csi\\xc2\\x9b31m"},
        {"caf\xc3\xa9", "caf\xc3\xa9", "caf\\xc3\\xa9"},
        {"bad\xff\xc3", "bad\\xff\\xc3", "bad\\xff\\xc3"},
        {"\xe2\x82\xac 5", "\xe2\x82\xac 5", "\\xe2\\x82\\xac 5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalSafe(c.text, true), c.utf8);
        EXPECT_EQ(TerminalSafe(c.text, false), c.narrow);
    }
}

TEST(TerminalText, CodePageTextShowsItsGlyphsOrTheirNearestAscii) {
    // In code page text 0x1B is a left arrow, not an escape character, so it becomes a glyph and
    // no \x1b.
    EXPECT_EQ(Cp437ForTerminal("WORK\x1b\x82", true), "WORK\xe2\x86\x90\xc3\xa9");
    const std::string narrow = Cp437ForTerminal("WORK\x1b\x82", false);
    EXPECT_EQ(narrow.substr(0, 4), "WORK");
    for (const char c : narrow) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
}

TEST(TerminalText, FitColumnsCutsWholeCharacters) {
    EXPECT_EQ(FitColumns("abcdef", 4, true), "abcd");
    // Columns count characters, not bytes: three columns keep "ab" and one two-byte letter, four
    // bytes in all.
    EXPECT_EQ(FitColumns("ab\xc3\xa9\xc3\xa9", 3, true), "ab\xc3\xa9");
    EXPECT_EQ(FitColumns("abc", 10, true), "abc");
    EXPECT_EQ(FitColumns("abcdef", 4, false), "abcd");
    EXPECT_EQ(FitColumns("abc", -1, false), "");
}

}  // namespace
}  // namespace tabry
