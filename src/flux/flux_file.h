#pragma once
// A flux file opened read-only, read at an offset with pread, and its size: what every flux
// container reads through.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/unique_fd.h"

namespace tabry {

class FluxFile {
  public:
    static std::optional<FluxFile> Open(const std::string& path);
    std::uint64_t Size() const { return size_; }
    // The bytes at `offset` whole; false when the file ends before them.
    bool Read(std::uint64_t offset, std::span<std::uint8_t> out) const;
    // Up to `max` bytes at `offset`, fewer where the file ends.
    std::vector<std::uint8_t> ReadUpTo(std::uint64_t offset, std::size_t max) const;

  private:
    FluxFile(UniqueFd fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {}
    UniqueFd fd_;
    std::uint64_t size_;
};

inline std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) |
           (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
}

}  // namespace tabry
