/*
 * Folds names to lower case for searching and picks the store that a location string calls for.
 */
#include "collection/store.h"

#include "codepage/cp437.h"
#include "collection/pg_store.h"
#include "collection/sqlite_store.h"
#include "disk/dos_names.h"

namespace tabry::collection {

namespace {

constexpr std::string_view ServerSchemes[] = {"postgresql://", "postgres://"};

// Covers ASCII and Latin-1, so U+00C4 becomes U+00E4; other characters, Greek or Cyrillic capitals
// included, stay as they are.
char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + (U'a' - U'A');
    // Latin-1's capitals (the multiplication sign aside) lie 32 below their small letters.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    return c;
}

}  // namespace

std::string FoldName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const auto c = NextCodePoint(utf8, pos);
        if (!c) {
            // Bytes that do not decode are copied unchanged, so no part of a name is lost.
            out.append(utf8.substr(start, pos - start));
            continue;
        }
        out += cp437::EncodeUtf8(Lower(*c));
    }
    return out;
}

std::unique_ptr<Store> OpenStore(const std::string& location) {
    for (const std::string_view scheme : ServerSchemes) {
        if (location.starts_with(scheme)) return OpenPgStore(location);
    }
    // Anything without a server scheme, matched in lower case, is taken as a file path.
    return OpenSqliteStore(location);
}

}  // namespace tabry::collection
