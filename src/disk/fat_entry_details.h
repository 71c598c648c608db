#pragma once
// What a FAT directory entry holds beyond a listing's lean entry: the raw name bytes, the date
// and time of the last write, and the VFAT long name that the entries before it spell. The
// catalogue of a collection keeps these; the scan never needs them.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tabry {

struct EntryDetails {
    std::array<std::uint8_t, 11> rawName{};
    std::uint8_t attribute = 0;
    std::uint16_t time = 0;  // DOS packed time: hours << 11 | minutes << 5 | seconds / 2
    std::uint16_t date = 0;  // DOS packed date: (year - 1980) << 9 | month << 5 | day
    std::uint32_t firstCluster = 0;
    std::uint32_t size = 0;
    std::string longName;  // UTF-8; empty when the entry has none (or a damaged one)
};

// The details of a directory's entries, in the order and under the rules by which a listing
// takes them: deleted and long-name entries left out, the end mark or the most entries DOS
// keeps ending the directory. A long name counts only when its pieces run in sequence up to
// the entry and their checksum is that of the entry's name.
[[nodiscard]] std::vector<EntryDetails> ParseEntryDetails(std::span<const std::uint8_t> directory);

// An entry's date and time as ISO 8601 text without a zone ("1994-03-01T12:00:00"), as the
// catalogue and the listing write them; empty when the entry has no date.
struct StampText {
    std::array<char, 19> text{};
    std::size_t size = 0;
    [[nodiscard]] std::string_view View() const { return {text.data(), size}; }
};
[[nodiscard]] StampText DosStampText(std::uint16_t date, std::uint16_t time);

}  // namespace tabry
