#include "flux/flux_sectors.h"

#include <array>
#include <bit>
#include <cstddef>

#include "flux/flux_crc.h"

namespace tabry {

namespace {

constexpr std::uint8_t IdMark = 0xFE;
constexpr std::uint8_t DataMark = 0xFB;
constexpr std::uint8_t DeletedDataMark = 0xF8;
constexpr std::uint8_t MfmSyncByte = 0xA1;
// A1 with the clock pulse between its fourth and fifth data bits missing.
constexpr std::uint16_t MfmSync = 0x4489;
constexpr int MfmSyncs = 3;
// FM marks: the mark byte's data bits under the clock C7.
constexpr std::uint8_t FmMarkClock = 0xC7;
constexpr int CellsPerByte = 16;
constexpr std::size_t IdBytes = 4;
constexpr std::size_t CrcBytes = 2;
// A data field's mark comes within this many bytes after its ID field ends (gap 2 is 22 bytes
// in MFM, 11 in FM, and the sync before the mark 12 or 6).
constexpr std::size_t DataWithinBytes = 64;

// 16 cells from `at` on.
std::uint16_t Cells16(const BitCells& c, std::size_t at) {
    const std::size_t byte = at / 8;
    const unsigned shift = at % 8;
    const std::uint32_t word = (std::uint32_t{c.bytes[byte]} << 16) |
                               (std::uint32_t{c.bytes[byte + 1]} << 8) | c.bytes[byte + 2];
    return static_cast<std::uint16_t>(word >> (8 - shift));
}

// The data bits of 16 cells: every second cell, the clock's between them.
std::uint8_t DataOf(std::uint16_t cells) {
    std::uint8_t byte = 0;
    for (int i = 0; i < 8; ++i)
        byte = static_cast<std::uint8_t>((byte << 1) | ((cells >> (14 - 2 * i)) & 1));
    return byte;
}

constexpr std::uint16_t Interleave(std::uint8_t clock, std::uint8_t data) {
    std::uint16_t cells = 0;
    for (int i = 7; i >= 0; --i) {
        cells = static_cast<std::uint16_t>((cells << 2) | (((clock >> i) & 1) << 1) |
                                           ((data >> i) & 1));
    }
    return cells;
}

// A place in the cells where a field's mark byte begins, and the byte.
struct Mark {
    std::size_t at = 0;
    std::uint8_t byte = 0;
};

bool Fits(const BitCells& c, std::size_t at, std::size_t bytes) {
    return at <= c.count && (c.count - at) / CellsPerByte >= bytes;
}

// The 16 cells that end at `end`, cells before the first taken as 0.
std::uint16_t CellsEndingAt(const BitCells& c, std::size_t end) {
    const std::size_t byte = end / 8;
    std::uint32_t word = c.bytes[byte];
    if (byte >= 1) word |= std::uint32_t{c.bytes[byte - 1]} << 8;
    if (byte >= 2) word |= std::uint32_t{c.bytes[byte - 2]} << 16;
    return static_cast<std::uint16_t>(word >> (7 - end % 8));
}

// Where in a byte each of `patterns` (16 cells) may end, by the byte before it: that byte lies
// whole inside the pattern, as its cells 7 - j to 14 - j when it ends at the byte's cell j.
using EndPlaces = std::array<std::uint8_t, 256>;
template <std::size_t N>
constexpr EndPlaces EndPlacesOf(const std::array<std::uint16_t, N>& patterns) {
    EndPlaces places{};
    for (const std::uint16_t p : patterns) {
        for (unsigned j = 0; j < 8; ++j) places[(p >> (1 + j)) & 0xFF] |= 1U << j;
    }
    return places;
}

// Each cell, in order, where a pattern of `places` may end, with the 16 cells ending there: a
// byte at a time, most bytes ruled out by the one before them.
template <typename OnEnd>
void ForEachPossibleEnd(const BitCells& c, const EndPlaces& places, OnEnd onEnd) {
    const std::size_t bytes = (c.count + 7) / 8;
    for (std::size_t byte = 0; byte < bytes; ++byte) {
        const std::uint8_t before = byte == 0 ? 0 : c.bytes[byte - 1];
        for (unsigned ends = places[before]; ends != 0; ends &= ends - 1) {
            const std::size_t end = 8 * byte + static_cast<unsigned>(std::countr_zero(ends));
            if (end >= c.count) return;
            onEnd(end, CellsEndingAt(c, end));
        }
    }
}

std::vector<Mark> MfmMarks(const BitCells& c) {
    static constexpr EndPlaces Places = EndPlacesOf(std::array{MfmSync});
    std::vector<Mark> marks;
    int run = 0;  // syncs in a row, each 16 cells after the last
    std::size_t last = 0;
    ForEachPossibleEnd(c, Places, [&](std::size_t i, std::uint16_t cells) {
        if (cells != MfmSync) return;
        run = (run > 0 && i == last + CellsPerByte) ? run + 1 : 1;
        last = i;
        if (run < MfmSyncs || !Fits(c, i + 1, 1)) return;
        marks.push_back({i + 1, DataOf(Cells16(c, i + 1))});
        run = 0;
    });
    return marks;
}

constexpr std::array<std::uint8_t, 3> FmMarkBytes = {IdMark, DataMark, DeletedDataMark};

constexpr std::array<std::uint16_t, 3> FmMarkCells() {
    std::array<std::uint16_t, 3> patterns{};
    for (std::size_t k = 0; k < patterns.size(); ++k)
        patterns[k] = Interleave(FmMarkClock, FmMarkBytes[k]);
    return patterns;
}

std::vector<Mark> FmMarks(const BitCells& c) {
    static constexpr std::array<std::uint16_t, 3> Patterns = FmMarkCells();
    static constexpr EndPlaces Places = EndPlacesOf(Patterns);
    std::vector<Mark> marks;
    ForEachPossibleEnd(c, Places, [&](std::size_t i, std::uint16_t cells) {
        for (std::size_t k = 0; k < Patterns.size(); ++k) {
            if (cells == Patterns[k] && i >= 15) marks.push_back({i - 15, FmMarkBytes[k]});
        }
    });
    return marks;
}

// The bytes of a field from its mark on, with the CRC checked: the mark and `bytes` more,
// then the CRC, which covers the MFM sync too.
bool ReadField(const BitCells& c, const Mark& mark, FluxEncoding encoding, std::size_t bytes,
               std::vector<std::uint8_t>& out) {
    if (!Fits(c, mark.at, 1 + bytes + CrcBytes)) return false;
    out.resize(bytes + CrcBytes);
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = DataOf(Cells16(c, mark.at + (k + 1) * CellsPerByte));
    std::uint16_t crc = FloppyCrcPreset;
    if (encoding == FluxEncoding::Mfm) {
        constexpr std::array<std::uint8_t, MfmSyncs> Sync = {MfmSyncByte, MfmSyncByte, MfmSyncByte};
        crc = FloppyCrc(Sync, crc);
    }
    crc = FloppyCrc(std::span<const std::uint8_t>(&mark.byte, 1), crc);
    if (FloppyCrc(out, crc) != 0) return false;
    out.resize(bytes);
    return true;
}

}  // namespace

std::vector<FoundSector> FindSectors(const BitCells& cells, FluxEncoding encoding) {
    const std::vector<Mark> marks =
        encoding == FluxEncoding::Mfm ? MfmMarks(cells) : FmMarks(cells);
    std::vector<FoundSector> found;
    std::vector<std::uint8_t> field;
    // The bytes the fields may cost, twice what the track holds: a sound track reads each of its
    // bytes once, a hostile one of fields packed over each other stops here.
    std::size_t budget = 2 * (cells.count / CellsPerByte);
    for (std::size_t m = 0; m < marks.size(); ++m) {
        if (budget < IdBytes + CrcBytes) break;
        budget -= IdBytes + CrcBytes;
        if (marks[m].byte != IdMark || !ReadField(cells, marks[m], encoding, IdBytes, field))
            continue;
        FoundSector sector;
        sector.id = {field[0], field[1], field[2], field[3]};
        const std::size_t idEnd = marks[m].at + (1 + IdBytes + CrcBytes) * CellsPerByte;
        const std::size_t dataBytes = sector.id.Bytes() + CrcBytes;
        if (m + 1 < marks.size() && marks[m + 1].byte != IdMark && marks[m + 1].at >= idEnd &&
            marks[m + 1].at - idEnd <= DataWithinBytes * CellsPerByte && dataBytes <= budget) {
            budget -= dataBytes;
            if (ReadField(cells, marks[m + 1], encoding, sector.id.Bytes(), field))
                sector.data = field;
        }
        found.push_back(std::move(sector));
    }
    return found;
}

}  // namespace tabry
