#include "flux/flux_sectors.h"

#include <array>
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

std::uint16_t Interleave(std::uint8_t clock, std::uint8_t data) {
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

std::vector<Mark> MfmMarks(const BitCells& c) {
    std::vector<Mark> marks;
    std::uint32_t reg = 0;
    int run = 0;  // syncs in a row, each 16 cells after the last
    std::size_t last = 0;
    for (std::size_t i = 0; i < c.count; ++i) {
        reg = (reg << 1) | ((c.bytes[i / 8] >> (7 - i % 8)) & 1);
        if ((reg & 0xFFFF) != MfmSync) continue;
        run = (run > 0 && i == last + CellsPerByte) ? run + 1 : 1;
        last = i;
        if (run < MfmSyncs || !Fits(c, i + 1, 1)) continue;
        marks.push_back({i + 1, DataOf(Cells16(c, i + 1))});
        run = 0;
    }
    return marks;
}

std::vector<Mark> FmMarks(const BitCells& c) {
    constexpr std::array<std::uint8_t, 3> FmMarkBytes = {IdMark, DataMark, DeletedDataMark};
    std::array<std::uint16_t, 3> patterns{};
    for (std::size_t k = 0; k < patterns.size(); ++k)
        patterns[k] = Interleave(FmMarkClock, FmMarkBytes[k]);
    std::vector<Mark> marks;
    std::uint32_t reg = 0;
    for (std::size_t i = 0; i < c.count; ++i) {
        reg = (reg << 1) | ((c.bytes[i / 8] >> (7 - i % 8)) & 1);
        for (std::size_t k = 0; k < patterns.size(); ++k) {
            if ((reg & 0xFFFF) == patterns[k] && i >= 15) marks.push_back({i - 15, FmMarkBytes[k]});
        }
    }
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
