#pragma once
// The disk summary of a label: a summary picture filled with DirCount, FileCount, TotalBytes
// and FreeBytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace tabry {

struct SummaryFigures {
    std::uint64_t dirs = 0;
    std::uint64_t files = 0;
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;
};

// Fills the picture's four fields in order, each right-aligned. The line keeps the picture's
// width: a figure that fits its field is written in full, with separators where the field has
// them; one that does not is written in a larger unit with its letter, the first that fits:
// byte counts in K of 1,024 bytes, else in M of 1,024 K; the directory and file counts in K of
// a thousand (fractions dropped). A figure that fits in none of them (100 to 999 directories in
// a two-place field) is written whole and its extra width comes out of the runs of spaces
// further on, each keeping one; only beyond them does the line grow.
std::string FormatSummary(std::string_view picture, const SummaryFigures& figures);

}  // namespace tabry
