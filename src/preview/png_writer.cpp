#include "preview/png_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "preview/checksums.h"
#include "preview/deflate.h"

namespace tabry::preview {

namespace {

constexpr std::array<std::uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t BitDepth = 8;
constexpr std::uint8_t ColourTypeRgb = 2;
constexpr int BytesPerPixel = 3;
constexpr double MetresPerInch = 0.0254;

enum Filter : std::uint8_t { FilterNone = 0, FilterSub = 1, FilterUp = 2 };

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              std::span<const std::uint8_t> data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(std::span(out).subspan(typeAt)));
}

// The filtered bytes of one row; the filter is the one whose output sums smallest as signed
// bytes, the usual heuristic, which here turns blank paper into runs of zeros.
void FilterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t n,
               std::vector<std::uint8_t>& out) {
    const std::size_t at = out.size();
    out.resize(at + 1 + n);
    std::uint8_t* dst = out.data() + at + 1;
    // Most rows of a label are blank paper, the same as the row above.
    if (above != nullptr && std::memcmp(row, above, n) == 0) {
        out[at] = FilterUp;
        std::memset(dst, 0, n);
        return;
    }
    const std::size_t lead = std::min<std::size_t>(BytesPerPixel, n);
    long none = 0, sub = 0, up = 0;
    auto cost = [](int v) { return std::abs(static_cast<int>(static_cast<std::int8_t>(v))); };
    for (std::size_t i = 0; i < lead; ++i) {
        none += cost(row[i]);
        sub += cost(row[i]);
        up += cost(row[i] - (above != nullptr ? above[i] : 0));
    }
    for (std::size_t i = lead; i < n; ++i) {
        none += cost(row[i]);
        sub += cost(row[i] - row[i - BytesPerPixel]);
        up += cost(row[i] - (above != nullptr ? above[i] : 0));
    }
    if (up <= sub && up <= none) {
        out[at] = FilterUp;
        for (std::size_t i = 0; i < n; ++i)
            dst[i] = static_cast<std::uint8_t>(row[i] - (above != nullptr ? above[i] : 0));
    } else if (sub <= none) {
        out[at] = FilterSub;
        std::memcpy(dst, row, lead);
        for (std::size_t i = lead; i < n; ++i)
            dst[i] = static_cast<std::uint8_t>(row[i] - row[i - BytesPerPixel]);
    } else {
        out[at] = FilterNone;
        std::memcpy(dst, row, n);
    }
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Raster& raster) {
    std::vector<std::uint8_t> out(Signature.begin(), Signature.end());

    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(raster.Width()));
    PutBig32(header, static_cast<std::uint32_t>(raster.Height()));
    header.insert(header.end(), {BitDepth, ColourTypeRgb, 0, 0, 0});
    PutChunk(out, "IHDR", header);

    if (raster.dotsPerInch > 0) {
        std::vector<std::uint8_t> phys;
        const auto perMetre =
            static_cast<std::uint32_t>(std::lround(raster.dotsPerInch / MetresPerInch));
        PutBig32(phys, perMetre);
        PutBig32(phys, perMetre);
        phys.push_back(1);  // unit: metre
        PutChunk(out, "pHYs", phys);
    }

    std::vector<std::uint8_t> filtered;
    filtered.reserve((raster.Stride() + 1) * static_cast<std::size_t>(raster.Height()));
    for (int y = 0; y < raster.Height(); ++y) {
        FilterRow(raster.Row(y), y > 0 ? raster.Row(y - 1) : nullptr, raster.Stride(), filtered);
    }
    PutChunk(out, "IDAT", ZlibCompress(filtered));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace tabry::preview
