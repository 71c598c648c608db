/*
 * Decodes deflate data bit by bit into a growing vector, and wraps that in the header and checksum
 * tests of zlib and gzip. A Decoder runs block after block; a dynamic block first decodes its own
 * code lengths, and fixed and dynamic blocks then share one loop for literals and copies. All
 * reads move the same input position and bit buffer. The first failure clears ok_, which nothing
 * sets again, so loops can run on a little before they notice and the output is then dropped.
 */
#include "preview/inflate.h"

#include <array>

#include "preview/checksums.h"
#include "preview/deflate_tables.h"

namespace tabry::preview {

namespace {

using namespace deflate;

constexpr int MaxCodeBits = 15;
constexpr int MaxLiteralCodes = 286;
constexpr int MaxDistanceCodes = 30;
// Symbols 286 and 287 take part only to fill the fixed code; a dynamic block may not list them.
constexpr int FixedLiteralCodes = 288;

// The order in which a dynamic block lists the lengths of the code-length code.
constexpr std::array<std::uint8_t, 19> CodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
struct Huffman {
    std::array<std::uint16_t, MaxCodeBits + 1> count{};
    std::array<std::uint16_t, FixedLiteralCodes> symbol{};
};

enum class CodeShape { Complete, Incomplete, Invalid };

// Sorts the symbols by code length and, within a length, by value, which is all a canonical code
// needs. Lengths {2, 1, 2} give count[1] = 1, count[2] = 2 and symbols 1, 0, 2, for the codes 0,
// 10 and 11.
CodeShape Build(Huffman& h, std::span<const std::uint8_t> lengths) {
    h.count.fill(0);
    for (const std::uint8_t len : lengths) ++h.count[len];
    // With no codes at all there is nothing to sort; Usable accepts this, so a block of literals
    // alone may have an empty distance code.
    if (h.count[0] == lengths.size()) return CodeShape::Incomplete;
    int left = 1;
    for (int len = 1; len <= MaxCodeBits; ++len) {
        // left is the number of codes still free at this length, doubled by each further bit.
        // Lengths 1, 2, 2 give 1, then 0: complete. Three codes of length 1 give 2 - 3 = -1: too
        // many.
        left = (left << 1) - h.count[len];
        if (left < 0) return CodeShape::Invalid;
    }
    std::array<std::uint16_t, MaxCodeBits + 1> offset{};
    for (int len = 1; len < MaxCodeBits; ++len) offset[len + 1] = offset[len] + h.count[len];
    for (std::size_t sym = 0; sym < lengths.size(); ++sym) {
        if (lengths[sym] != 0) h.symbol[offset[lengths[sym]]++] = static_cast<std::uint16_t>(sym);
    }
    return left > 0 ? CodeShape::Incomplete : CodeShape::Complete;
}

// A code may be incomplete only when it holds a single code of one bit.
bool Usable(CodeShape shape, const Huffman& h, std::size_t n) {
    return shape == CodeShape::Complete || (shape == CodeShape::Incomplete &&
                                            n == static_cast<std::size_t>(h.count[0] + h.count[1]));
}

class Decoder {
  public:
    Decoder(std::span<const std::uint8_t> in, std::size_t maxOutput) : in_(in), max_(maxOutput) {}

    bool Run() {
        bool last = false;
        while (!last && ok_) {
            last = Bits(1) == 1;
            switch (Bits(2)) {
                case 0:
                    Stored();
                    break;
                case 1:
                    Fixed();
                    break;
                case 2:
                    Dynamic();
                    break;
                default:
                    ok_ = false;
            }
        }
        return ok_;
    }

    std::vector<std::uint8_t>& Output() { return out_; }
    std::size_t Consumed() const { return pos_; }

  private:
    // Takes bits from the low end of each byte. Fewer than 8 bits stay buffered after a call, so
    // pos_ is just past the last byte touched, which Stored and Consumed depend on. At the end of
    // the input it returns 0, and callers must look at ok_ to tell that from a real 0.
    std::uint32_t Bits(int need) {
        std::uint32_t value = bitBuffer_;
        while (bitCount_ < need) {
            if (pos_ >= in_.size()) {
                ok_ = false;
                return 0;
            }
            value |= static_cast<std::uint32_t>(in_[pos_++]) << bitCount_;
            bitCount_ += 8;
        }
        bitBuffer_ = value >> need;
        bitCount_ -= need;
        return value & ((1u << need) - 1);
    }

    // Reads one bit at a time, first bit highest. first is the lowest code of the current length
    // and index its place in symbol. With the lengths {2, 1, 2}, bit 1 passes length 1 and makes
    // first 2; a following 0 makes code 2, which gives symbol[1], that is 0. Returns -1 when 15
    // bits match no code.
    int Decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= MaxCodeBits && ok_; ++len) {
            code |= static_cast<int>(Bits(1));
            const int count = h.count[len];
            if (code - count < first) return h.symbol[index + (code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        ok_ = false;
        return -1;
    }

    bool Put(std::uint8_t b) {
        if (out_.size() >= max_) return ok_ = false;
        out_.push_back(b);
        return true;
    }

    void Stored() {
        bitBuffer_ = 0;
        bitCount_ = 0;
        if (pos_ + 4 > in_.size()) {
            ok_ = false;
            return;
        }
        const unsigned len = in_[pos_] | (in_[pos_ + 1] << 8);
        const unsigned nlen = in_[pos_ + 2] | (in_[pos_ + 3] << 8);
        pos_ += 4;
        // The second length is the complement of the first: 5 is stored as 05 00 FA FF.
        if (len != (~nlen & 0xFFFFu) || pos_ + len > in_.size()) {
            ok_ = false;
            return;
        }
        for (unsigned i = 0; i < len && Put(in_[pos_ + i]); ++i) {
        }
        pos_ += len;
    }

    void Codes(const Huffman& literals, const Huffman& distances) {
        while (ok_) {
            const int sym = Decode(literals);
            if (sym < 0) return;
            if (sym < EndOfBlock) {
                Put(static_cast<std::uint8_t>(sym));
                continue;
            }
            if (sym == EndOfBlock) return;
            const int lengthCode = sym - 257;
            if (lengthCode >= static_cast<int>(LengthBase.size())) {
                ok_ = false;
                return;
            }
            const std::size_t length = LengthBase[lengthCode] + Bits(LengthExtra[lengthCode]);
            const int distanceCode = Decode(distances);
            if (distanceCode < 0 || distanceCode >= MaxDistanceCodes) {
                ok_ = false;
                return;
            }
            const std::size_t distance =
                DistanceBase[distanceCode] + Bits(DistanceExtra[distanceCode]);
            if (!ok_ || distance > out_.size() || distance > Window) {
                ok_ = false;
                return;
            }
            // Copies byte by byte because the source may run into bytes this loop writes: distance
            // 1 and length 5 repeat the last byte five times.
            for (std::size_t i = 0; i < length && Put(out_[out_.size() - distance]); ++i) {
            }
        }
    }

    void Fixed() {
        std::array<std::uint8_t, FixedLiteralCodes> lengths{};
        for (int sym = 0; sym < FixedLiteralCodes; ++sym) {
            lengths[sym] = sym < 144 ? 8 : sym < 256 ? 9 : sym < 280 ? 7 : 8;
        }
        Huffman literals, distances;
        Build(literals, lengths);
        std::array<std::uint8_t, MaxDistanceCodes> distanceLengths{};
        // Thirty codes of five bits leave two unused, so Build reports Incomplete and the result
        // is ignored; those two patterns fail in Decode.
        distanceLengths.fill(5);
        Build(distances, distanceLengths);
        Codes(literals, distances);
    }

    void Dynamic() {
        const int nlen = static_cast<int>(Bits(5)) + 257;
        const int ndist = static_cast<int>(Bits(5)) + 1;
        const int ncode = static_cast<int>(Bits(4)) + 4;
        // The 5-bit fields can reach 288 and 32, more than the lengths array below holds.
        if (!ok_ || nlen > MaxLiteralCodes || ndist > MaxDistanceCodes) {
            ok_ = false;
            return;
        }
        std::array<std::uint8_t, 19> codeLengths{};
        for (int i = 0; i < ncode; ++i)
            codeLengths[CodeLengthOrder[i]] = static_cast<std::uint8_t>(Bits(3));
        Huffman lengthCode;
        if (Build(lengthCode, codeLengths) != CodeShape::Complete) {
            ok_ = false;
            return;
        }
        std::array<std::uint8_t, MaxLiteralCodes + MaxDistanceCodes> lengths{};
        // Literal and distance lengths form one run, so a repeat may cross from the first group
        // into the second.
        int index = 0;
        while (index < nlen + ndist && ok_) {
            const int sym = Decode(lengthCode);
            if (sym < 0) return;
            if (sym < 16) {
                lengths[index++] = static_cast<std::uint8_t>(sym);
                continue;
            }
            std::uint8_t value = 0;
            // Symbol 16 repeats the last length 3 to 6 times, 17 gives 3 to 10 zeros and 18 gives
            // 11 to 138.
            int repeat = 0;
            if (sym == 16) {
                if (index == 0) {
                    ok_ = false;
                    return;
                }
                value = lengths[index - 1];
                repeat = 3 + static_cast<int>(Bits(2));
            } else if (sym == 17) {
                repeat = 3 + static_cast<int>(Bits(3));
            } else {
                repeat = 11 + static_cast<int>(Bits(7));
            }
            if (index + repeat > nlen + ndist) {
                ok_ = false;
                return;
            }
            while (repeat-- > 0) lengths[index++] = value;
        }
        // Without a code for the end of the block, Codes could only stop by failing.
        if (!ok_ || lengths[EndOfBlock] == 0) {
            ok_ = false;
            return;
        }
        const std::span<const std::uint8_t> all(lengths);
        Huffman literals, distances;
        const CodeShape literalShape = Build(literals, all.first(nlen));
        const CodeShape distanceShape = Build(distances, all.subspan(nlen, ndist));
        if (!Usable(literalShape, literals, nlen) || !Usable(distanceShape, distances, ndist)) {
            ok_ = false;
            return;
        }
        Codes(literals, distances);
    }

    std::span<const std::uint8_t> in_;
    std::size_t max_;
    std::size_t pos_ = 0;
    std::uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
    bool ok_ = true;
    std::vector<std::uint8_t> out_;
};

std::uint32_t ReadLittle32(std::span<const std::uint8_t> d, std::size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) |
           (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

// gzip header flags.
constexpr std::uint8_t GzipHeaderCrc = 2;
constexpr std::uint8_t GzipExtra = 4;
constexpr std::uint8_t GzipName = 8;
constexpr std::uint8_t GzipComment = 16;
constexpr std::size_t GzipFixedHeader = 10;
constexpr std::size_t GzipTrailer = 8;

// The offset of the deflate data after a gzip header, or 0 when the header is damaged.
std::size_t SkipGzipHeader(std::span<const std::uint8_t> d) {
    if (!LooksGzipped(d) || d.size() < GzipFixedHeader || d[2] != 8) return 0;
    const std::uint8_t flags = d[3];
    std::size_t at = GzipFixedHeader;
    if (flags & GzipExtra) {
        if (at + 2 > d.size()) return 0;
        at += 2 + (d[at] | (d[at + 1] << 8));
    }
    for (const std::uint8_t zeroEnded : {GzipName, GzipComment}) {
        // The name comes before the comment. A text without its zero byte pushes at past the end,
        // which the final test refuses.
        if (!(flags & zeroEnded)) continue;
        while (at < d.size() && d[at] != 0) ++at;
        ++at;
    }
    if (flags & GzipHeaderCrc) at += 2;
    return at <= d.size() ? at : 0;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> data,
                                                 std::size_t maxOutput, std::size_t* consumed) {
    Decoder decoder(data, maxOutput);
    if (!decoder.Run()) return std::nullopt;
    // Written only on success; a last byte used in part counts as whole.
    if (consumed != nullptr) *consumed = decoder.Consumed();
    return std::move(decoder.Output());
}

std::optional<std::vector<std::uint8_t>> ZlibDecompress(std::span<const std::uint8_t> data,
                                                        std::size_t maxOutput) {
    constexpr std::uint8_t DeflateMethod = 8;
    constexpr std::uint8_t PresetDictionary = 0x20;
    // Six bytes are the header and the checksum. The first two, read as one number, must divide by
    // 31: 78 9C is 30876 = 31 * 996.
    if (data.size() < 6 || (data[0] & 0x0F) != DeflateMethod || (data[0] >> 4) > 7 ||
        ((data[0] << 8) | data[1]) % 31 != 0 || (data[1] & PresetDictionary)) {
        return std::nullopt;
    }
    std::size_t used = 0;
    auto out = Inflate(data.subspan(2), maxOutput, &used);
    if (!out || 2 + used + 4 > data.size()) return std::nullopt;
    const std::size_t at = 2 + used;
    // Adler-32 is stored high byte first, unlike the gzip trailer.
    const std::uint32_t stored = (static_cast<std::uint32_t>(data[at]) << 24) |
                                 (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
    if (stored != Adler32(*out)) return std::nullopt;
    return out;
}

bool LooksGzipped(std::span<const std::uint8_t> data) {
    return data.size() >= 2 && data[0] == 0x1F && data[1] == 0x8B;
}

std::optional<std::vector<std::uint8_t>> Gunzip(std::span<const std::uint8_t> data,
                                                std::size_t maxOutput) {
    const std::size_t start = SkipGzipHeader(data);
    if (start == 0) return std::nullopt;
    std::size_t used = 0;
    auto out = Inflate(data.subspan(start), maxOutput, &used);
    const std::size_t trailer = start + used;
    if (!out || trailer + GzipTrailer > data.size()) return std::nullopt;
    // The trailer holds the CRC-32 and then the length modulo 2^32, hence the cast. Bytes after it
    // are ignored.
    if (ReadLittle32(data, trailer) != Crc32(*out) ||
        ReadLittle32(data, trailer + 4) != static_cast<std::uint32_t>(out->size())) {
        return std::nullopt;
    }
    return out;
}

}  // namespace tabry::preview
