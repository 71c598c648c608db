#include "flux/flux_decode.h"

#include <algorithm>
#include <array>

#include "flux/flux_pll.h"

namespace tabry {

namespace {

// A track keeps no more sector IDs than this (a PC track has up to 36): a hostile one of
// thousands of distinct IDs costs no more.
constexpr std::size_t MaxSectorsKept = 128;
// How far into the next revolution a revolution is read: more than the longest sector.
constexpr std::size_t OverlapDivisor = 6;

struct Encoding {
    FluxEncoding encoding;
    double cellsPerShortest;  // the shortest common interval spans this many cells
};
// MFM's reversals lie 2, 3 or 4 cells apart, FM's 1 or 2.
constexpr std::array<Encoding, 2> Encodings = {{{FluxEncoding::Mfm, 2.0}, {FluxEncoding::Fm, 1.0}}};

// One revolution with the start of the next (or its own start again) after it.
std::vector<std::uint32_t> WithOverlap(const FluxTrack& track, std::size_t r) {
    const auto rev = track.Revolution(r);
    const auto next = r + 1 < track.Revolutions() ? track.Revolution(r + 1) : rev;
    const std::size_t more = std::min(next.size(), rev.size() / OverlapDivisor);
    std::vector<std::uint32_t> flux(rev.begin(), rev.end());
    flux.insert(flux.end(), next.begin(), next.begin() + static_cast<std::ptrdiff_t>(more));
    return flux;
}

bool SameId(const SectorId& a, const SectorId& b) {
    return a.cylinder == b.cylinder && a.head == b.head && a.sector == b.sector &&
           a.sizeCode == b.sizeCode;
}

// Adds what `found` has that `sectors` lacks: new IDs, and data for an ID without it.
void Merge(std::vector<FoundSector>& sectors, std::vector<FoundSector>&& found) {
    for (FoundSector& f : found) {
        auto it = std::find_if(sectors.begin(), sectors.end(),
                               [&](const FoundSector& s) { return SameId(s.id, f.id); });
        if (it == sectors.end()) {
            if (sectors.size() < MaxSectorsKept) sectors.push_back(std::move(f));
        } else if (it->data.empty() && !f.data.empty()) {
            it->data = std::move(f.data);
        }
    }
}

bool AllWhole(const std::vector<FoundSector>& sectors) {
    return std::all_of(sectors.begin(), sectors.end(),
                       [](const FoundSector& s) { return !s.data.empty(); });
}

}  // namespace

std::vector<FoundSector> DecodeTrack(const FluxTrack& track) {
    std::vector<FoundSector> sectors;
    if (track.Revolutions() == 0) return sectors;
    const double shortest = ShortestInterval(track.Revolution(0));
    if (shortest <= 0) return sectors;
    for (const Encoding& e : Encodings) {
        for (std::size_t r = 0; r < track.Revolutions(); ++r) {
            const BitCells cells =
                FluxToCells(WithOverlap(track, r), shortest / e.cellsPerShortest);
            Merge(sectors, FindSectors(cells, e.encoding));
            if (!sectors.empty() && AllWhole(sectors)) break;
        }
        if (!sectors.empty()) break;
    }
    return sectors;
}

}  // namespace tabry
