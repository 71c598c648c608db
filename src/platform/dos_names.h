#pragma once
// DOS file names: the eleven-byte form that searches compare, wildcard patterns, and the short
// names that host files get on a directory drive.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/volume.h"

namespace tabry {

// The key of a name or pattern as DOS forms it: name and extension split at the dot, each
// upper-cased, cut to 8 and 3 and blank-padded; "*" fills the rest of its part with "?".
// Nothing for a text that cannot be a name (empty, or more than one dot).
std::optional<NameKey> SearchKey(std::string_view name);
bool HasWildcards(const NameKey& key);
// True when every byte of the key matches the pattern's byte or the pattern has "?" there.
bool KeyMatches(const NameKey& pattern, const NameKey& key);
// The shown name of a key: name, then a dot and the extension when it has one.
std::string NameOfKey(const NameKey& key);
// ASCII and the code page's accented letters that have a capital.
char UpperDos(char c);
// Every byte of a key upper-cased with UpperDos.
NameKey UpperKey(const NameKey& key);

// Gives each host name of one directory a distinct 8.3 name, upper case, in code page 437: a
// name that fits is kept; one that does not (too long, several dots, characters DOS does not
// allow or code page 437 lacks, invalid UTF-8) gets a short alias ending in ~1, ~2, ...
class ShortNames {
  public:
    std::string Make(std::string_view hostName);

  private:
    bool Take(const std::string& name);
    std::set<std::string> used_;
};

}  // namespace tabry
