#pragma once
// DiskCatalogue: what the scan of one disk found, rebuilt by every scan; and the logo lines,
// read once per run.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tabry {

// N lines numbered 1..N as the program counts them, stored from index 0.
template <std::size_t N>
class NumberedLines {
  public:
    static constexpr int Count = static_cast<int>(N);

    // Pre: 1 <= n <= Count.
    std::string& operator[](int n) { return lines_[Slot(n)]; }
    const std::string& operator[](int n) const { return lines_[Slot(n)]; }
    auto begin() { return lines_.begin(); }
    auto end() { return lines_.end(); }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

  private:
    static std::size_t Slot(int n) {
        assert(n >= 1 && n <= Count);
        return static_cast<std::size_t>(n - 1);
    }
    std::array<std::string, N> lines_;
};

inline constexpr int MaxCatalogueFiles = 750;
inline constexpr int FileLineCount = 250;
inline constexpr int NoteLineTotal = 11;
inline constexpr int LogoLineTotal = 47;

struct DiskCatalogue {
    char drive = 0;
    int fileCount = 0;
    int dirCount = 0;
    // A directory lay too deep to be read ("Too many levels").
    bool tooDeep = false;
    // The first 750 file names of the walk, in walk order until sorted (file k at index k - 1).
    std::vector<std::string> fileNames;
    std::uint32_t freeBytes = 0;
    std::uint32_t totalBytes = 0;
    NumberedLines<FileLineCount> fileLines;
    NumberedLines<NoteLineTotal> noteLines;
};

using LogoLines = NumberedLines<LogoLineTotal>;

}  // namespace tabry
