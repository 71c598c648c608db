// KryoFlux stream files, one a track and side (trackNN.S.raw), as a set: a stream of flux
// samples of a clock of 24,027,428.57 Hz, each coded in one byte (0E-FF), two (00-07 and the
// low byte) or three (0C and 16 bits, high byte first); 0B adds 65536 to the next; 08, 09, 0A
// are padding of one, two and three bytes; 0D opens a block out of band (type, 16-bit size,
// its bytes), among them the index blocks that give the place in the stream (bytes of flux,
// out-of-band blocks not counted) where each index pulse fell, and the end of the file.
// The flux between one index and the next is a revolution.
#include <array>
#include <cstdio>

#include "flux/flux_container.h"
#include "flux/flux_file.h"
#include "flux/flux_format.h"

namespace tabry {

namespace {

constexpr double SampleHz = 18432000.0 * 73 / 14 / 2;
constexpr double SampleNs = 1e9 / SampleHz;
constexpr std::uint32_t MaxHeads = 2;
// Tracks named beyond the first missing one are not looked for.
constexpr std::uint32_t MaxTracks = 84;
// A stream file larger than this is not read: five revolutions of a high-density track are
// under 2 MB.
constexpr std::size_t MaxStreamBytes = std::size_t{16} << 20;
constexpr std::uint8_t Flux2Last = 0x07;
constexpr std::uint8_t Nop1 = 0x08;
constexpr std::uint8_t Nop3 = 0x0A;
constexpr std::uint8_t Overflow16 = 0x0B;
constexpr std::uint8_t Flux3 = 0x0C;
constexpr std::uint8_t OutOfBand = 0x0D;
constexpr std::uint8_t IndexBlock = 0x02;
constexpr std::uint8_t EndOfFile = 0x0D;
constexpr std::size_t OutOfBandHeader = 4;

std::string StreamName(const std::string& folder, std::uint32_t cylinder, std::uint32_t head) {
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), "/track%02u.%u.raw", cylinder, head);
    return folder + name.data();
}

// The reversals of a stream with the stream places they begin at, and the index places.
struct Stream {
    std::vector<std::uint32_t> flux;
    std::vector<std::uint32_t> places;
    std::vector<std::uint32_t> indexes;
};

// Reads one out-of-band block at `at`; the place after it, or the end on EOF or damage.
std::size_t OutOfBandBlock(std::span<const std::uint8_t> b, std::size_t at, Stream& s) {
    if (at + OutOfBandHeader > b.size() || b[at + 1] == EndOfFile) return b.size();
    const std::size_t size = Le16(b, at + 2);
    const std::size_t body = at + OutOfBandHeader;
    if (body + size > b.size()) return b.size();
    if (b[at + 1] == IndexBlock && size >= 4) s.indexes.push_back(Le32(b, body));
    return body + size;
}

Stream Parse(std::span<const std::uint8_t> b) {
    Stream s;
    std::uint32_t place = 0;
    std::uint64_t carry = 0;
    std::size_t at = 0;
    const auto flux = [&](std::uint64_t value, std::uint32_t begins) {
        if (s.flux.size() >= MaxTrackFlux) return;
        s.flux.push_back(
            static_cast<std::uint32_t>(std::min<std::uint64_t>(carry + value, UINT32_MAX)));
        s.places.push_back(begins);
        carry = 0;
    };
    while (at < b.size()) {
        const std::uint8_t op = b[at];
        const std::uint32_t begins = place;
        std::size_t length = 1;
        if (op == OutOfBand) {
            at = OutOfBandBlock(b, at, s);
            continue;
        }
        if (op <= Flux2Last) {
            length = 2;
            if (at + 1 < b.size()) flux((std::uint64_t{op} << 8) | b[at + 1], begins);
        } else if (op >= Nop1 && op <= Nop3) {
            length = op - Nop1 + 1;
        } else if (op == Overflow16) {
            carry += 0x10000;
        } else if (op == Flux3) {
            length = 3;
            if (at + 2 < b.size()) flux((std::uint64_t{b[at + 1]} << 8) | b[at + 2], begins);
        } else {
            flux(op, begins);
        }
        at += length;
        place += static_cast<std::uint32_t>(length);
    }
    return s;
}

class KryoFluxContainer : public FluxContainer {
  public:
    KryoFluxContainer(std::string folder, std::uint32_t cylinders, std::uint32_t heads)
        : folder_(std::move(folder)), cylinders_(cylinders), heads_(heads) {}
    std::uint32_t Cylinders() const override { return cylinders_; }
    std::uint32_t Heads() const override { return heads_; }
    FluxTrack ReadTrack(std::uint32_t cylinder, std::uint32_t head) const override;

  private:
    std::string folder_;
    std::uint32_t cylinders_;
    std::uint32_t heads_;
};

FluxTrack KryoFluxContainer::ReadTrack(std::uint32_t cylinder, std::uint32_t head) const {
    FluxTrack track;
    const auto file = FluxFile::Open(StreamName(folder_, cylinder, head));
    if (!file) return track;
    const Stream s = Parse(file->ReadUpTo(0, MaxStreamBytes));
    // The flux from each index to the next; what lies before the first or after the last is
    // part of a revolution.
    std::size_t i = 0;
    for (std::size_t k = 0; k + 1 < s.indexes.size(); ++k) {
        while (i < s.flux.size() && s.places[i] < s.indexes[k]) ++i;
        for (; i < s.flux.size() && s.places[i] < s.indexes[k + 1]; ++i) {
            track.Add(
                static_cast<std::uint32_t>(std::min<double>(s.flux[i] * SampleNs, UINT32_MAX)));
        }
        track.EndRevolution();
    }
    return track;
}

bool Exists(const std::string& path) {
    return FluxFile::Open(path).has_value();
}

}  // namespace

std::unique_ptr<FluxContainer> OpenKryoFlux(const std::string& path) {
    std::string folder = path;
    if (!KryoFluxFolder(path)) {
        const std::size_t slash = path.find_last_of('/');
        folder = slash == std::string::npos ? "." : path.substr(0, slash);
    }
    std::uint32_t cylinders = 0;
    while (cylinders < MaxTracks && Exists(StreamName(folder, cylinders, 0))) ++cylinders;
    if (cylinders == 0) return nullptr;
    const std::uint32_t heads = Exists(StreamName(folder, 0, 1)) ? MaxHeads : 1;
    return std::make_unique<KryoFluxContainer>(std::move(folder), cylinders, heads);
}

}  // namespace tabry
