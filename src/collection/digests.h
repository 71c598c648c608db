#pragma once
// The three checksums a catalogue keeps of every file and image (CRC32 as zlib makes it, MD5
// and SHA-1 from OpenSSL's libcrypto), made in one pass over the bytes.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tabry::collection {

struct Digests {
    std::uint32_t crc32 = 0;
    std::array<std::uint8_t, 16> md5{};
    std::array<std::uint8_t, 20> sha1{};
    bool operator==(const Digests&) const = default;
};

class Hasher {
  public:
    Hasher();
    ~Hasher();
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;
    void Update(std::span<const std::uint8_t> bytes);
    // The digests of everything given since the last Finish (or the start); starts afresh.
    Digests Finish();

  private:
    struct Contexts;
    std::unique_ptr<Contexts> contexts_;
    std::uint32_t crc_ = 0;
};

[[nodiscard]] Digests DigestsOf(std::span<const std::uint8_t> bytes);

// Lowercase hexadecimal, and back (nothing when the text is not `size` bytes of hex).
[[nodiscard]] std::string Hex(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string Crc32Hex(std::uint32_t crc);
template <std::size_t Size>
[[nodiscard]] bool FromHex(std::string_view text, std::array<std::uint8_t, Size>& out);
[[nodiscard]] bool Crc32FromHex(std::string_view text, std::uint32_t& out);

}  // namespace tabry::collection
