#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "preview/font.h"
#include "preview/psf_font.h"

namespace tabry::preview {
namespace {

bool FullRow(const Font& f, std::uint8_t ch, int row) {
    for (int c = 0; c < f.Width(); ++c) {
        if (!f.Dot(ch, c, row)) return false;
    }
    return true;
}

bool FullColumn(const Font& f, std::uint8_t ch, int col) {
    for (int r = 0; r < f.Height(); ++r) {
        if (!f.Dot(ch, col, r)) return false;
    }
    return true;
}

bool AnyFullRow(const Font& f, std::uint8_t ch) {
    for (int r = 0; r < f.Height(); ++r) {
        if (FullRow(f, ch, r)) return true;
    }
    return false;
}

bool AnyFullColumn(const Font& f, std::uint8_t ch) {
    for (int c = 0; c < f.Width(); ++c) {
        if (FullColumn(f, ch, c)) return true;
    }
    return false;
}

TEST(BuiltInFont, LinesAndBlocksReachTheCellEdgesSoTheyJoin) {
    const Font& f = BuiltInFont();
    for (const std::uint8_t ch : {0xC4, 0xCD, 0xC5, 0xCE, 0xDB})
        EXPECT_TRUE(AnyFullRow(f, ch)) << int(ch);
    for (const std::uint8_t ch : {0xB3, 0xBA, 0xC5, 0xCE, 0xDB})
        EXPECT_TRUE(AnyFullColumn(f, ch)) << int(ch);
    EXPECT_EQ(f.GlyphOf(0xC4), f.GlyphOf(0xC4));
    EXPECT_FALSE(FullRow(f, 0xDC, 0));  // lower half block
    EXPECT_TRUE(FullRow(f, 0xDC, f.Height() - 1));
    EXPECT_TRUE(FullRow(f, 0xDF, 0));  // upper half block
    // Corners join their two neighbours: the top-left corner reaches the right and bottom edges.
    EXPECT_TRUE(f.Dot(0xDA, f.Width() - 1, 3) && f.Dot(0xDA, 3, f.Height() - 1));
    EXPECT_FALSE(f.Dot(0xDA, 0, 3) || f.Dot(0xDA, 3, 0));
}

TEST(BuiltInFont, EveryPrintableByteLeavesAMarkAndOnlySpacesAreBlank) {
    const Font& f = BuiltInFont();
    for (int b = 0; b < 256; ++b) {
        const bool blank = b == 0 || b == ' ' || b == 0xFF;
        EXPECT_EQ(f.Blank(static_cast<std::uint8_t>(b)), blank) << b;
    }
    // Accented letters are their base letter with an accent, not a placeholder.
    EXPECT_NE(f.GlyphOf(0x82), f.GlyphOf(0x81));  // e acute, u diaeresis
    EXPECT_EQ(f.GlyphOf(0x82).rows[4], f.GlyphOf('e').rows[4]);
    EXPECT_NE(f.GlyphOf(0x82).rows[0], f.GlyphOf('e').rows[0]);
}

// A PSF file built here: version 1 (16-bit table) or 2 (UTF-8 table). Glyph i is filled with
// the row pattern i + 1, and the table maps each glyph to the given characters.
std::vector<std::uint8_t> MakePsf(int version, int height,
                                  const std::vector<std::vector<char32_t>>& table) {
    std::vector<std::uint8_t> f;
    const int glyphs = version == 1 ? 256 : static_cast<int>(table.size());
    if (version == 1) {
        f = {0x36, 0x04, 0x02, static_cast<std::uint8_t>(height)};
    } else {
        auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        f = {0x72, 0xB5, 0x4A, 0x86};
        for (const std::uint32_t v :
             {0u, 32u, 1u, static_cast<std::uint32_t>(glyphs), static_cast<std::uint32_t>(height),
              static_cast<std::uint32_t>(height), 8u}) {
            put32(v);
        }
    }
    for (int g = 0; g < glyphs; ++g)
        f.insert(f.end(), static_cast<std::size_t>(height), static_cast<std::uint8_t>(g + 1));
    for (int g = 0; g < glyphs; ++g) {
        for (const char32_t ch : g < static_cast<int>(table.size())
                                     ? table[static_cast<std::size_t>(g)]
                                     : std::vector<char32_t>{}) {
            if (version == 1) {
                f.push_back(static_cast<std::uint8_t>(ch));
                f.push_back(static_cast<std::uint8_t>(ch >> 8));
            } else if (ch < 0x80) {
                f.push_back(static_cast<std::uint8_t>(ch));
            } else {  // the characters used here all take three bytes or fewer
                if (ch < 0x800) {
                    f.push_back(static_cast<std::uint8_t>(0xC0 | (ch >> 6)));
                } else {
                    f.push_back(static_cast<std::uint8_t>(0xE0 | (ch >> 12)));
                    f.push_back(static_cast<std::uint8_t>(0x80 | ((ch >> 6) & 0x3F)));
                }
                f.push_back(static_cast<std::uint8_t>(0x80 | (ch & 0x3F)));
            }
        }
        if (version == 1) {
            f.push_back(0xFF);
            f.push_back(0xFF);
        } else {
            f.push_back(0xFF);
        }
    }
    return f;
}

// A gzip file made by zlib, as gzip itself would make it.
std::vector<std::uint8_t> Gzip(const std::vector<std::uint8_t>& data) {
    constexpr int GzipWrapper = 16 + MAX_WBITS;
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, GzipWrapper, 8, Z_DEFAULT_STRATEGY),
              Z_OK);
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST(PsfFont, GlyphsAreFoundThroughTheUnicodeTable) {
    // Glyph 0 is the horizontal line, glyph 1 both the letter A and (a second name) the Greek
    // capital alpha, glyph 2 the e acute.
    const std::vector<std::vector<char32_t>> table = {{U'─'}, {U'A', U'Α'}, {U'é'}};
    for (const int version : {1, 2}) {
        for (const bool gzipped : {false, true}) {
            const auto file = MakePsf(version, 8, table);
            const auto font = ParsePsfFont(gzipped ? Gzip(file) : file);
            ASSERT_TRUE(font.has_value()) << version << gzipped;
            EXPECT_EQ(font->GlyphOf(0xC4).rows[0], 0x0100)
                << version;  // pattern 1 in the high byte
            EXPECT_EQ(font->GlyphOf('A').rows[7], 0x0200) << version;
            EXPECT_EQ(font->GlyphOf(0x82).rows[3], 0x0300) << version;
            // Characters the font lacks keep the built-in glyphs.
            EXPECT_EQ(font->GlyphOf('B'), BuiltInFont().GlyphOf('B')) << version;
        }
    }
}

TEST(PsfFont, BuiltInGlyphsAreStretchedToATallerFont) {
    const auto font = ParsePsfFont(MakePsf(2, 16, {{U'A'}}));
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->Height(), 16);
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(font->GlyphOf('B').rows[static_cast<std::size_t>(r)],
                  BuiltInFont().GlyphOf('B').rows[static_cast<std::size_t>(r / 2)]);
    }
}

TEST(PsfFont, AFontWithoutATableIsInCodePageOrder) {
    std::vector<std::uint8_t> f = {0x36, 0x04, 0x00, 8};
    for (int g = 0; g < 256; ++g) f.insert(f.end(), 8, static_cast<std::uint8_t>(g));
    const auto font = ParsePsfFont(f);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->GlyphOf(0xC4).rows[0], 0xC400);
}

TEST(PsfFont, DamagedFilesAreRefused) {
    const auto good = MakePsf(2, 8, {{U'A'}});
    std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {0x36, 0x04},                                              // cut in the header
        std::vector<std::uint8_t>(good.begin(), good.end() - 12),  // cut in the glyphs
        {0x1F, 0x8B, 8, 0},                                        // gzip with nothing in it
    };
    auto gzipped = Gzip(good);
    gzipped[gzipped.size() - 1] ^= 1;  // the length in the trailer no longer agrees
    bad.push_back(gzipped);
    gzipped = Gzip(good);
    bad.emplace_back(gzipped.begin(), gzipped.end() - 9);  // cut off
    auto wide = good;
    wide[28] = 17;  // wider than a glyph row holds
    bad.push_back(wide);
    auto none = good;
    none[16] = 0;  // no glyphs
    bad.push_back(none);
    for (const auto& b : bad) EXPECT_FALSE(ParsePsfFont(b).has_value()) << b.size();
}

TEST(PsfFont, LoadingAMissingFileSaysWhy) {
    std::string error;
    EXPECT_FALSE(LoadFontFile("/nonexistent/font.psf.gz", error).has_value());
    EXPECT_EQ(error, "No such file or directory");
}

TEST(PsfFont, TheInstalledConsoleFontHoldsTheLineCharacters) {
    const std::string path = ConsoleFontCandidates().front();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed";
    std::string error;
    const auto font = LoadFontFile(path, error);
    ASSERT_TRUE(font.has_value()) << error;
    EXPECT_TRUE(AnyFullRow(*font, 0xC4));
    EXPECT_TRUE(AnyFullColumn(*font, 0xB3));
    EXPECT_NE(font->GlyphOf('A'), BuiltInFont().GlyphOf('A'));
}

}  // namespace
}  // namespace tabry::preview
