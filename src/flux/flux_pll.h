#pragma once
// From flux to bit cells: the width of a cell measured from the flux, then a phase-locked loop
// that follows the drive's speed as it drifts, each reversal a 1 in the cell it falls into and
// the cells between them 0.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tabry {

// The cells of a stretch of flux, packed most significant bit first, with spare zero bytes at
// the end so that a reader may look a few bytes past the last cell.
struct BitCells {
    std::vector<std::uint8_t> bytes;
    std::size_t count = 0;
};

// The typical shortest time between reversals (nanoseconds), from the flux's histogram: a
// track's flux gathers around two or three multiples of one cell, and this is the smallest
// that is common. Zero when the flux shows none.
[[nodiscard]] double ShortestInterval(std::span<const std::uint32_t> intervals);

// Flux for the loop: the intervals of `flux` and then of `more` (a revolution, then the start of
// the next), with a cell of `cellNs` nanoseconds to begin with.
struct FluxStretch {
    std::span<const std::uint32_t> flux;
    std::span<const std::uint32_t> more;
    double cellNs = 0;
};

// The cells of one stretch.
[[nodiscard]] BitCells FluxToCells(const FluxStretch& stretch);

// How many loops run side by side: each waits on its own divisions most of the time, and the
// processor works on the others meanwhile.
inline constexpr std::size_t LoopsSideBySide = 4;

// The cells of each stretch, each exactly as FluxToCells gives them.
[[nodiscard]] std::vector<BitCells> FluxToCellsSideBySide(std::span<const FluxStretch> stretches);

}  // namespace tabry
