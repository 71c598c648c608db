#include "flux/flux_pll.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>

namespace tabry {

namespace {

// The histogram: bins of 1/64 of a microsecond's doubling (log scale), from 250 ns to 64 us.
constexpr double HistogramFloorNs = 250.0;
constexpr int BinsPerOctave = 32;
constexpr int Octaves = 8;
constexpr int Bins = BinsPerOctave * Octaves;
// Intervals below this have their bin looked up, worked out once (a logarithm costs more than
// the rest of the histogram): every interval of a floppy's flux, at any density.
constexpr std::uint32_t BinTableEnd = 16000;
// A peak counts when it holds this share of the strongest: every one of MFM's and FM's
// intervals is common on a formatted track, noise between them is not.
constexpr double PeakShare = 0.1;
// The loop: how much of a reversal's distance from its cell's centre corrects the phase, and
// how much the cell width.
constexpr double PhaseGain = 0.65;
constexpr double FrequencyGain = 0.04;
// The cell width stays within this of where it began.
constexpr double WidthSwing = 0.15;
// Cells of no reversal kept between two reversals: longer silences carry no data in FM or MFM.
constexpr std::uint32_t MaxSilentCells = 16;
constexpr std::size_t SpareBytes = 8;
// The histogram is drawn from the first reversals of a revolution: a fifth of a track, enough
// to show its intervals.
constexpr std::size_t HistogramSample = 20000;
// From here on every double is a whole number.
constexpr double Whole = 4503599627370496.0;  // 2^52

int BinOf(double ns) {
    if (ns < HistogramFloorNs) return -1;
    const int bin = static_cast<int>(std::log2(ns / HistogramFloorNs) * BinsPerOctave);
    return bin < Bins ? bin : -1;
}

int BinOf(std::uint32_t t) {
    static const std::unique_ptr<const std::int16_t[]> table = [] {
        auto bins = std::make_unique<std::int16_t[]>(BinTableEnd);
        for (std::uint32_t ns = 0; ns < BinTableEnd; ++ns)
            bins[ns] = static_cast<std::int16_t>(BinOf(static_cast<double>(ns)));
        return bins;
    }();
    return t < BinTableEnd ? table[t] : BinOf(static_cast<double>(t));
}

double NsOf(int bin) {
    return HistogramFloorNs * std::exp2((bin + 0.5) / BinsPerOctave);
}

using Histogram = std::array<std::uint32_t, Bins>;

// The count within a few bins either side of `bin` (some 7% of its width).
std::uint64_t Around(const Histogram& h, int bin) {
    std::uint64_t sum = 0;
    for (int b = std::max(0, bin - 3); b <= std::min(Bins - 1, bin + 3); ++b) sum += h[b];
    return sum;
}

// The mean of the intervals that fall near `bin`: the peak's place finer than a bin.
double MeanAround(std::span<const std::uint32_t> intervals, int bin) {
    const double low = NsOf(bin - 3);
    const double high = NsOf(bin + 3);
    double sum = 0;
    std::size_t n = 0;
    for (const std::uint32_t t : intervals) {
        if (t >= low && t <= high) {
            sum += t;
            ++n;
        }
    }
    return n == 0 ? 0.0 : sum / static_cast<double>(n);
}

// One loop's state.
struct Loop {
    double elapsed = 0;  // since the centre of the cell of the last reversal
    double width = 0;
    double low = 0;
    double high = 0;
};

// The cells from the last reversal to one `t` after it (at most MaxSilentCells + 1), or 0 when
// it lies too close to the last one to be another.
inline std::uint8_t Step(Loop& loop, std::uint32_t t) {
    loop.elapsed += t;
    if (loop.elapsed < loop.width / 2) return 0;
    // The nearest whole number of cells; y is at least 1, where truncation is the floor.
    const double y = loop.elapsed / loop.width + 0.5;
    const double cells = y < Whole ? static_cast<double>(static_cast<std::int64_t>(y)) : y;
    const double error = loop.elapsed - cells * loop.width;
    double width = loop.width + FrequencyGain * error / cells;
    if (width < loop.low) {
        width = loop.low;
    } else if (loop.high < width) {
        width = loop.high;
    }
    loop.width = width;
    loop.elapsed = error * (1 - PhaseGain);
    return static_cast<std::uint8_t>(std::min<double>(cells, MaxSilentCells + 1));
}

// A loop at work on one stretch: the piece it reads, and where its cells (as Step gives them,
// one an interval) go.
struct Lane {
    Loop loop;
    const std::uint32_t* in = nullptr;
    std::size_t left = 0;  // intervals left in the piece
    std::uint8_t* gaps = nullptr;
    std::size_t stretch = 0;
    bool onMore = false;  // reading the stretch's second piece
};

// `steps` intervals of each of the first K lanes, in step with each other.
template <std::size_t K>
void RunTogether(std::array<Lane, LoopsSideBySide>& lanes, std::size_t steps) {
    // Copies of what the loop touches: a store of a byte could be to any of the lanes' fields.
    std::array<Loop, K> loops;
    std::array<const std::uint32_t*, K> in;
    std::array<std::uint8_t*, K> gaps;
    for (std::size_t k = 0; k < K; ++k) {
        loops[k] = lanes[k].loop;
        in[k] = lanes[k].in;
        gaps[k] = lanes[k].gaps;
    }
    for (std::size_t i = 0; i < steps; ++i) {
        for (std::size_t k = 0; k < K; ++k) gaps[k][i] = Step(loops[k], in[k][i]);
    }
    for (std::size_t k = 0; k < K; ++k) {
        lanes[k].loop = loops[k];
        lanes[k].in += steps;
        lanes[k].left -= steps;
        lanes[k].gaps += steps;
    }
}

void RunTogether(std::array<Lane, LoopsSideBySide>& lanes, std::size_t active, std::size_t steps) {
    static_assert(LoopsSideBySide == 4);
    switch (active) {
        case 1:
            return RunTogether<1>(lanes, steps);
        case 2:
            return RunTogether<2>(lanes, steps);
        case 3:
            return RunTogether<3>(lanes, steps);
        default:
            return RunTogether<4>(lanes, steps);
    }
}

// The cells of a stretch from its gaps: each reversal a 1 after its gap's zeros.
BitCells Pack(std::span<const std::uint8_t> gaps) {
    BitCells cells;
    for (const std::uint8_t g : gaps) cells.count += g;
    cells.bytes.assign((cells.count + 7) / 8 + SpareBytes, 0);
    std::uint8_t* out = cells.bytes.data();
    std::uint64_t pending = 0;
    unsigned held = 0;  // cells in `pending` not yet stored, fewer than 32 between gaps
    for (const std::uint8_t g : gaps) {
        pending = (pending << g) | (g != 0 ? 1 : 0);
        held += g;
        if (held >= 32) {
            held -= 32;
            const auto word = static_cast<std::uint32_t>(pending >> held);
            for (int b = 0; b < 4; ++b) *out++ = static_cast<std::uint8_t>(word >> (24 - 8 * b));
        }
    }
    for (; held >= 8; held -= 8) *out++ = static_cast<std::uint8_t>(pending >> (held - 8));
    if (held != 0) *out = static_cast<std::uint8_t>(pending << (8 - held));
    return cells;
}

// Stretches taken into lanes as lanes come free, each lane's gaps packed when its stretch ends.
class SideBySide {
  public:
    explicit SideBySide(std::span<const FluxStretch> stretches)
        : stretches_(stretches), cells_(stretches.size()) {}

    std::vector<BitCells> Run() {
        while (active_ < LoopsSideBySide && Take(active_)) ++active_;
        while (active_ > 0) {
            std::size_t steps = lanes_[0].left;
            for (std::size_t k = 1; k < active_; ++k) steps = std::min(steps, lanes_[k].left);
            RunTogether(lanes_, active_, steps);
            for (std::size_t k = 0; k < active_;) {
                if (lanes_[k].left > 0 || NextPiece(lanes_[k])) {
                    ++k;
                    continue;
                }
                Finish(k);
                if (Take(k)) continue;
                lanes_[k] = lanes_[--active_];
                std::swap(gaps_[k], gaps_[active_]);
            }
        }
        return std::move(cells_);
    }

  private:
    // Puts the next stretch that needs the loop into lane `k`; the others have no cells.
    bool Take(std::size_t k) {
        for (; next_ < stretches_.size(); ++next_) {
            const FluxStretch& s = stretches_[next_];
            const std::size_t total = s.flux.size() + s.more.size();
            if (!(s.cellNs > 0) || total == 0) {
                cells_[next_] = Pack({});
                continue;
            }
            gaps_[k].resize(total);
            const Loop loop{0, s.cellNs, s.cellNs * (1 - WidthSwing), s.cellNs * (1 + WidthSwing)};
            lanes_[k] = {loop, s.flux.data(), s.flux.size(), gaps_[k].data(), next_++, false};
            if (lanes_[k].left == 0) NextPiece(lanes_[k]);
            return true;
        }
        return false;
    }

    bool NextPiece(Lane& lane) const {
        if (lane.onMore) return false;
        const FluxStretch& s = stretches_[lane.stretch];
        lane.onMore = true;
        lane.in = s.more.data();
        lane.left = s.more.size();
        return lane.left > 0;
    }

    void Finish(std::size_t k) { cells_[lanes_[k].stretch] = Pack(gaps_[k]); }

    std::span<const FluxStretch> stretches_;
    std::vector<BitCells> cells_;
    std::array<Lane, LoopsSideBySide> lanes_{};
    std::array<std::vector<std::uint8_t>, LoopsSideBySide> gaps_;
    std::size_t active_ = 0;
    std::size_t next_ = 0;
};

}  // namespace

double ShortestInterval(std::span<const std::uint32_t> all) {
    const auto intervals = all.first(std::min(all.size(), HistogramSample));
    Histogram h{};
    for (const std::uint32_t t : intervals) {
        const int bin = BinOf(t);
        if (bin >= 0) ++h[bin];
    }
    std::uint64_t best = 0;
    for (int b = 0; b < Bins; ++b) best = std::max(best, Around(h, b));
    if (best == 0) return 0.0;
    // The first peak from below that stands out, climbed to its top.
    int peak = 0;
    while (static_cast<double>(Around(h, peak)) < PeakShare * static_cast<double>(best)) ++peak;
    int top = peak;
    for (int b = peak; b < std::min(Bins, peak + 7); ++b) {
        if (h[b] > h[top]) top = b;
    }
    peak = top;
    while (peak + 1 < Bins && Around(h, peak + 1) > Around(h, peak)) ++peak;
    return MeanAround(intervals, peak);
}

BitCells FluxToCells(const FluxStretch& stretch) {
    return std::move(FluxToCellsSideBySide(std::span(&stretch, 1)).front());
}

std::vector<BitCells> FluxToCellsSideBySide(std::span<const FluxStretch> stretches) {
    return SideBySide(stretches).Run();
}

}  // namespace tabry
