#include "preview/png_writer.h"

#include <png.h>

#include <cmath>

namespace tabry::preview {

namespace {

constexpr double MetresPerInch = 0.0254;
// The pictures are blank paper and the same few dot shapes over and over: deflate finds the
// shapes again in the plain rows, while the row filters turn the shaded rims of the dots into
// differences that repeat less (100 labels at 144 dpi: 2.1 MB unfiltered, 2.9 MB with the
// filters chosen row by row). zlib's default level; 9 saves 2 % in four times the time.
constexpr int CompressionLevel = 6;

void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng reports errors by longjmp: nothing here holds anything that would need unwinding.
bool Write(png_structp png, png_infop info, const Raster& raster) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(raster.Width()),
                 static_cast<png_uint_32>(raster.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (raster.dotsPerInch > 0) {
        const auto perMetre =
            static_cast<png_uint_32>(std::lround(raster.dotsPerInch / MetresPerInch));
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    }
    png_set_compression_level(png, CompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < raster.Height(); ++y) png_write_row(png, raster.Row(y));
    png_write_end(png, info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Raster& raster) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info != nullptr) {
        png_set_write_fn(png, &out, Append, NoFlush);
        if (!Write(png, info, raster)) out.clear();
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace tabry::preview
