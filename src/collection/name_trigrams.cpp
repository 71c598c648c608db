#include "collection/name_trigrams.h"

#include <algorithm>

#include "disk/dos_names.h"

namespace tabry::collection {

namespace {

// The length of the class at `at` (its '[' to its ']', both in), or 0 when it is not closed:
// '^' may open it, and a ']' right after that is a member.
std::size_t ClassLength(std::string_view glob, std::size_t at) {
    std::size_t end = at + 1;
    if (end < glob.size() && glob[end] == '^') ++end;
    if (end < glob.size() && glob[end] == ']') ++end;
    const std::size_t close = glob.find(']', end);
    return close == std::string_view::npos ? 0 : close - at + 1;
}

// The characters of each run of letters, in UTF-8; a run ends at a wildcard, a class or a byte
// that begins no character.
std::vector<std::vector<std::string>> Runs(std::string_view glob) {
    std::vector<std::vector<std::string>> runs(1, {std::string(1, NameStart)});
    for (std::size_t at = 0; at < glob.size();) {
        const char c = glob[at];
        if (c == '*' || c == '?' || c == '[') {
            const std::size_t length = c == '[' ? ClassLength(glob, at) : 1;
            if (length == 0) return {};  // an open class: no name matches
            at += length;
            runs.emplace_back();
            continue;
        }
        const std::size_t start = at;
        if (NextCodePoint(glob, at)) {
            runs.back().emplace_back(glob.substr(start, at - start));
        } else {
            runs.emplace_back();
        }
    }
    runs.back().emplace_back(1, NameEnd);
    return runs;
}

}  // namespace

std::vector<std::string> TrigramsOfGlob(std::string_view foldedGlob) {
    std::vector<std::string> trigrams;
    for (const auto& run : Runs(foldedGlob)) {
        for (std::size_t i = 0; i + 3 <= run.size(); ++i) {
            std::string t = run[i] + run[i + 1] + run[i + 2];
            if (std::find(trigrams.begin(), trigrams.end(), t) == trigrams.end())
                trigrams.push_back(std::move(t));
        }
    }
    return trigrams;
}

std::string AllOf(const std::vector<std::string>& trigrams) {
    std::string query;
    for (const std::string& t : trigrams) {
        if (!query.empty()) query += " AND ";
        query.push_back('"');
        for (const char c : t) {
            if (c == '"') query.push_back('"');
            query.push_back(c);
        }
        query.push_back('"');
    }
    return query;
}

}  // namespace tabry::collection
