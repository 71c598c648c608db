#include <gtest/gtest.h>

#include <random>
#include <string>

#include "preview/checksums.h"
#include "preview/deflate.h"
#include "preview/inflate.h"
#include "preview/label_stream.h"

namespace tabry::preview {
namespace {

std::vector<std::uint8_t> Of(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(Checksums, MatchTheStandardCheckValues) {
    EXPECT_EQ(Crc32(Of("123456789")), 0xCBF43926u);
    EXPECT_EQ(Adler32(Of("Wikipedia")), 0x11E60398u);
    // Going on from an earlier result gives the same as one pass.
    const auto whole = Of("The quick brown fox jumps over the lazy dog");
    const std::span<const std::uint8_t> all(whole);
    EXPECT_EQ(Crc32(all.subspan(10), Crc32(all.first(10))), Crc32(all));
    std::vector<std::uint8_t> big(100000, 0xFF);  // past the point where Adler sums must be reduced
    EXPECT_EQ(Adler32(big),
              Adler32(std::span(big).subspan(5000), Adler32(std::span(big).first(5000))));
}

TEST(Deflate, RoundTripsThroughInflate) {
    std::mt19937 random(7);
    std::vector<std::vector<std::uint8_t>> inputs = {{}, Of("a"), Of("aaaa"), Of("abcabcabc")};
    inputs.emplace_back(70000, 0);  // longer than one stored block, all one run
    std::vector<std::uint8_t> noise(5000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    inputs.push_back(noise);
    std::vector<std::uint8_t> runs;
    for (int i = 0; i < 3000; ++i)
        runs.insert(runs.end(), static_cast<std::size_t>(i % 300), static_cast<std::uint8_t>(i));
    inputs.push_back(runs);
    for (const auto& input : inputs) {
        const auto back = ZlibDecompress(ZlibCompress(input));
        ASSERT_TRUE(back.has_value()) << input.size();
        EXPECT_EQ(*back, input);
    }
    // Runs are what the pictures are made of: they must shrink a lot.
    EXPECT_LT(ZlibCompress(std::vector<std::uint8_t>(70000, 0)).size(), 2000u);
}

// Made by the reference zlib (level 9, which uses dynamic Huffman blocks) and gzip, so the
// decoder is checked against data it did not write.
const std::vector<std::uint8_t> ZlibDynamic = {
#include "zlib_fixture.inc"
};
const std::vector<std::uint8_t> GzipWithName = {
#include "gzip_fixture.inc"
};

std::string ExpectedFixtureText() {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Tabry prints floppy-disk labels, line " + std::to_string(i) + ".\n";
    return text;
}

TEST(Inflate, ReadsDataFromTheReferenceCompressor) {
    const auto text = Of(ExpectedFixtureText());
    const auto zlib = ZlibDecompress(ZlibDynamic);
    ASSERT_TRUE(zlib.has_value());
    EXPECT_EQ(*zlib, text);
    const auto gzip = Gunzip(GzipWithName);
    ASSERT_TRUE(gzip.has_value());
    EXPECT_EQ(*gzip, text);
}

TEST(Inflate, RefusesDamagedData) {
    auto damaged = ZlibDynamic;
    damaged[damaged.size() / 2] ^= 0x10;  // the Adler-32 or the codes no longer agree
    EXPECT_FALSE(ZlibDecompress(damaged).has_value());
    EXPECT_FALSE(ZlibDecompress(std::span(ZlibDynamic).first(ZlibDynamic.size() - 5)).has_value());
    auto gzip = GzipWithName;
    gzip[gzip.size() - 1] ^= 1;  // the length in the trailer
    EXPECT_FALSE(Gunzip(gzip).has_value());
    // A fixed-code block whose first symbol copies from distance 1 of an empty output.
    EXPECT_FALSE(Inflate(std::vector<std::uint8_t>{0x03, 0x02, 0x00}).has_value());
    // The output limit counts as damage, so a small file cannot unpack into a huge one.
    EXPECT_FALSE(
        ZlibDecompress(ZlibCompress(std::vector<std::uint8_t>(10000, 1)), 9999).has_value());
    EXPECT_FALSE(Gunzip(Of("not gzip at all")).has_value());
}

}  // namespace
}  // namespace tabry::preview
