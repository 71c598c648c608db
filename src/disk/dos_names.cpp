#include "disk/dos_names.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "codepage/cp437.h"

namespace tabry {

namespace {

constexpr std::size_t BaseLength = NameKeyBase;
constexpr std::size_t ExtLength = NameKeyExt;

constexpr std::string_view ForbiddenInNames = "\"*+,./:;<=>?[\\]|";

void FillPart(std::string_view part, char* out, std::size_t length) {
    std::size_t i = 0;
    for (; i < length && i < part.size(); ++i) {
        if (part[i] == '*') {
            std::fill(out + i, out + length, '?');
            return;
        }
        out[i] = UpperDos(part[i]);
    }
    std::fill(out + i, out + length, ' ');
}

// The host name as code page 437 bytes allowed in a DOS name, dots kept; `lossy` tells that
// something had to be dropped or replaced.
std::string DosCharacters(std::string_view host, bool& lossy) {
    std::string out;
    std::size_t pos = 0;
    while (pos < host.size() && out.size() < 255) {
        const auto cp = NextCodePoint(host, pos);
        const auto byte = cp ? cp437::FromUnicode(*cp) : std::nullopt;
        if (!byte) {
            out.push_back('_');
            lossy = true;
            continue;
        }
        const char c = UpperDos(static_cast<char>(*byte));
        if (c == ' ') {
            lossy = true;
        } else if (c != '.' && ForbiddenInNames.find(c) != std::string_view::npos) {
            out.push_back('_');
            lossy = true;
        } else {
            out.push_back(c);
        }
    }
    if (pos < host.size()) lossy = true;
    return out;
}

}  // namespace

std::optional<NameKey> SearchKey(std::string_view name) {
    NameKey key;
    key.fill(' ');
    if (name == "." || name == "..") {
        std::copy(name.begin(), name.end(), key.begin());
        return key;
    }
    if (name.empty()) return std::nullopt;
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    if (ext.find('.') != std::string_view::npos || base.empty()) return std::nullopt;
    FillPart(base, key.data(), BaseLength);
    FillPart(ext, key.data() + BaseLength, ExtLength);
    return key;
}

bool HasWildcards(const NameKey& key) {
    return std::find(key.begin(), key.end(), '?') != key.end();
}

bool KeyMatches(const NameKey& pattern, const NameKey& key) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '?' && pattern[i] != key[i]) return false;
    }
    return true;
}

void AssignNameOfKey(const NameKey& key, DosName& out) {
    AssignNameOfParts(BytesAsNumber<std::uint64_t>(key.data()),
                      BytesAsNumber<std::uint32_t, NameKeyExt>(key.data() + NameKeyBase), out);
}

NameKey KeyOfName(const DosName& name) {
    NameKey blank;
    blank.fill(' ');
    return SearchKey(name.View()).value_or(blank);
}

DirectoryKey MakeDirectoryKey(std::uint64_t base, std::uint32_t ext, std::uint32_t place) {
    // Each byte upper-cased where it lies, then the bytes turned so that the first is the most
    // significant.
    const auto upper = [](std::uint64_t part, std::size_t count) {
        std::uint64_t turned = 0;
        for (std::size_t i = 0; i < count; ++i)
            turned = turned << 8 |
                     static_cast<std::uint8_t>(UpperDos(static_cast<char>(part >> (8 * i))));
        return turned;
    };
    return (DirectoryKey{upper(base, BaseLength)} << (8 * ExtLength) | upper(ext, ExtLength))
               << 32 |
           place;
}

void MarkSharedDirectoryNames(std::vector<DirEntry>& entries, DirectoryKeys& keys) {
    if (keys.size() < 2) return;
    std::sort(keys.begin(), keys.end());
    const auto name = [](DirectoryKey k) { return k >> 32; };
    const auto place = [](DirectoryKey k) { return static_cast<std::uint32_t>(k); };
    for (std::size_t k = 1; k < keys.size(); ++k) {
        if (name(keys[k]) != name(keys[k - 1])) continue;
        entries[place(keys[k])].enterable = false;
        entries[place(keys[k - 1])].enterable = false;
    }
}

bool ShortNames::Take(const std::string& name) {
    return used_.insert(name).second;
}

std::string ShortNames::Make(std::string_view hostName) {
    bool lossy = false;
    const std::size_t lead = hostName.find_first_not_of('.');
    if (lead == std::string_view::npos)
        hostName = "_";
    else
        hostName.remove_prefix(lead);
    const std::string chars = DosCharacters(hostName, lossy);
    const std::size_t dot = chars.rfind('.');
    std::string base = chars.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : chars.substr(dot + 1);
    if (std::erase(base, '.') > 0) lossy = true;
    if (base.empty() || base.size() > BaseLength || ext.size() > ExtLength) lossy = true;
    if (dot != std::string::npos && ext.empty()) lossy = true;
    if (ext.size() > ExtLength) ext.resize(ExtLength);
    const std::string suffix = ext.empty() ? "" : "." + ext;
    if (!lossy && Take(base + suffix)) return base + suffix;
    if (base.empty()) base = "_";
    return Alias(base, suffix);
}

// An alias is the base cut to leave room for "~" and the number, then the suffix. Names whose
// cut bases agree share the aliases of one number length, so each cut base keeps, for each
// number length, the next number to try: no alias is tried twice, and a directory of many
// similar names costs linear time. Past seven digits no alias is left: the name is empty.
std::string ShortNames::Alias(const std::string& base, const std::string& suffix) {
    unsigned lowest = 1;
    for (std::size_t digits = 1; digits < BaseLength; ++digits, lowest *= 10) {
        const std::string cut = base.substr(0, BaseLength - 1 - digits);
        // A dot cannot be in a cut base, so it keeps the parts of the key apart.
        std::string key = cut;
        key += '.';
        key += static_cast<char>('0' + digits);
        key += suffix;
        unsigned& next = nextNumber_[key];
        for (unsigned n = std::max(next, lowest); n < lowest * 10; ++n) {
            std::string alias = cut;
            alias += '~';
            alias += std::to_string(n);
            alias += suffix;
            if (Take(alias)) {
                next = n + 1;
                return alias;
            }
        }
        next = lowest * 10;
    }
    return {};
}

}  // namespace tabry
