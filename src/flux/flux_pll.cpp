#include "flux/flux_pll.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tabry {

namespace {

// The histogram: bins of 1/64 of a microsecond's doubling (log scale), from 250 ns to 64 us.
constexpr double HistogramFloorNs = 250.0;
constexpr int BinsPerOctave = 32;
constexpr int Octaves = 8;
constexpr int Bins = BinsPerOctave * Octaves;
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

int BinOf(double ns) {
    if (ns < HistogramFloorNs) return -1;
    const int bin = static_cast<int>(std::log2(ns / HistogramFloorNs) * BinsPerOctave);
    return bin < Bins ? bin : -1;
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

// Cells gathered 64 at a time and stored a byte at a time, most significant first.
class BitWriter {
  public:
    explicit BitWriter(std::size_t expected) { cells_.bytes.reserve(expected / 8 + SpareBytes); }
    // `zeros` cells without a reversal, then one with (zeros < 32).
    void Reversal(std::uint32_t zeros) {
        const std::uint32_t n = zeros + 1;
        pending_ = (pending_ << n) | 1;
        held_ += n;
        cells_.count += n;
        while (held_ >= 8) {
            held_ -= 8;
            cells_.bytes.push_back(static_cast<std::uint8_t>(pending_ >> held_));
        }
    }
    BitCells Take() {
        if (held_ != 0) cells_.bytes.push_back(static_cast<std::uint8_t>(pending_ << (8 - held_)));
        cells_.bytes.resize(cells_.bytes.size() + SpareBytes, 0);
        return std::move(cells_);
    }

  private:
    BitCells cells_;
    std::uint64_t pending_ = 0;
    std::uint32_t held_ = 0;  // cells in `pending_` not yet stored, fewer than 8 between calls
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

BitCells FluxToCells(std::span<const std::uint32_t> intervals, double cellNs) {
    BitWriter out(intervals.size() * 3);
    if (!(cellNs > 0)) return out.Take();
    const double low = cellNs * (1 - WidthSwing);
    const double high = cellNs * (1 + WidthSwing);
    double width = cellNs;
    double elapsed = 0;  // since the centre of the cell of the last reversal
    for (const std::uint32_t t : intervals) {
        elapsed += t;
        if (elapsed < width / 2) continue;  // too close to the last one to be another
        const double cells = std::floor(elapsed / width + 0.5);
        const double error = elapsed - cells * width;
        const auto n = static_cast<std::uint32_t>(std::min<double>(cells, MaxSilentCells + 1));
        out.Reversal(n - 1);
        width = std::clamp(width + FrequencyGain * error / cells, low, high);
        elapsed = error * (1 - PhaseGain);
    }
    return out.Take();
}

}  // namespace tabry
