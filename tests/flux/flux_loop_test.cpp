// The loop and the mark finder at their edges: the loops run side by side give each stretch the
// cells the loop written plainly gives it, whatever the stretch holds; and a field is found
// wherever it lies in the cells, from the first cell to the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "flux/flux_crc.h"
#include "flux/flux_pll.h"
#include "flux/flux_sectors.h"

namespace tabry {
namespace {

// The loop as plainly written, one reversal after another, each a 1 after its cells of none.
BitCells PlainLoop(const FluxStretch& s) {
    std::vector<bool> bits;
    if (s.cellNs > 0) {
        double width = s.cellNs;
        double elapsed = 0;
        std::vector<std::uint32_t> flux(s.flux.begin(), s.flux.end());
        flux.insert(flux.end(), s.more.begin(), s.more.end());
        for (const std::uint32_t t : flux) {
            elapsed += t;
            if (elapsed < width / 2) continue;
            const double cells = std::floor(elapsed / width + 0.5);
            const double error = elapsed - cells * width;
            const auto n = static_cast<std::size_t>(std::min(cells, 17.0));
            bits.insert(bits.end(), n - 1, false);
            bits.push_back(true);
            width = std::clamp(width + 0.04 * error / cells, s.cellNs * (1 - 0.15),
                               s.cellNs * (1 + 0.15));
            elapsed = error * (1 - 0.65);
        }
    }
    BitCells c;
    c.count = bits.size();
    c.bytes.assign((bits.size() + 7) / 8 + 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (bits[i]) c.bytes[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    }
    return c;
}

// MFM-like flux: 2, 3 or 4 cells of `cellNs` apart, the drive's speed moving by up to `drift`
// over the stretch and each reversal by up to `jitter` ns.
std::vector<std::uint32_t> Flux(std::size_t n, double cellNs, double drift, double jitter,
                                unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> flux(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double speed = 1 + drift * std::sin(static_cast<double>(i) / 3000.0);
        const double cells = 2 + static_cast<double>(random() % 3);
        const double noise = jitter * (static_cast<double>(random() % 2001) / 1000.0 - 1);
        flux[i] = static_cast<std::uint32_t>(std::max(0.0, cells * cellNs * speed + noise));
    }
    return flux;
}

TEST(FluxLoop, SideBySideGivesEveryStretchThePlainLoopsCells) {
    const auto steady = Flux(30000, 1000, 0.0, 0, 1);
    const auto jittery = Flux(25000, 1000, 0.02, 200, 2);
    const auto drifting = Flux(20000, 2000, 0.25, 300, 3);  // past the width's bounds
    const auto slow = Flux(4000, 4000, 0.05, 500, 4);
    const std::vector<std::uint32_t> odd = {
        0, 0,    5,      std::numeric_limits<std::uint32_t>::max(), 1, 2000, 0, 3000, 40000, 1,
        1, 2999, 1000000};
    const std::span<const std::uint32_t> none;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<FluxStretch> stretches = {
        {jittery, std::span(jittery).first(4000), 1003.7},
        {drifting, none, 2000},
        {none, none, 1000},  // nothing at all
        {slow, std::span(slow).first(700), 3950},
        {none, odd, 1000},   // only a second piece
        {odd, odd, 1e-7},    // a cell far narrower than any interval
        {jittery, none, 0},  // no width: no cells
        {jittery, none, -5},
        {steady, none, nan},
        {std::span(steady).first(3), none, 1000},
        {odd, none, 1e300},  // a cell wider than any interval
        // The longest last: it runs on alone in a lane after others have left theirs.
        {steady, std::span(steady).first(5000), 1000},
    };
    const std::vector<BitCells> together = FluxToCellsSideBySide(stretches);
    ASSERT_EQ(together.size(), stretches.size());
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        SCOPED_TRACE(i);
        const BitCells plain = PlainLoop(stretches[i]);
        EXPECT_EQ(together[i].count, plain.count);
        EXPECT_TRUE(together[i].bytes == plain.bytes);
        const BitCells alone = FluxToCells(stretches[i]);
        EXPECT_EQ(alone.count, plain.count);
        EXPECT_TRUE(alone.bytes == plain.bytes);
    }
}

// MFM cells of bytes, each data bit after its clock (1 between two 0 data bits), and of the
// sync A1 whose clock lacks a pulse.
class MfmCells {
  public:
    MfmCells& Byte(std::uint8_t b) {
        for (int i = 7; i >= 0; --i) {
            const bool bit = ((b >> i) & 1) != 0;
            cells_.push_back(!last_ && !bit);
            cells_.push_back(bit);
            last_ = bit;
        }
        return *this;
    }
    MfmCells& Sync() {
        for (int i = 15; i >= 0; --i) cells_.push_back(((0x4489 >> i) & 1) != 0);
        last_ = true;
        return *this;
    }
    // Gap, syncs, the mark and the bytes, then their CRC.
    MfmCells& Field(std::uint8_t mark, const std::vector<std::uint8_t>& bytes, int gap = 12) {
        for (int i = 0; i < gap; ++i) Byte(0x00);
        Sync().Sync().Sync().Byte(mark);
        std::vector<std::uint8_t> all = {0xA1, 0xA1, 0xA1, mark};
        all.insert(all.end(), bytes.begin(), bytes.end());
        const std::uint16_t crc = FloppyCrc(all);
        for (const std::uint8_t b : bytes) Byte(b);
        return Byte(static_cast<std::uint8_t>(crc >> 8)).Byte(static_cast<std::uint8_t>(crc));
    }
    MfmCells& DropFirst(std::size_t n) {
        cells_.erase(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(n));
        return *this;
    }
    MfmCells& DropLast(std::size_t n) {
        cells_.resize(cells_.size() - n);
        return *this;
    }
    BitCells Take() const {
        BitCells c;
        c.count = cells_.size();
        c.bytes.assign((cells_.size() + 7) / 8 + 8, 0);
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (cells_[i]) c.bytes[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        }
        return c;
    }

  private:
    std::vector<bool> cells_;
    bool last_ = false;
};

TEST(FluxMarks, AFieldIsFoundFromTheFirstCellToTheLast) {
    const std::vector<std::uint8_t> id = {3, 1, 7, 0};
    const std::vector<std::uint8_t> data(128, 0x5A);
    const auto track = [&](std::size_t shift) {
        MfmCells c;
        for (std::size_t i = 0; i < shift; ++i) c.Byte(0x00).DropLast(15);  // one cell each
        return c.Field(0xFE, id, 0).Field(0xFB, data);
    };
    const struct {
        const char* name;
        BitCells cells;
        std::size_t sectors;
        bool data;
    } cases[] = {
        // The first sync's leading 0 lies before the cells: they read as if it were there.
        {"FirstCellCut", track(0).DropFirst(1).Take(), 1, true},
        {"FirstSyncCut", track(0).DropFirst(2).Take(), 0, false},
        // Every place of the syncs in a byte.
        {"ShiftedBy1", track(1).Take(), 1, true},
        {"ShiftedBy3", track(3).Take(), 1, true},
        {"ShiftedBy6", track(6).Take(), 1, true},
        {"ShiftedBy7", track(7).Take(), 1, true},
        // The data field's CRC ends on the last cell, or one cell past it.
        {"EndsOnTheLastCell", track(5).Take(), 1, true},
        {"EndsPastTheLastCell", track(5).DropLast(1).Take(), 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = FindSectors(c.cells, FluxEncoding::Mfm);
        ASSERT_EQ(found.size(), c.sectors);
        if (c.sectors == 0) continue;
        EXPECT_EQ(found[0].id.sector, 7);
        EXPECT_EQ(found[0].data, c.data ? data : std::vector<std::uint8_t>{});
    }
}

}  // namespace
}  // namespace tabry
