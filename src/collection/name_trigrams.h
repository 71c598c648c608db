#pragma once
// The trigrams that find's index of names holds and a search asks it for. Each folded name is
// indexed between two marks, NameStart and NameEnd, so that a pattern's first and last letters
// are found where they stand. A pattern (* ? and [...] as SQLite's GLOB has them) gives the
// trigrams of its runs of letters: every name that matches it holds every one of them, so the
// names that hold them are the candidates, and the pattern itself decides among them.

#include <string>
#include <string_view>
#include <vector>

namespace tabry::collection {

inline constexpr char NameStart = '\x01';
inline constexpr char NameEnd = '\x02';

// The trigrams (three characters each, in UTF-8) every name matching `foldedGlob` holds; none
// when the pattern has no run of three letters, marks counted.
[[nodiscard]] std::vector<std::string> TrigramsOfGlob(std::string_view foldedGlob);

// The trigrams as a full-text query that asks for all of them: each quoted, a quote doubled.
[[nodiscard]] std::string AllOf(const std::vector<std::string>& trigrams);

}  // namespace tabry::collection
