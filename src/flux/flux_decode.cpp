#include "flux/flux_decode.h"

#include <algorithm>
#include <array>
#include <utility>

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
FluxStretch WithOverlap(const FluxTrack& track, std::size_t r, double cellNs) {
    const auto rev = track.Revolution(r);
    const auto next = r + 1 < track.Revolutions() ? track.Revolution(r + 1) : rev;
    const std::size_t more = std::min(next.size(), rev.size() / OverlapDivisor);
    return {rev, next.first(more), cellNs};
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

// The track's sectors, its cells of the first revolution in the first encoding `first`
// already there.
std::vector<FoundSector> Decode(const FluxTrack& track, double shortest, BitCells first) {
    std::vector<FoundSector> sectors;
    for (std::size_t e = 0; e < Encodings.size(); ++e) {
        const double cellNs = shortest / Encodings[e].cellsPerShortest;
        for (std::size_t r = 0; r < track.Revolutions(); ++r) {
            const BitCells cells = e == 0 && r == 0 ? std::exchange(first, {})
                                                    : FluxToCells(WithOverlap(track, r, cellNs));
            Merge(sectors, FindSectors(cells, Encodings[e].encoding));
            if (!sectors.empty() && AllWhole(sectors)) break;
        }
        if (!sectors.empty()) break;
    }
    return sectors;
}

}  // namespace

std::vector<FoundSector> DecodeTrack(const FluxTrack& track) {
    return std::move(DecodeTracks(std::span(&track, 1)).front());
}

std::vector<std::vector<FoundSector>> DecodeTracks(std::span<const FluxTrack> tracks) {
    std::vector<double> shortest(tracks.size(), 0.0);
    std::vector<FluxStretch> firsts;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        if (tracks[t].Revolutions() == 0) continue;
        shortest[t] = ShortestInterval(tracks[t].Revolution(0));
        if (shortest[t] > 0)
            firsts.push_back(
                WithOverlap(tracks[t], 0, shortest[t] / Encodings[0].cellsPerShortest));
    }
    std::vector<BitCells> cells = FluxToCellsSideBySide(firsts);
    std::vector<std::vector<FoundSector>> sectors(tracks.size());
    for (std::size_t t = 0, f = 0; t < tracks.size(); ++t) {
        if (shortest[t] > 0) sectors[t] = Decode(tracks[t], shortest[t], std::move(cells[f++]));
    }
    return sectors;
}

}  // namespace tabry
