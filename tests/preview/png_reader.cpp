/*
 * Decodes PNG bytes into a Raster through libpng. A file is first read whole into memory; libpng
 * then pulls its input from that memory through a callback that moves a read position forward. An
 * error that libpng raises while decoding jumps back into Decode, so a caller gets an empty
 * optional and never half a picture.
 */
#include "preview/png_reader.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace tabry::preview::test {

namespace {

constexpr double MetresPerInch = 0.0254;

struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // The position never passes the size, so the subtraction cannot wrap. png_error does not
    // return, so the copy runs only when enough bytes are left.
    if (source->bytes.size() - source->at < length) png_error(png, "cut off");
    std::copy_n(source->bytes.begin() + static_cast<std::ptrdiff_t>(source->at), length, out);
    source->at += length;
}

// Any colour type and depth comes out as 8-bit RGB.
void AskForRgb(png_structp png, png_infop info) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY ||
        png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // Only after this call does png_get_rowbytes count the conversions asked for above, which
    // Decode's check against the stride needs.
    png_read_update_info(png, info);
}

bool Decode(png_structp png, png_infop info, Raster& raster) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    AskForRgb(png, info);
    raster = Raster(static_cast<int>(png_get_image_width(png, info)),
                    static_cast<int>(png_get_image_height(png, info)));
    if (png_get_rowbytes(png, info) != raster.Stride()) return false;
    for (int y = 0; y < raster.Height(); ++y) png_read_row(png, raster.Row(y), nullptr);
    png_read_end(png, nullptr);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    // Without a pHYs chunk in metres the raster keeps the resolution it has. As an example, 5669
    // dots per metre times 0.0254 is 143.99, which rounds to 144.
    if (png_get_pHYs(png, info, &x, &y, &unit) != 0 && unit == PNG_RESOLUTION_METER)
        raster.dotsPerInch = static_cast<int>(std::lround(x * MetresPerInch));
    return true;
}

}  // namespace

std::optional<Raster> DecodePng(std::span<const std::uint8_t> file) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    Source source{file};
    Raster raster;
    bool ok = false;
    if (info != nullptr) {
        png_set_read_fn(png, &source, ReadFromMemory);
        ok = Decode(png, info, raster);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return std::nullopt;
    return raster;
}

std::optional<Raster> ReadPngFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)),
                                          std::istreambuf_iterator<char>());
    return DecodePng(bytes);
}

}  // namespace tabry::preview::test
