/*
 * Makes CRC32, MD5 and SHA-1 together and converts digests to and from hex. A Hasher feeds the
 * bytes of each Update to all three, so data may come in parts; Finish yields the digests and
 * readies the Hasher for the next run. DigestsOf does both for bytes already in memory.
 */
#include "collection/digests.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace tabry::collection {

namespace {

// zlib's crc32 takes at most a uInt at a time.
constexpr std::size_t CrcPiece = 1U << 30;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Owns the two libcrypto contexts; defined here, it keeps OpenSSL out of the header. Copying is
// barred because two owners would free the same contexts.
struct Hasher::Contexts {
    EVP_MD_CTX* md5 = EVP_MD_CTX_new();
    EVP_MD_CTX* sha1 = EVP_MD_CTX_new();
    Contexts() {
        if (md5 == nullptr || sha1 == nullptr) throw std::bad_alloc();
        Start();
    }
    ~Contexts() {
        EVP_MD_CTX_free(md5);
        EVP_MD_CTX_free(sha1);
    }
    Contexts(const Contexts&) = delete;
    Contexts& operator=(const Contexts&) = delete;
    void Start() {
        if (EVP_DigestInit_ex(md5, EVP_md5(), nullptr) != 1 ||
            EVP_DigestInit_ex(sha1, EVP_sha1(), nullptr) != 1)
            throw std::runtime_error("libcrypto cannot make MD5 and SHA-1");
    }
};

Hasher::Hasher() : contexts_(std::make_unique<Contexts>()) {}
Hasher::~Hasher() = default;

void Hasher::Update(std::span<const std::uint8_t> bytes) {
    EVP_DigestUpdate(contexts_->md5, bytes.data(), bytes.size());
    EVP_DigestUpdate(contexts_->sha1, bytes.data(), bytes.size());
    // 2.5 GiB go to zlib as pieces of 1, 1 and 0.5 GiB, the running value carried along. With no
    // bytes the loop never calls crc32, which for a null pointer would return the initial value
    // and lose crc_.
    for (std::size_t at = 0; at < bytes.size(); at += CrcPiece) {
        const std::size_t n = std::min(CrcPiece, bytes.size() - at);
        crc_ = static_cast<std::uint32_t>(::crc32(crc_, bytes.data() + at, static_cast<uInt>(n)));
    }
}

Digests Hasher::Finish() {
    Digests d;
    d.crc32 = crc_;
    EVP_DigestFinal_ex(contexts_->md5, d.md5.data(), nullptr);
    EVP_DigestFinal_ex(contexts_->sha1, d.sha1.data(), nullptr);
    // A finalised context takes no more data until it is initialised again; 0 is the CRC's
    // starting value.
    contexts_->Start();
    crc_ = 0;
    return d;
}

Digests DigestsOf(std::span<const std::uint8_t> bytes) {
    Hasher hasher;
    hasher.Update(bytes);
    return hasher.Finish();
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view Digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        out.push_back(Digits[b >> 4]);
        out.push_back(Digits[b & 15]);
    }
    return out;
}

std::string Crc32Hex(std::uint32_t crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", crc);
    return text;
}

// "1f" gives 1 * 16 + 15 = 31. A bad digit ends the loop with the bytes before it already written,
// so after false `out` is not to be used.
template <std::size_t Size>
bool FromHex(std::string_view text, std::array<std::uint8_t, Size>& out) {
    if (text.size() != 2 * Size) return false;
    for (std::size_t i = 0; i < Size; ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        out[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}
// The template's body is in this file, not the header, so other files can link just the sizes
// instantiated here.
template bool FromHex<16>(std::string_view, std::array<std::uint8_t, 16>&);
template bool FromHex<20>(std::string_view, std::array<std::uint8_t, 20>&);

bool Crc32FromHex(std::string_view text, std::uint32_t& out) {
    std::array<std::uint8_t, 4> bytes{};
    if (!FromHex(text, bytes)) return false;
    // The first byte is the highest, the digit order that Crc32Hex writes.
    out = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
          (std::uint32_t{bytes[2]} << 8) | bytes[3];
    return true;
}
template bool FromHex<4>(std::string_view, std::array<std::uint8_t, 4>&);

}  // namespace tabry::collection
