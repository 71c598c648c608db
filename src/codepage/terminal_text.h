#pragma once
// Text that reaches a terminal from outside the program (a source's path, an argument, a name
// read from a disk), made so that it can never be taken for a control sequence.

#include <string>
#include <string_view>

namespace tabry {

// Whether the locale's character set is UTF-8 (after setlocale).
[[nodiscard]] bool LocaleIsUtf8();

// How the escapes of TerminalSafe write their hex digits (the catalogue's output uses capitals).
enum class HexDigits { Lower, Upper };

// Host text as it may be shown: printable characters as they are; control characters (C0,
// DEL, C1), bytes that are no valid UTF-8 and, outside a UTF-8 locale, every byte above 127,
// as \xNN for each of their bytes.
[[nodiscard]] std::string TerminalSafe(std::string_view text, bool utf8,
                                       HexDigits digits = HexDigits::Lower);

// Code page 437 text (from a disk) as it may be shown: each byte's glyph in a UTF-8 locale,
// its nearest ASCII character otherwise. Control bytes show as their glyphs, never as codes.
[[nodiscard]] std::string Cp437ForTerminal(std::string_view bytes, bool utf8);

// The first characters of terminal-safe text that fill at most `columns` columns.
[[nodiscard]] std::string FitColumns(std::string_view safeText, int columns, bool utf8);

}  // namespace tabry
