#pragma once
// One track's flux as a container holds it: the time between one flux reversal and the next,
// in nanoseconds as a drive at 300 rpm would see them, revolution after revolution. Each
// container turns its own ticks into these; the decoder measures the cell width from the flux
// itself, so a container that knows no absolute time (one revolution, normalised) is read
// the same way.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tabry {

// No container's track holds more reversals than this kept (a high-density track has some
// 100,000 a revolution): whatever a file claims, a track costs at most this much memory.
inline constexpr std::size_t MaxTrackFlux = std::size_t{1} << 21;
// Revolutions of one track beyond these are not read.
inline constexpr std::size_t MaxRevolutions = 8;

struct FluxTrack {
    std::vector<std::uint32_t> intervals;
    // Where each revolution ends in `intervals` (one past its last reversal), in order.
    std::vector<std::size_t> revolutionEnds;

    std::size_t Revolutions() const { return revolutionEnds.size(); }
    std::span<const std::uint32_t> Revolution(std::size_t r) const {
        const std::size_t begin = r == 0 ? 0 : revolutionEnds[r - 1];
        return std::span<const std::uint32_t>(intervals).subspan(begin, revolutionEnds[r] - begin);
    }
    // Appends one reversal; false once the track is full.
    bool Add(std::uint32_t interval) {
        if (intervals.size() >= MaxTrackFlux) return false;
        intervals.push_back(interval);
        return true;
    }
    // Closes the revolution read so far (an empty one is not kept).
    void EndRevolution() {
        const std::size_t begin = revolutionEnds.empty() ? 0 : revolutionEnds.back();
        if (intervals.size() > begin && revolutionEnds.size() < MaxRevolutions)
            revolutionEnds.push_back(intervals.size());
    }
};

}  // namespace tabry
