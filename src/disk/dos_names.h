#pragma once
// DOS file names: the eleven-byte form that searches compare, wildcard patterns, and the short
// names that host files get on a directory drive.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "codepage/utf8.h"
#include "platform/volume.h"

namespace tabry {

// The key of a name or pattern as DOS forms it: name and extension split at the dot, each
// upper-cased, cut to 8 and 3 and blank-padded; "*" fills the rest of its part with "?".
// Nothing for a text that cannot be a name (empty, or more than one dot).
[[nodiscard]] std::optional<NameKey> SearchKey(std::string_view name);
[[nodiscard]] bool HasWildcards(const NameKey& key);
// True when every byte of the key matches the pattern's byte or the pattern has "?" there.
[[nodiscard]] bool KeyMatches(const NameKey& pattern, const NameKey& key);
// The shown name of a key, written into a search record's name: name, then a dot and the
// extension when it has one.
void AssignNameOfKey(const NameKey& key, DosName& out);

// `Count` bytes from `p` as a number whose byte i (from the least significant) is p[i], the
// form in which the name's parts are handed to AssignNameOfParts and MakeDirectoryKey.
template <typename Number, std::size_t Count = sizeof(Number)>
Number BytesAsNumber(const void* p) {
    static_assert(Count <= sizeof(Number) && (sizeof(Number) == 4 || sizeof(Number) == 8));
    Number n = 0;
    std::memcpy(&n, p, Count);
    if constexpr (std::endian::native == std::endian::big) {
        if constexpr (sizeof(Number) == 8) n = __builtin_bswap64(n);
        if constexpr (sizeof(Number) == 4) n = __builtin_bswap32(n);
    }
    return n;
}

// The same as AssignNameOfKey from the key's parts as BytesAsNumber gives them: the eight
// bytes of the name and the three of the extension. This runs for every entry of every
// directory read: the lengths are found in registers, each part's blanks made zero bytes.
inline void AssignNameOfParts(std::uint64_t base, std::uint32_t ext, DosName& out) {
    static_assert(NameKeyBase + 1 + NameKeyExt == DosName::Capacity);
    const auto trimmed = [](std::uint64_t part, std::uint64_t blanks) {
        return (static_cast<std::size_t>(std::bit_width(part ^ blanks)) + 7) / 8;
    };
    const std::size_t baseLength = trimmed(base, 0x2020202020202020ULL);
    const std::size_t extLength = trimmed(ext, 0x202020);
    out.AssignParts(base, '.' | ext << 8, baseLength,
                    extLength > 0 ? baseLength + 1 + extLength : baseLength);
}

// The upper-cased key of a shown name, what searches and paths compare.
[[nodiscard]] NameKey KeyOfName(const DosName& name);

// Capitals of code page 437: ASCII and the accented letters that have one; every other byte
// stands for itself.
inline constexpr std::array<char, 256> DosCapitals = [] {
    constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> AccentedCapitals = {{
        {0x81, 0x9A},
        {0x82, 0x90},
        {0x84, 0x8E},
        {0x86, 0x8F},
        {0x87, 0x80},
        {0x91, 0x92},
        {0x94, 0x99},
        {0xA4, 0xA5},
    }};
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = static_cast<char>(b);
    for (int b = 'a'; b <= 'z'; ++b) table[b] = static_cast<char>(b - 'a' + 'A');
    for (const auto& [lower, upper] : AccentedCapitals) table[lower] = static_cast<char>(upper);
    return table;
}();

inline char UpperDos(char c) {
    return DosCapitals[static_cast<std::uint8_t>(c)];
}

// Whether a shown name is `upper` (the name of a key, upper case) but for case: what comparing
// their keys tells, without making them.
[[nodiscard]] inline bool NameIs(const DosName& name, const DosName& upper) {
    if (name.size() != upper.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (UpperDos(name[i]) != upper[i]) return false;
    return true;
}

// A subdirectory's upper-cased name and its place in its listing as one number: the name's
// eleven bytes, the first the most significant, above the 32 bits of the place. Numbers order
// as their names do, and compare at once.
__extension__ using DirectoryKey = unsigned __int128;
// From the parts of the name's key, numbers whose byte i is character i (as AssignNameOfParts
// takes them), upper-cased here.
[[nodiscard]] DirectoryKey MakeDirectoryKey(std::uint64_t base, std::uint32_t ext,
                                            std::uint32_t place);
// The keys of a listing's subdirectories ("." and ".." aside), gathered as the listing is read.
using DirectoryKeys = std::vector<DirectoryKey>;
// Two directories of one listing whose names agree (upper-cased) cannot be told apart by a
// path: neither is enterable. `keys` are the listing's; they are sorted for the work.
void MarkSharedDirectoryNames(std::vector<DirEntry>& entries, DirectoryKeys& keys);

// Gives each host name of one directory a distinct 8.3 name, upper case, in code page 437: a
// name that fits is kept; one that does not (too long, several dots, characters DOS does not
// allow or code page 437 lacks, invalid UTF-8) gets a short alias ending in ~1, ~2, ..., the
// lowest number whose alias is free, found in time linear in the number of names. Empty when
// every alias it could have is taken (some ten million similar names).
class ShortNames {
  public:
    std::string Make(std::string_view hostName);

  private:
    bool Take(const std::string& name);
    std::string Alias(const std::string& base, const std::string& suffix);
    std::unordered_set<std::string> used_;
    // The next alias number to try, by cut base, number length and suffix.
    std::unordered_map<std::string, unsigned> nextNumber_;
};

}  // namespace tabry
