/*
 * Reads a PSF console font, plain or gzipped, and turns it into a Font with a glyph for each of
 * the 256 CP437 bytes. LoadFontFile reads the file and ParsePsfFont does the rest: unpack if
 * needed, read the header, check it, then look up and copy the glyphs. ReadHeader brings both PSF
 * formats to one PsfLayout, and Plausible has to accept that layout before ReadGlyph indexes into
 * the data, as ReadGlyph does not check bounds itself. Characters that the font lacks come from
 * the built-in font.
 */
#include "preview/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "codepage/cp437.h"

namespace tabry::preview {

namespace {

// Limits both the file as read and what a gzip file unpacks to: 8 MiB.
constexpr std::size_t MaxFontFile = std::size_t{8} << 20;

constexpr std::array<std::uint8_t, 2> Psf1Magic = {0x36, 0x04};
constexpr std::uint8_t Psf1Mode512 = 0x01;
constexpr std::uint8_t Psf1ModeHasTable = 0x02;
constexpr std::uint8_t Psf1ModeHasSequences = 0x04;
constexpr std::size_t Psf1HeaderSize = 4;
constexpr std::uint16_t Psf1Separator = 0xFFFF;
constexpr std::uint16_t Psf1SequenceStart = 0xFFFE;

constexpr std::array<std::uint8_t, 4> Psf2Magic = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t Psf2HasTable = 0x01;
constexpr std::size_t Psf2HeaderSize = 32;
constexpr std::uint8_t Psf2Separator = 0xFF;
constexpr std::uint8_t Psf2SequenceStart = 0xFE;
constexpr std::uint32_t MaxGlyphCount = 65536;

constexpr std::array<std::uint8_t, 2> GzipMagic = {0x1F, 0x8B};
constexpr int GzipWindowBits = 16 + MAX_WBITS;  // zlib's way of asking for a gzip wrapper
constexpr std::size_t InflateChunk = 65536;

// The first member of a gzip file, or nothing when it is damaged or unpacks to more than
// `maxOutput` bytes.
std::optional<std::vector<std::uint8_t>> Gunzip(std::span<const std::uint8_t> data,
                                                std::size_t maxOutput) {
    z_stream z{};
    if (inflateInit2(&z, GzipWindowBits) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(data.size(), UINT32_MAX));
    std::vector<std::uint8_t> out;
    int status = Z_OK;
    // Each round adds at most one chunk, so the output overshoots the limit by 65536 bytes at most
    // before the loop ends. Input that breaks off makes inflate return Z_BUF_ERROR, which ends it
    // as well.
    while (status == Z_OK && out.size() <= maxOutput) {
        const std::size_t at = out.size();
        out.resize(at + InflateChunk);
        z.next_out = out.data() + at;
        z.avail_out = static_cast<uInt>(InflateChunk);
        status = inflate(&z, Z_NO_FLUSH);
        // Cuts off the unused part of the chunk: with 60000 bytes left in avail_out, out grows by
        // 5536.
        out.resize(at + InflateChunk - z.avail_out);
    }
    inflateEnd(&z);
    // Z_STREAM_END is reported once the gzip checksum has matched, so anything else means damaged,
    // incomplete or oversized data.
    if (status != Z_STREAM_END || out.size() > maxOutput) return std::nullopt;
    return out;
}

// What the header says, in either format.
struct PsfLayout {
    std::size_t glyphsAt = 0;
    std::uint32_t glyphCount = 0;
    std::uint32_t bytesPerGlyph = 0;
    int width = 0;
    int height = 0;
    bool hasTable = false;
    bool utf8Table = false;
};

// The caller makes sure that four bytes are there. The top byte is widened to unsigned first,
// since shifting it as an int could overflow. The bytes 0x20, 0x01, 0, 0 give 0x120.
std::uint32_t Little32(std::span<const std::uint8_t> d, std::size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) |
           (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

std::optional<PsfLayout> ReadHeader(std::span<const std::uint8_t> d) {
    PsfLayout layout;
    if (d.size() >= Psf1HeaderSize && d[0] == Psf1Magic[0] && d[1] == Psf1Magic[1]) {
        const std::uint8_t mode = d[2];
        layout.glyphsAt = Psf1HeaderSize;
        layout.glyphCount = (mode & Psf1Mode512) ? 512 : 256;
        // A row is 8 pixels and so one byte wide, which makes the bytes per glyph equal to the
        // height.
        layout.bytesPerGlyph = d[3];
        layout.width = 8;
        layout.height = d[3];
        layout.hasTable = (mode & (Psf1ModeHasTable | Psf1ModeHasSequences)) != 0;
        return layout;
    }
    if (d.size() >= Psf2HeaderSize && std::equal(Psf2Magic.begin(), Psf2Magic.end(), d.begin())) {
        layout.glyphsAt = Little32(d, 8);
        layout.hasTable = (Little32(d, 12) & Psf2HasTable) != 0;
        layout.glyphCount = Little32(d, 16);
        layout.bytesPerGlyph = Little32(d, 20);
        layout.height = static_cast<int>(std::min<std::uint32_t>(Little32(d, 24), 1u << 16));
        layout.width = static_cast<int>(std::min<std::uint32_t>(Little32(d, 28), 1u << 16));
        layout.utf8Table = true;
        return layout;
    }
    return std::nullopt;
}

bool Plausible(const PsfLayout& l, std::size_t size) {
    if (l.width < 1 || l.width > MaxGlyphWidth || l.height < 1 || l.height > MaxGlyphHeight)
        return false;
    if (l.glyphCount == 0 || l.glyphCount > MaxGlyphCount) return false;
    const std::size_t rowBytes = (static_cast<std::size_t>(l.width) + 7) / 8;
    // Padding after a glyph is allowed. As both factors are at least 1 here, bytesPerGlyph cannot
    // be 0 in the division below.
    if (l.bytesPerGlyph < rowBytes * static_cast<std::size_t>(l.height)) return false;
    // Dividing the space left keeps the check free of overflow: 256 glyphs of 8 bytes after a
    // 4-byte header need 2052 bytes, and (2052 - 4) / 8 is just 256.
    return l.glyphsAt <= size && (size - l.glyphsAt) / l.bytesPerGlyph >= l.glyphCount;
}

// One UTF-8 character from the table, or nothing when the bytes are not one.
std::optional<char32_t> NextUtf8(std::span<const std::uint8_t> t, std::size_t& at) {
    // at must lie inside t. It moves on by at least one byte even when decoding fails, so
    // ReadTable cannot get stuck on bad bytes.
    const std::uint8_t lead = t[at++];
    int extra = 0;
    char32_t ch = 0;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        ch = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        ch = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        ch = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < extra; ++i) {
        // at stays on the offending byte, so a separator found there still ends the glyph's entry.
        if (at >= t.size() || (t[at] & 0xC0) != 0x80) return std::nullopt;
        // For 0xC3 0xA9 the lead byte leaves 3, and (3 << 6) | 0x29 gives 0xE9.
        ch = (ch << 6) | (t[at++] & 0x3F);
    }
    return ch;
}

// Unicode character -> glyph index, from the table after the glyphs. The first glyph that
// names a character keeps it; sequences of combining characters are passed over.
std::map<char32_t, std::uint32_t> ReadTable(const PsfLayout& l, std::span<const std::uint8_t> t) {
    std::map<char32_t, std::uint32_t> table;
    std::uint32_t glyph = 0;
    bool inSequence = false;
    std::size_t at = 0;
    // Stopping at glyphCount keeps the indexes in the table valid for ReadGlyph, even when the
    // file holds surplus separators.
    while (glyph < l.glyphCount && at < t.size()) {
        char32_t ch = 0;
        if (l.utf8Table) {
            if (t[at] == Psf2Separator || t[at] == Psf2SequenceStart) {
                inSequence = t[at] == Psf2SequenceStart;
                glyph += t[at++] == Psf2Separator ? 1 : 0;
                continue;
            }
            const auto decoded = NextUtf8(t, at);
            if (!decoded) continue;
            ch = *decoded;
        } else {
            if (at + 2 > t.size()) break;
            ch = t[at] | (t[at + 1] << 8);
            at += 2;
            if (ch == Psf1Separator || ch == Psf1SequenceStart) {
                inSequence = ch == Psf1SequenceStart;
                glyph += ch == Psf1Separator ? 1 : 0;
                continue;
            }
        }
        if (!inSequence) table.emplace(ch, glyph);
    }
    return table;
}

Glyph ReadGlyph(const PsfLayout& l, std::span<const std::uint8_t> d, std::uint32_t index) {
    Glyph glyph;
    const std::size_t rowBytes = (static_cast<std::size_t>(l.width) + 7) / 8;
    const std::size_t at = l.glyphsAt + static_cast<std::size_t>(index) * l.bytesPerGlyph;
    for (int r = 0; r < l.height; ++r) {
        std::uint16_t bits = 0;
        for (std::size_t b = 0; b < rowBytes; ++b) {
            // The first byte goes to the high half and the second to the low half, so pixels are
            // left-aligned in 16 bits. This works for rows of one or two bytes.
            bits |= static_cast<std::uint16_t>(d[at + r * rowBytes + b] << (8 * (1 - b)));
        }
        // Clears padding bits to the right of the glyph: for width 8 the mask is 0xFF00.
        glyph.rows[static_cast<std::size_t>(r)] =
            bits & static_cast<std::uint16_t>(0xFFFF0000u >> l.width);
    }
    return glyph;
}

}  // namespace

std::optional<Font> ParsePsfFont(std::span<const std::uint8_t> bytes) {
    std::optional<std::vector<std::uint8_t>> inflated;
    if (bytes.size() >= GzipMagic.size() &&
        std::equal(GzipMagic.begin(), GzipMagic.end(), bytes.begin())) {
        inflated = Gunzip(bytes, MaxFontFile);
        if (!inflated) return std::nullopt;
        // inflated is declared outside this block because bytes refers to it from here on.
        bytes = *inflated;
    }
    const auto layout = ReadHeader(bytes);
    if (!layout || !Plausible(*layout, bytes.size())) return std::nullopt;

    Font font(layout->width, layout->height);
    const std::size_t tableAt =
        layout->glyphsAt + static_cast<std::size_t>(layout->glyphCount) * layout->bytesPerGlyph;
    const auto table = layout->hasTable ? ReadTable(*layout, bytes.subspan(tableAt))
                                        : std::map<char32_t, std::uint32_t>{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        std::optional<std::uint32_t> index;
        if (!layout->hasTable) {
            if (static_cast<std::uint32_t>(b) < layout->glyphCount)
                index = static_cast<std::uint32_t>(b);  // CP437 order
        } else if (const auto it = table.find(cp437::ToUnicode(byte)); it != table.end()) {
            index = it->second;
        }
        if (index) {
            font.SetGlyph(byte, ReadGlyph(*layout, bytes, *index));
        } else {
            font.CopyGlyph(byte, BuiltInFont());
        }
    }
    return font;
}

std::optional<Font> LoadFontFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    // The last read usually comes up short and fails, yet gcount still tells of its bytes: 70000
    // bytes arrive as 65536 and then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > MaxFontFile) break;
    }
    auto font = ParsePsfFont(bytes);
    if (!font) error = "not a PSF console font";
    return font;
}

// In order of preference, as ChooseFont takes the first one that loads.
std::vector<std::string> ConsoleFontCandidates() {
    // 8 x 8 fonts suit a 9-pin head; Uni2 holds nearly all of CP437.
    return {"/usr/share/consolefonts/Uni2-VGA8.psf.gz", "/usr/share/consolefonts/Uni1-VGA8.psf.gz",
            "/usr/share/consolefonts/Lat15-VGA8.psf.gz"};
}

}  // namespace tabry::preview
