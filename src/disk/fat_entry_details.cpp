/*
 * Walks a directory's 32-byte entries once, front to back, making an EntryDetails of each short
 * entry it keeps. Long-name pieces lie ahead of their short entry, so a LongName carries them
 * along: Piece gathers, Take hands the text to the next short entry, and Drop clears it at a
 * deleted one. The order of entries therefore matters, and a directory must be parsed from its
 * start. DosStampText works apart from this, on the packed date and time alone.
 */
#include "disk/fat_entry_details.h"

#include <algorithm>
#include <array>

#include "codepage/cp437.h"
#include "platform/volume.h"

namespace tabry {

namespace {

constexpr std::size_t EntryBytes = 32;
constexpr std::size_t AttributeAt = 11;
constexpr std::size_t LongChecksumAt = 13;
constexpr std::size_t TimeAt = 22;
constexpr std::size_t DateAt = 24;
constexpr std::size_t FirstClusterAt = 26;
constexpr std::size_t SizeAt = 28;
constexpr std::uint8_t EndOfDirectory = 0x00;
constexpr std::uint8_t DeletedEntry = 0xE5;
constexpr std::uint8_t LongNameAttribute = 0x0F;
constexpr std::uint8_t LastPiece = 0x40;
constexpr std::uint8_t PieceNumber = 0x1F;
constexpr std::size_t CharsPerPiece = 13;
// Where a long-name entry keeps its 13 UTF-16 characters.
constexpr std::array<std::size_t, CharsPerPiece> LongCharAt = {1,  3,  5,  7,  9,  14, 16,
                                                               18, 20, 22, 24, 28, 30};

std::uint32_t Word(const std::uint8_t* b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

// Rotates the sum right by one bit within 8 bits, then adds the next byte modulo 256: after 0x41,
// the byte 0x42 gives 0xA0 + 0x42 = 0xE2. It needs the name bytes as stored, before any clean-up.
std::uint8_t NameChecksum(const std::uint8_t* raw) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < 11; ++i)
        sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + raw[i]);
    return sum;
}

// The UTF-8 text of UTF-16 code units; empty when they hold an unpaired surrogate.
std::string Utf8OfUtf16(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] >= 0xE000) return {};
            // Joins the two halves and steps over the second: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c < 0xE000) {
            return {};
        }
        out += cp437::EncodeUtf8(c);
    }
    return out;
}

// Long-name pieces gathered since the last short entry. Pieces come last one first, numbered
// down to 1; anything out of that order drops what was gathered.
class LongName {
  public:
    void Piece(const std::uint8_t* raw) {
        const std::uint8_t order = raw[0];
        const int number = order & PieceNumber;
        // The flagged piece comes first and sets the count and checksum that the rest must match.
        // A 20-character name arrives as order 0x42, then 0x01, filling units 13 to 25 and then 0
        // to 12.
        if (order & LastPiece) {
            Start(number, raw[LongChecksumAt]);
        } else if (number == 0 || number != expected_ || raw[LongChecksumAt] != checksum_) {
            Drop();
            return;
        }
        // Start leaves this at zero for a flagged piece numbered 0, whose index below would
        // otherwise wrap.
        if (expected_ == 0) return;
        const std::size_t at = static_cast<std::size_t>(number - 1) * CharsPerPiece;
        for (std::size_t i = 0; i < CharsPerPiece; ++i)
            units_[at + i] = static_cast<char16_t>(Word(raw, LongCharAt[i]));
        --expected_;
    }

    // The long name of the short entry `raw`, and a fresh start.
    std::string Take(const std::uint8_t* raw) {
        std::string name;
        // An empty gatherer also expects nothing more, so the piece count tells it from a complete
        // name.
        if (pieces_ > 0 && expected_ == 0 && checksum_ == NameChecksum(raw)) {
            std::u16string units(units_.begin(), units_.begin() + pieces_ * CharsPerPiece);
            // A name that fills its pieces exactly has no NUL and is kept whole; otherwise the NUL
            // and the filler after it are cut.
            const std::size_t end = units.find(u'\0');
            if (end != std::u16string::npos) units.resize(end);
            name = Utf8OfUtf16(units);
        }
        // Cleared even when the checksum failed, so pieces can serve no entry but the next one.
        Drop();
        return name;
    }

    void Drop() {
        pieces_ = 0;
        expected_ = 0;
    }

  private:
    void Start(int number, std::uint8_t checksum) {
        Drop();
        if (number == 0) return;
        pieces_ = number;
        expected_ = number;
        checksum_ = checksum;
    }

    // Piece numbers are masked to at most 31, so the highest unit written is 402 of 416. Old units
    // may remain after Drop, but a complete name has overwritten all it uses.
    std::array<char16_t, (PieceNumber + 1) * CharsPerPiece> units_{};
    int pieces_ = 0;
    int expected_ = 0;
    std::uint8_t checksum_ = 0;
};

}  // namespace

std::vector<EntryDetails> ParseEntryDetails(std::span<const std::uint8_t> directory) {
    std::vector<EntryDetails> out;
    out.reserve(std::min(directory.size() / EntryBytes, MaxDirectoryEntries));
    LongName longName;
    for (std::size_t at = 0; at + EntryBytes <= directory.size(); at += EntryBytes) {
        const std::uint8_t* raw = directory.data() + at;
        // Only entries kept count towards the limit, not deleted ones or long-name pieces.
        if (raw[0] == EndOfDirectory || out.size() >= MaxDirectoryEntries) break;
        const std::uint8_t attribute = raw[AttributeAt];
        // Tested before the attribute, because deleted long-name pieces start with E5 too: as an
        // order byte that would read as a flagged piece numbered 5.
        if (raw[0] == DeletedEntry) {
            longName.Drop();
            continue;
        }
        if ((attribute & 0x3F) == LongNameAttribute) {
            longName.Piece(raw);
            continue;
        }
        EntryDetails& d = out.emplace_back();
        std::copy_n(raw, d.rawName.size(), d.rawName.begin());
        d.attribute = attribute;
        d.time = static_cast<std::uint16_t>(Word(raw, TimeAt));
        d.date = static_cast<std::uint16_t>(Word(raw, DateAt));
        d.firstCluster = Word(raw, FirstClusterAt);
        d.size = Word(raw, SizeAt) | (Word(raw, SizeAt + 2) << 16);
        d.longName = longName.Take(raw);
    }
    return out;
}

StampText DosStampText(std::uint16_t date, std::uint16_t time) {
    StampText out;
    // Only the date decides; a time of zero is midnight and is written out.
    if (date == 0) return out;
    // Two digits at a time, from a table of 00 to 99 (every field but the year is below 100).
    static constexpr auto Pairs = [] {
        std::array<char, 200> pairs{};
        for (int n = 0; n < 100; ++n) {
            pairs[2 * n] = static_cast<char>('0' + n / 10);
            pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
        }
        return pairs;
    }();
    char* at = out.text.data();
    // Values must stay below 100 to lie in the table; the largest possible is 62, from the
    // seconds. Seven pairs and five separators fill the 19 characters exactly.
    const auto pair = [&at](unsigned value, char after) {
        at[0] = Pairs[2 * value];
        at[1] = Pairs[2 * value + 1];
        at += 2;
        if (after != 0) *at++ = after;
    };
    const unsigned year = 1980u + (date >> 9);
    pair(year / 100, 0);
    pair(year % 100, '-');
    pair((date >> 5) & 15u, '-');
    pair(date & 31u, 'T');
    pair(time >> 11, ':');
    pair((time >> 5) & 63u, ':');
    pair((time & 31u) * 2, 0);
    out.size = static_cast<std::size_t>(at - out.text.data());
    return out;
}

}  // namespace tabry
