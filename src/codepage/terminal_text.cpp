/*
 * Makes text fit to print on a terminal, by escaping host text or by showing disk bytes as glyphs.
 * The caller passes in whether the terminal takes UTF-8, which LocaleIsUtf8 can tell. FitColumns
 * works on the finished text, so escaping comes first and its added characters are counted in the
 * width.
 */
#include "codepage/terminal_text.h"

#include <langinfo.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "codepage/cp437.h"
#include "codepage/utf8.h"

namespace tabry {

namespace {

bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

void AppendEscaped(std::string& out, std::string_view bytes, HexDigits digits) {
    for (const char c : bytes) {
        char hex[8];
        // The cast to unsigned char keeps byte 9B as two digits where char is signed; each escape
        // takes four characters and the terminator.
        std::snprintf(hex, sizeof hex, digits == HexDigits::Upper ? "\\x%02X" : "\\x%02x",
                      static_cast<unsigned>(static_cast<unsigned char>(c)));
        out += hex;
    }
}

}  // namespace

bool LocaleIsUtf8() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

std::string TerminalSafe(std::string_view text, bool utf8, HexDigits digits) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const auto cp = NextCodePoint(text, pos);
        const std::string_view bytes = text.substr(start, pos - start);
        // Escapes whatever bytes the decoder consumed, so outside UTF-8 an e with acute accent
        // becomes \xc3\xa9.
        if (!cp || IsControl(*cp) || (!utf8 && *cp > 0x7F)) {
            AppendEscaped(out, bytes, digits);
        } else {
            out += bytes;
        }
    }
    return out;
}

std::string Cp437ForTerminal(std::string_view bytes, bool utf8) {
    if (utf8) return cp437::ToUtf8(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        out.push_back(b >= 0x20 && b < 0x7F ? c : cp437::Narrow(cp437::ToUnicode(b)).ascii);
    }
    return out;
}

std::string FitColumns(std::string_view safeText, int columns, bool utf8) {
    if (!utf8)
        return std::string(safeText.substr(0, static_cast<std::size_t>(std::max(columns, 0))));
    int used = 0;
    std::size_t pos = 0;
    while (pos < safeText.size()) {
        const std::size_t start = pos;
        const auto cp = NextCodePoint(safeText, pos);
        // wcwidth gives 0 for combining marks, which therefore stay with their letter even when
        // the columns are full, and -1 for unprintable characters, which count as one column.
        const int shown = cp ? ::wcwidth(static_cast<wchar_t>(*cp)) : 1;
        const int width = shown < 0 ? 1 : shown;
        if (used + width > columns) return std::string(safeText.substr(0, start));
        used += width;
    }
    return std::string(safeText);
}

}  // namespace tabry
