/*
 * Finds the mapfile that ddrescue keeps for an image, reads it up to a size limit and parses it
 * into the list of blocks not yet finished. ReadRescueMap hands the whole text to ParseRescueMap
 * and adds a reason when either step fails; RescueMapBeside gives just a path.
 */
#include "disk/ddrescue_map.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "platform/unique_fd.h"

namespace tabry {

namespace {

constexpr std::string_view BlockStatuses = "?*/-+";
// The status line may also hold F or G, which a block line may not.
constexpr std::string_view CurrentStatuses = "?*/-FG+";
constexpr char Finished = '+';
// With the carriage return as a blank, lines ending in CR LF split like the others.
constexpr std::string_view Blanks = " \t\r";
constexpr std::size_t ReadChunk = 64 * 1024;

// The fields of a line, split at blanks.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t at = line.find_first_not_of(Blanks); at != std::string_view::npos;) {
        // The last field has no blank after it; min then turns npos into the line's end.
        const std::size_t end = std::min(line.find_first_of(Blanks, at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(Blanks, end);
    }
    return fields;
}

// A number as strtoull reads one of base 0: "0x" hex, a leading "0" octal, else decimal.
std::optional<std::uint64_t> Number(std::string_view text) {
    // "0x1F" gives 31 and "010" gives 8. A lone "0" stays decimal, and "08" fails, as 8 is no
    // octal digit.
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '0') {
        base = 8;
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be used up, so "12k" is refused, as are a sign and a value over 64 bits.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

bool IsStatus(std::string_view field, std::string_view statuses) {
    return field.size() == 1 && statuses.find(field[0]) != std::string_view::npos;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::optional<RescueMap> ParseRescueMap(std::string_view text) {
    RescueMap map;
    bool statusLine = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // A last line without a newline has end equal to the size, and min keeps the removal
        // within the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.empty() || fields[0].starts_with('#')) continue;
        if (!statusLine) {
            // The first line that is neither blank nor a comment must be the status line: a
            // position, a status and perhaps one more number.
            if (fields.size() < 2 || fields.size() > 3 || !Number(fields[0]) ||
                !IsStatus(fields[1], CurrentStatuses) || (fields.size() == 3 && !Number(fields[2])))
                return std::nullopt;
            statusLine = true;
            continue;
        }
        if (fields.size() != 3 || !IsStatus(fields[2], BlockStatuses)) return std::nullopt;
        const auto position = Number(fields[0]);
        const auto size = Number(fields[1]);
        // Subtracting avoids the overflow that position plus size could have, so a kept block's
        // end fits in 64 bits.
        if (!position || !size || *size > UINT64_MAX - *position) return std::nullopt;
        // Finished and empty blocks are checked like the rest but not kept, so an empty list means
        // that no listed block is left to rescue.
        if (fields[2][0] != Finished && *size > 0)
            map.unfinished.push_back({*position, *size, fields[2][0]});
    }
    if (!statusLine) return std::nullopt;
    return map;
}

std::optional<std::string> RescueMapBeside(const std::string& imagePath) {
    const std::filesystem::path image(imagePath);
    // For "disk.img" this tries "disk.map" before "disk.img.map"; a name without an extension has
    // only the appended form.
    if (image.has_extension()) {
        std::filesystem::path replaced = image;
        replaced.replace_extension(".map");
        if (Exists(replaced.string())) return replaced.string();
    }
    const std::string appended = imagePath + ".map";
    if (Exists(appended)) return appended;
    return std::nullopt;
}

RescueMapRead ReadRescueMap(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer should the path be a FIFO.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) return {std::nullopt, std::strerror(errno)};
    std::string text;
    std::string chunk(ReadChunk, '\0');
    for (;;) {
        const ssize_t n = ::read(fd.Get(), chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {std::nullopt, std::strerror(errno)};
        if (n == 0) break;
        text.append(chunk.data(), static_cast<std::size_t>(n));
        // Tested after each chunk, so the text passes the limit by one chunk at most.
        if (text.size() > MaxRescueMapBytes) return {std::nullopt, "too large for a mapfile"};
    }
    auto map = ParseRescueMap(text);
    if (!map) return {std::nullopt, "not a ddrescue mapfile"};
    return {std::move(map), {}};
}

}  // namespace tabry
