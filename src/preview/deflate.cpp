#include "preview/deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "preview/checksums.h"
#include "preview/deflate_tables.h"

namespace tabry::preview {

namespace {

using namespace deflate;

// Matches are found through a table of the last position of each hashed 3-byte string: one
// probe a position, the fast end of what deflate allows.
constexpr int HashBits = 15;

class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // Writes the low `count` bits of `value` (at most 32), least significant first.
    void Bits(std::uint32_t value, int count) {
        buffer_ |= static_cast<std::uint64_t>(value) << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            for (int i = 0; i < 4; ++i)
                out_.push_back(static_cast<std::uint8_t>(buffer_ >> (8 * i)));
            buffer_ >>= 32;
            filled_ -= 32;
        }
    }

    void Flush() {
        while (filled_ > 0) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
        buffer_ = 0;
        filled_ = 0;
    }

  private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t buffer_ = 0;
    int filled_ = 0;
};

// A Huffman code as it goes into the stream: bit-reversed, since codes are sent most
// significant bit first and the stream is filled from the least significant bit.
struct Code {
    std::uint16_t bits = 0;
    std::uint8_t length = 0;
};

constexpr Code Reversed(std::uint32_t code, int length) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    return {static_cast<std::uint16_t>(reversed), static_cast<std::uint8_t>(length)};
}

// The fixed literal/length code of every symbol 0..287.
constexpr std::array<Code, 288> MakeFixedCodes() {
    std::array<Code, 288> codes{};
    for (int s = 0; s < 288; ++s) {
        if (s < 144)
            codes[s] = Reversed(0x30 + s, 8);
        else if (s < 256)
            codes[s] = Reversed(0x190 + (s - 144), 9);
        else if (s < 280)
            codes[s] = Reversed(s - 256, 7);
        else
            codes[s] = Reversed(0xC0 + (s - 280), 8);
    }
    return codes;
}
constexpr auto FixedCodes = MakeFixedCodes();

// Length code (0-based from symbol 257) of every match length 0..258.
constexpr std::array<std::uint8_t, MaxMatch + 1> MakeLengthCodes() {
    std::array<std::uint8_t, MaxMatch + 1> codes{};
    int code = 0;
    for (int len = MinMatch; len <= MaxMatch; ++len) {
        while (code + 1 < static_cast<int>(LengthBase.size()) && LengthBase[code + 1] <= len)
            ++code;
        codes[len] = static_cast<std::uint8_t>(code);
    }
    return codes;
}
constexpr auto LengthCodes = MakeLengthCodes();

void WriteSymbol(BitWriter& bits, int symbol) {
    bits.Bits(FixedCodes[symbol].bits, FixedCodes[symbol].length);
}

// A back-reference: the length code with its extra bits, then the five-bit distance code
// with its extra bits.
void WriteMatch(BitWriter& bits, int length, int distance) {
    const int code = LengthCodes[length];
    WriteSymbol(bits, 257 + code);
    bits.Bits(static_cast<std::uint32_t>(length - LengthBase[code]), LengthExtra[code]);
    const auto d = std::upper_bound(DistanceBase.begin(), DistanceBase.end(), distance) -
                   DistanceBase.begin() - 1;
    bits.Bits(Reversed(static_cast<std::uint32_t>(d), 5).bits, 5);
    bits.Bits(static_cast<std::uint32_t>(distance - DistanceBase[d]), DistanceExtra[d]);
}

// How many bytes from a and b agree, up to limit; eight at a time.
int MatchLength(const std::uint8_t* a, const std::uint8_t* b, int limit) {
    int length = 0;
    while (length + 8 <= limit) {
        std::uint64_t x, y;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        if (x != y)
            return length + std::countr_zero(x ^ y) / 8;  // little-endian: first differing byte
        length += 8;
    }
    while (length < limit && a[length] == b[length]) ++length;
    return length;
}

std::uint32_t Hash3(const std::uint8_t* p) {
    const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
    return (v * 2654435761u) >> (32 - HashBits);
}

}  // namespace

std::vector<std::uint8_t> DeflateRaw(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() / 8 + 16);
    BitWriter bits(out);
    bits.Bits(1, 1);  // final block
    bits.Bits(1, 2);  // fixed Huffman codes
    std::vector<int> last(std::size_t{1} << HashBits, -Window - 1);
    const std::uint8_t* data = bytes.data();
    const int n = static_cast<int>(bytes.size());
    int i = 0;
    while (i < n) {
        int length = 0, distance = 0;
        if (i + MinMatch <= n) {
            const std::uint32_t h = Hash3(data + i);
            const int candidate = last[h];
            last[h] = i;
            distance = i - candidate;
            if (distance <= Window)
                length = MatchLength(data + candidate, data + i, std::min(MaxMatch, n - i));
        }
        if (length >= MinMatch) {
            WriteMatch(bits, length, distance);
            i += length;
        } else {
            WriteSymbol(bits, data[i]);
            ++i;
        }
    }
    WriteSymbol(bits, EndOfBlock);
    bits.Flush();
    return out;
}

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes) {
    // 32 KiB window, deflate; the check bits make the header a multiple of 31.
    std::vector<std::uint8_t> out = {0x78, 0x01};
    const std::vector<std::uint8_t> body = DeflateRaw(bytes);
    out.insert(out.end(), body.begin(), body.end());
    const std::uint32_t adler = Adler32(bytes);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(adler >> shift));
    return out;
}

}  // namespace tabry::preview
