#include "preview/png_reader.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "preview/checksums.h"
#include "preview/inflate.h"

namespace tabry::preview::test {

namespace {

std::uint32_t Big32(std::span<const std::uint8_t> d, std::size_t at) {
    return (static_cast<std::uint32_t>(d[at]) << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) |
           d[at + 3];
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

bool Unfilter(std::vector<std::uint8_t>& data, int width, int height, Raster& out) {
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    if (data.size() != (stride + 1) * static_cast<std::size_t>(height)) return false;
    std::vector<std::uint8_t> prev(stride, 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = data.data() + static_cast<std::size_t>(y) * (stride + 1);
        const std::uint8_t filter = row[0];
        std::uint8_t* px = row + 1;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= 3 ? px[i - 3] : 0, b = prev[i], c = i >= 3 ? prev[i - 3] : 0;
            int add = 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    add = a;
                    break;
                case 2:
                    add = b;
                    break;
                case 3:
                    add = (a + b) / 2;
                    break;
                case 4:
                    add = Paeth(a, b, c);
                    break;
                default:
                    return false;
            }
            px[i] = static_cast<std::uint8_t>(px[i] + add);
        }
        std::copy(px, px + stride, out.Row(y));
        prev.assign(px, px + stride);
    }
    return true;
}

}  // namespace

std::optional<Raster> DecodePng(std::span<const std::uint8_t> file) {
    constexpr std::string_view Signature = "\x89PNG\r\n\x1A\n";
    if (file.size() < Signature.size() ||
        std::string_view(reinterpret_cast<const char*>(file.data()), 8) != Signature) {
        return std::nullopt;
    }
    std::size_t at = Signature.size();
    int width = 0, height = 0, dpi = 0;
    std::vector<std::uint8_t> idat;
    bool ended = false;
    while (!ended && at + 12 <= file.size()) {
        const std::uint32_t length = Big32(file, at);
        if (at + 12 + length > file.size()) return std::nullopt;
        const auto typeAndData = file.subspan(at + 4, 4 + length);
        if (Crc32(typeAndData) != Big32(file, at + 8 + length)) return std::nullopt;
        const std::string_view type(reinterpret_cast<const char*>(typeAndData.data()), 4);
        const auto data = typeAndData.subspan(4);
        if (type == "IHDR") {
            if (length != 13 || data[8] != 8 || data[9] != 2 || data[12] != 0) return std::nullopt;
            width = static_cast<int>(Big32(data, 0));
            height = static_cast<int>(Big32(data, 4));
        } else if (type == "pHYs" && length == 9 && data[8] == 1) {
            dpi = static_cast<int>(Big32(data, 0) * 0.0254 + 0.5);
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data.begin(), data.end());
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended || width <= 0 || height <= 0) return std::nullopt;
    auto pixels = ZlibDecompress(idat);
    if (!pixels) return std::nullopt;
    Raster out(width, height);
    out.dotsPerInch = dpi;
    if (!Unfilter(*pixels, width, height, out)) return std::nullopt;
    return out;
}

}  // namespace tabry::preview::test
