#pragma once
// The mapfile that GNU ddrescue keeps beside the image it rescues: after comment lines ("#"),
// a status line (the current position, the current status and, from version 1.21, the pass),
// then one line a block: its position, its size and its status. Numbers are written in hex
// ("0x"), decimal or octal, as the C library reads them. A block that is not finished ("+") was
// never read or could not be: non-tried "?", non-trimmed "*", non-scraped "/", bad sector "-".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabry {

// A mapfile larger than this is taken for no mapfile (a floppy's map is a few kilobytes).
inline constexpr std::size_t MaxRescueMapBytes = std::size_t{4} << 20;

struct RescueBlock {
    std::uint64_t position = 0;
    std::uint64_t size = 0;
    char status = '?';
};

struct RescueMap {
    std::vector<RescueBlock> unfinished;  // the blocks whose status is not "+", in file order
};

// The map of a mapfile's text; nothing when the text is no mapfile (a line of another form, a
// status of no known letter, a block that runs past the end of the numbers).
[[nodiscard]] std::optional<RescueMap> ParseRescueMap(std::string_view text);

// The mapfile beside a raw image, as ddrescue is told to write it: NAME.map for NAME.img,
// else NAME.img.map; nothing when neither exists.
[[nodiscard]] std::optional<std::string> RescueMapBeside(const std::string& imagePath);

struct RescueMapRead {
    std::optional<RescueMap> map;
    std::string problem;  // why there is no map: it cannot be read, or it is no mapfile
};
[[nodiscard]] RescueMapRead ReadRescueMap(const std::string& path);

}  // namespace tabry
