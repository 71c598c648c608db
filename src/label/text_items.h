#pragma once
// The item reader of the two text files. Items end at a comma or a line end (CR, CR LF, LF or
// LF CR, with any LFs right after it); spaces before an item are skipped; an item in double
// quotes keeps its commas and spaces; an item holds at most 255 characters, the rest becoming
// the next item. The end of the file or a Ctrl-Z ends reading, and an item cut short by it is
// not delivered, except a quoted one whose closing quote was read. Only the first
// MaxTextFileBytes of a file are read: the few items the program takes fit many times over, and
// a huge file (a run of line ends or spaces without end) costs no more than that to read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace tabry {

inline constexpr std::size_t MaxTextItem = 255;
inline constexpr std::size_t MaxTextFileBytes = 64 * 1024;

// An open text file with one byte of look-ahead; its end comes after `limit` bytes at the latest.
class TextItemReader {
  public:
    explicit TextItemReader(TextFile& file, std::size_t limit = MaxTextFileBytes)
        : file_(file), left_(limit) {}
    // The next byte without taking it; nothing at the end of the file (Ctrl-Z included).
    std::optional<std::uint8_t> Peek();
    void Take() { ahead_.reset(); }
    bool AtEnd() { return !Peek(); }

  private:
    TextFile& file_;
    std::size_t left_;
    std::optional<std::uint8_t> ahead_;
    bool ended_ = false;
};

// The next item, or nothing at the end of the file.
[[nodiscard]] std::optional<std::string> ReadTextItem(TextItemReader& file);

}  // namespace tabry
