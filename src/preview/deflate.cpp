#include "preview/deflate.h"

#include <array>

#include "preview/checksums.h"

namespace tabry::preview {

namespace {

// Match lengths 3..258 as length codes 257..285: base length and extra bits of each.
constexpr std::array<int, 29> LengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                            15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                            67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int MinMatch = 3;
constexpr int MaxMatch = 258;
constexpr int EndOfBlock = 256;

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // Writes the low `count` bits of `value`, least significant first.
    void Bits(std::uint32_t value, int count) {
        buffer_ |= static_cast<std::uint64_t>(value) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }

    // Huffman codes go out most significant bit first.
    void Code(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }

    void Flush() {
        if (filled_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_));
        buffer_ = 0;
        filled_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t buffer_ = 0;
    int filled_ = 0;
};

// The fixed literal/length code of a symbol 0..287.
void WriteSymbol(BitWriter& bits, int symbol) {
    if (symbol < 144) {
        bits.Code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        bits.Code(0x190 + (symbol - 144), 9);
    } else if (symbol < 280) {
        bits.Code(symbol - 256, 7);
    } else {
        bits.Code(0xC0 + (symbol - 280), 8);
    }
}

// A back-reference of `length` bytes at distance 1 (distance code 0, five bits, no extra).
void WriteRepeat(BitWriter& bits, int length) {
    int code = 0;
    while (code + 1 < static_cast<int>(LengthBase.size()) && LengthBase[code + 1] <= length) ++code;
    WriteSymbol(bits, 257 + code);
    bits.Bits(static_cast<std::uint32_t>(length - LengthBase[code]), LengthExtra[code]);
    bits.Code(0, 5);
}

}  // namespace

std::vector<std::uint8_t> DeflateRaw(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() / 8 + 16);
    BitWriter bits(out);
    bits.Bits(1, 1);  // final block
    bits.Bits(1, 2);  // fixed Huffman codes
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t run = 0;
        if (i > 0) {
            while (i + run < bytes.size() && run < MaxMatch && bytes[i + run] == bytes[i - 1]) ++run;
        }
        if (run >= MinMatch) {
            WriteRepeat(bits, static_cast<int>(run));
            i += run;
        } else {
            WriteSymbol(bits, bytes[i]);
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
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(adler >> shift));
    return out;
}

}  // namespace tabry::preview
