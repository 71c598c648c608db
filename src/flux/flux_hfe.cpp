// HxC's HFE: a 512-byte header ("HXCPICFE", revision, tracks, sides, encoding, bit rate in
// kbit/s, rpm, interface, a spare byte, the 512-byte block of the track list, ...), the track
// list (for each track its block and its length in bytes, 16 bits each, low byte first), and
// the tracks: blocks of 512 bytes, the first half the first side's cells and the second half
// the second side's, each byte's cells least significant bit first, a 1 a reversal.
// Version 3 ("HXCHFEV3") codes a few operations in the cells: F0 nothing, F1 the index,
// F2 and a byte a new bit rate, F3 and a byte cells to skip of the next byte, F4 a weak byte;
// each is read as what it stands for in time.
#include <array>
#include <string_view>

#include "flux/flux_container.h"
#include "flux/flux_file.h"

namespace tabry {

namespace {

constexpr std::string_view Magic = "HXCPICFE";
constexpr std::string_view Magic3 = "HXCHFEV3";
constexpr std::size_t HeaderBytes = 26;
constexpr std::size_t TracksAt = 9;
constexpr std::size_t SidesAt = 10;
constexpr std::size_t BitRateAt = 12;
constexpr std::size_t TrackListAt = 18;
constexpr std::size_t BlockBytes = 512;
constexpr std::size_t HalfBlock = BlockBytes / 2;
constexpr std::uint32_t MaxHeads = 2;
// A track of more bytes than this is not read (a high-density track is 50,000).
constexpr std::size_t MaxTrackBytes = std::size_t{1} << 20;
// The cells of a track are half a bit each: at `rate` kbit/s a cell lasts 500,000 / rate ns.
constexpr double HalfBitNsTimesRate = 500000.0;
constexpr std::uint8_t OpNop = 0x0F;       // F0 with its bits reversed, as bytes are stored
constexpr std::uint8_t OpIndex = 0x8F;     // F1
constexpr std::uint8_t OpBitRate = 0x4F;   // F2
constexpr std::uint8_t OpSkipBits = 0xCF;  // F3
constexpr std::uint8_t OpRandom = 0x2F;    // F4

struct TrackPlace {
    std::uint32_t block = 0;
    std::uint32_t bytes = 0;
};

class HfeContainer : public FluxContainer {
  public:
    HfeContainer(FluxFile file, std::vector<TrackPlace> places, std::uint32_t heads, double cellNs,
                 bool version3)
        : file_(std::move(file)),
          places_(std::move(places)),
          heads_(heads),
          cellNs_(cellNs),
          version3_(version3) {}
    std::uint32_t Cylinders() const override { return static_cast<std::uint32_t>(places_.size()); }
    std::uint32_t Heads() const override { return heads_; }
    FluxTrack ReadTrack(std::uint32_t cylinder, std::uint32_t head) const override;

  private:
    std::vector<std::uint8_t> SideBytes(std::uint32_t cylinder, std::uint32_t head) const;
    FluxFile file_;
    std::vector<TrackPlace> places_;
    std::uint32_t heads_;
    double cellNs_;
    bool version3_;
};

std::vector<std::uint8_t> HfeContainer::SideBytes(std::uint32_t cylinder,
                                                  std::uint32_t head) const {
    const TrackPlace& place = places_[cylinder];
    const auto both = file_.ReadUpTo(std::uint64_t{place.block} * BlockBytes,
                                     std::min<std::size_t>(place.bytes, MaxTrackBytes));
    std::vector<std::uint8_t> side;
    side.reserve(both.size() / 2);
    for (std::size_t at = head * HalfBlock; at < both.size(); at += BlockBytes) {
        const std::size_t end = std::min(both.size(), at + HalfBlock);
        side.insert(side.end(), both.begin() + static_cast<std::ptrdiff_t>(at),
                    both.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return side;
}

FluxTrack HfeContainer::ReadTrack(std::uint32_t cylinder, std::uint32_t head) const {
    FluxTrack track;
    if (cylinder >= places_.size() || head >= heads_) return track;
    const auto bytes = SideBytes(cylinder, head);
    double cellNs = cellNs_;
    double since = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::uint8_t b = bytes[at];
        int cells = 8;
        if (version3_) {
            if (b == OpNop || b == OpIndex) continue;
            if (b == OpBitRate && at + 1 < bytes.size()) {
                const std::uint8_t rate = bytes[++at];
                if (rate != 0) cellNs = cellNs_ * rate / 72.0;
                continue;
            }
            if (b == OpSkipBits && at + 2 < bytes.size()) {
                const int skip = std::min<int>(bytes[++at], 7);
                b = static_cast<std::uint8_t>(bytes[++at] >> skip);
                cells = 8 - skip;
            } else if (b == OpRandom) {
                b = 0;
            }
        }
        for (int bit = 0; bit < cells; ++bit) {
            since += cellNs;
            if (((b >> bit) & 1) == 0) continue;
            if (!track.Add(static_cast<std::uint32_t>(std::min<double>(since, UINT32_MAX)))) break;
            since = 0;
        }
    }
    track.EndRevolution();
    return track;
}

}  // namespace

std::unique_ptr<FluxContainer> OpenHfe(const std::string& path) {
    auto file = FluxFile::Open(path);
    if (!file) return nullptr;
    std::array<std::uint8_t, HeaderBytes> header{};
    if (!file->Read(0, header)) return nullptr;
    const std::string_view magic(reinterpret_cast<const char*>(header.data()), Magic.size());
    if (magic != Magic && magic != Magic3) return nullptr;
    const std::uint32_t tracks = std::min<std::uint32_t>(header[TracksAt], MaxFluxCylinders);
    const std::uint32_t heads = header[SidesAt];
    const std::uint32_t rate = Le16(header, BitRateAt);
    if (tracks == 0 || heads == 0 || heads > MaxHeads || rate == 0) return nullptr;
    std::vector<std::uint8_t> list(std::size_t{tracks} * 4);
    if (!file->Read(std::uint64_t{Le16(header, TrackListAt)} * BlockBytes, list)) return nullptr;
    std::vector<TrackPlace> places(tracks);
    for (std::uint32_t t = 0; t < tracks; ++t)
        places[t] = {Le16(list, 4 * t), Le16(list, 4 * t + 2)};
    return std::make_unique<HfeContainer>(std::move(*file), std::move(places), heads,
                                          HalfBitNsTimesRate / rate, magic == Magic3);
}

}  // namespace tabry
