// SuperCard Pro's image: "SCP", version, disk type, revolutions, first and last track, flags,
// cell width (0 for 16 bits), sides, resolution (ticks of 25 ns times one more than it), a
// checksum, then the place of each track's header (32 bits, low byte first), track numbered
// cylinder * 2 + side. A track header: "TRK", its number, then for each revolution its
// duration, its count of reversals and the place of its flux from the header on. The flux:
// 16-bit intervals, high byte first, a zero adding 65536 ticks to the next.
#include <array>
#include <string_view>
#include <vector>

#include "flux/flux_container.h"
#include "flux/flux_file.h"

namespace tabry {

namespace {

constexpr std::size_t HeaderBytes = 16;
constexpr std::size_t RevolutionsAt = 5;
constexpr std::size_t EndTrackAt = 7;
constexpr std::size_t CellWidthAt = 9;
constexpr std::size_t SidesAt = 10;
constexpr std::size_t ResolutionAt = 11;
constexpr std::uint32_t TableEntries = 168;
constexpr std::size_t TrackHeaderBytes = 4;
constexpr std::size_t RevolutionBytes = 12;
constexpr std::string_view TrackMagic = "TRK";
constexpr double TickNs = 25.0;
constexpr std::uint32_t Overflow = 65536;
constexpr std::uint8_t OneSide = 1;
constexpr std::size_t PieceBytes = 64 * 1024;

class ScpContainer : public FluxContainer {
  public:
    ScpContainer(FluxFile file, std::array<std::uint32_t, TableEntries> table,
                 std::uint32_t revolutions, std::uint32_t cylinders, std::uint32_t heads,
                 double tickNs)
        : file_(std::move(file)),
          table_(table),
          revolutions_(revolutions),
          cylinders_(cylinders),
          heads_(heads),
          tickNs_(tickNs) {}
    std::uint32_t Cylinders() const override { return cylinders_; }
    std::uint32_t Heads() const override { return heads_; }
    FluxTrack ReadTrack(std::uint32_t cylinder, std::uint32_t head) const override;

  private:
    // Where a revolution's flux lies, and its count of 16-bit cells.
    struct Place {
        std::uint64_t at = 0;
        std::uint32_t count = 0;
    };
    std::size_t Holds(const Place& place) const;
    void ReadRevolution(const Place& place, std::vector<std::uint8_t>& piece,
                        FluxTrack& track) const;
    FluxFile file_;
    std::array<std::uint32_t, TableEntries> table_;
    std::uint32_t revolutions_;
    std::uint32_t cylinders_;
    std::uint32_t heads_;
    double tickNs_;
};

// Reversals the flux at `at` of `count` cells can hold: no more than the file holds there.
std::size_t ScpContainer::Holds(const Place& place) const {
    const std::uint64_t size = file_.Size();
    if (place.at >= size) return 0;
    return static_cast<std::size_t>(std::min<std::uint64_t>(place.count, (size - place.at) / 2));
}

// The flux is read a piece at a time into `piece`, a few pieces a revolution.
void ScpContainer::ReadRevolution(const Place& place, std::vector<std::uint8_t>& piece,
                                  FluxTrack& track) const {
    const std::size_t room = MaxTrackFlux - track.intervals.size();
    const std::uint64_t size = file_.Size();
    std::uint64_t at = place.at;
    std::uint64_t left =
        at >= size ? 0
                   : std::min<std::uint64_t>(
                         std::uint64_t{std::min<std::uint32_t>(place.count, room)} * 2, size - at);
    std::uint64_t carry = 0;
    bool full = false;
    while (left >= 2 && !full) {
        const auto bytes = std::span(piece).first(static_cast<std::size_t>(
            std::min<std::uint64_t>(left & ~std::uint64_t{1}, piece.size())));
        if (!file_.Read(at, bytes)) break;
        at += bytes.size();
        left -= bytes.size();
        for (std::size_t i = 0; i < bytes.size() && !full; i += 2) {
            const std::uint32_t ticks = (std::uint32_t{bytes[i]} << 8) | bytes[i + 1];
            if (ticks == 0) {
                carry += Overflow;
                continue;
            }
            const double ns = static_cast<double>(carry + ticks) * tickNs_;
            carry = 0;
            full = !track.Add(static_cast<std::uint32_t>(std::min<double>(ns, UINT32_MAX)));
        }
    }
    track.EndRevolution();
}

// The revolutions' places first, so that the track's room is taken once.
FluxTrack ScpContainer::ReadTrack(std::uint32_t cylinder, std::uint32_t head) const {
    FluxTrack track;
    const std::uint32_t number = cylinder * 2 + head;
    if (number >= TableEntries || table_[number] == 0) return track;
    const std::uint64_t start = table_[number];
    std::array<std::uint8_t, TrackHeaderBytes> header{};
    if (!file_.Read(start, header) ||
        std::string_view(reinterpret_cast<const char*>(header.data()), 3) != TrackMagic)
        return track;
    std::vector<Place> places;
    std::size_t holds = 0;
    for (std::uint32_t r = 0; r < revolutions_; ++r) {
        std::array<std::uint8_t, RevolutionBytes> rev{};
        if (!file_.Read(start + TrackHeaderBytes + std::uint64_t{r} * RevolutionBytes, rev)) break;
        places.push_back({start + Le32(rev, 8), Le32(rev, 4)});
        holds += Holds(places.back());
    }
    track.intervals.reserve(std::min(holds, MaxTrackFlux));
    std::vector<std::uint8_t> piece(PieceBytes);
    for (const Place& place : places) {
        ReadRevolution(place, piece, track);
        if (track.intervals.size() >= MaxTrackFlux) break;
    }
    return track;
}

}  // namespace

std::unique_ptr<FluxContainer> OpenScp(const std::string& path) {
    auto file = FluxFile::Open(path);
    if (!file) return nullptr;
    std::array<std::uint8_t, HeaderBytes + TableEntries * 4> header{};
    if (!file->Read(0, header) ||
        std::string_view(reinterpret_cast<const char*>(header.data()), 3) != "SCP")
        return nullptr;
    // Only 16-bit cells are written by the tools that make these.
    if (header[CellWidthAt] != 0 && header[CellWidthAt] != 16) return nullptr;
    const std::uint32_t revolutions =
        std::min<std::uint32_t>(header[RevolutionsAt], static_cast<std::uint32_t>(MaxRevolutions));
    std::array<std::uint32_t, TableEntries> table{};
    for (std::uint32_t t = 0; t < TableEntries; ++t) table[t] = Le32(header, HeaderBytes + 4 * t);
    const std::uint32_t lastTrack = std::min<std::uint32_t>(header[EndTrackAt], TableEntries - 1);
    const std::uint32_t heads = header[SidesAt] == OneSide ? 1 : 2;
    const std::uint32_t cylinders = lastTrack / 2 + 1;
    if (revolutions == 0) return nullptr;
    return std::make_unique<ScpContainer>(std::move(*file), table, revolutions, cylinders, heads,
                                          TickNs * (header[ResolutionAt] + 1));
}

}  // namespace tabry
