#pragma once
// DiskCatalogue: what the scan of one disk found, rebuilt by every scan; and the logo lines,
// read once per run.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tabry {

inline constexpr int MaxCatalogueFiles = 750;
inline constexpr int FileLineCount = 250;
inline constexpr int NoteLineTotal = 11;
inline constexpr int LogoLineTotal = 47;

struct DiskCatalogue {
    char Drive = 0;
    int FileCount = 0;
    int DirCount = 0;
    // Entries 1..FileCount (at most 750 kept); entry 0 is always empty.
    std::vector<std::string> FileNames = std::vector<std::string>(1);
    std::uint32_t FreeBytes = 0;
    std::uint32_t TotalBytes = 0;
    // 1-based: index 0 is unused.
    std::array<std::string, FileLineCount + 1> FileLines;
    std::array<std::string, NoteLineTotal + 1> NoteLines;
};

// 1-based: index 0 is unused.
using LogoLines = std::array<std::string, LogoLineTotal + 1>;

}  // namespace tabry
