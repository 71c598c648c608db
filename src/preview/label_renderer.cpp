/*
 * Pages arrive as BeginPage, a Strike for each character, then EndPage. No picture is started
 * until a character with ink is struck, or until EndPage finds that a page without ink still
 * counts as a label. Each picture begins as a copy of a cached empty label, and the glyph stamps
 * are multiplied into it, so overstruck ink darkens. The constructor takes the first width from
 * LabelWidths and each SetUp takes the next, so the first entry covers pages before any SetUp.
 */
#include "preview/label_renderer.h"

#include <algorithm>
#include <cmath>

#include "preview/ink.h"
#include "preview/label_geometry.h"

namespace tabry::preview {

namespace {

// How far (x, y), a pixel centre, lies outside the rounded rectangle of the label's face,
// in pixels (negative inside).
double OutsideFace(double x, double y, int width, int height, double radius) {
    // Measures from the nearest point of the rectangle inset by the radius. With radius 10, the
    // pixel centre (0.5, 0.5) is 13.4 from (10, 10), so 3.4 outside. Both sides must be at least
    // twice the radius, as clamp needs ordered bounds.
    const double cx = std::clamp(x, radius, width - radius);
    const double cy = std::clamp(y, radius, height - radius);
    const double dx = x - cx, dy = y - cy;
    if (dx == 0 && dy == 0) return -std::min({x, y, width - x, height - y});
    return std::sqrt(dx * dx + dy * dy) - radius;
}

}  // namespace

Raster BlankLabel(int widthPx, int heightPx, int dotsPerInch) {
    Raster label(widthPx, heightPx, LabelFace);
    label.dotsPerInch = dotsPerInch;
    const double radius = CornerRadiusInches * dotsPerInch;
    // Only the rim and the corners differ from the face: the rows and columns within a corner
    // radius of an edge.
    const int band = static_cast<int>(std::ceil(radius)) + 1;
    auto paint = [&](int x, int y) {
        const double outside = OutsideFace(x + 0.5, y + 0.5, widthPx, heightPx, radius);
        if (outside > 0) {
            label.Set(x, y, BackingPaper);
        } else if (outside > -1) {
            label.Set(x, y, LabelOutline);
        }
    };
    for (int y = 0; y < heightPx; ++y) {
        const bool nearTopOrBottom = y < band || y >= heightPx - band;
        for (int x = 0; x < widthPx; ++x) {
            // With width 100 and band 11, x jumps from 11 to 89. The max keeps x from moving
            // backwards on a narrow label, which would loop forever.
            if (!nearTopOrBottom && x == band)
                x = std::max(band, widthPx - band);  // skip the middle
            paint(x, y);
        }
    }
    return label;
}

// widthPx_ reads the member widths_, so widths_ must stay declared before it.
LabelRenderer::LabelRenderer(const Font& font, int dotsPerInch, LabelWidths widths, Deliver deliver)
    : font_(font),
      dpi_(dotsPerInch),
      widths_(std::move(widths)),
      widthPx_(ToPixels(widths_.Next(), dotsPerInch)),
      deliver_(std::move(deliver)),
      stamps_(font, dotsPerInch) {}

void LabelRenderer::SetUp() {
    widthPx_ = ToPixels(widths_.Next(), dpi_);
}

void LabelRenderer::BeginPage(int lengthUnits) {
    pageLength_ = lengthUnits;
    inked_ = false;
    cutCharacters_ = 0;
}

void LabelRenderer::StartPicture() {
    const int heightPx = ToPixels(static_cast<double>(pageLength_) / UnitsPerInch, dpi_);
    if (blank_.Height() != heightPx || blank_.Width() != widthPx_)
        blank_ = BlankLabel(widthPx_, heightPx, dpi_);
    page_ = blank_;
    inked_ = true;
}

void LabelRenderer::Strike(const PrintMark& mark) {
    if (font_.Blank(mark.ch)) return;
    if (!inked_) StartPicture();
    constexpr int Subpixels = GlyphStamps::Subpixels;
    // The cell's corner to the nearest quarter pixel: whole pixels and a phase.
    const long qx = std::lround((LeftMarginInches + mark.x) * dpi_ * Subpixels);
    const long qy = std::lround(static_cast<double>(mark.y) / UnitsPerInch * dpi_ * Subpixels);
    // Rounds down for negative positions too, which keeps the phase in 0 to Subpixels - 1: with 4
    // subpixels, -5 gives pixel -2 and phase 3.
    const auto floorDiv = [](long q) {
        return q >= 0 ? q / Subpixels : -((-q + Subpixels - 1) / Subpixels);
    };
    const long px = floorDiv(qx), py = floorDiv(qy);
    const GlyphStamp& stamp = stamps_.For(mark, static_cast<int>(qx - px * Subpixels),
                                          static_cast<int>(qy - py * Subpixels));
    const Raster& image = stamp.image;
    bool cut = false;
    for (int j = stamp.inkTop; j <= stamp.inkBottom; ++j) {
        const int row = static_cast<int>(py) + stamp.top + j;
        const std::uint8_t* src = image.Row(j) + static_cast<std::size_t>(stamp.inkLeft) * 3;
        for (int i = stamp.inkLeft; i <= stamp.inkRight; ++i, src += 3) {
            // White would leave the page as it is, and off the label it must not count as cut ink.
            if (src[0] == 255 && src[1] == 255 && src[2] == 255) continue;
            const int col = static_cast<int>(px) + stamp.left + i;
            if (!page_.Contains(col, row)) {
                cut = true;
                continue;
            }
            std::uint8_t* dst = page_.Row(row) + static_cast<std::size_t>(col) * 3;
            // Multiplies with rounding: 200 under 100 gives 78, and 255 leaves the other value
            // unchanged.
            for (int k = 0; k < 3; ++k)
                dst[k] = static_cast<std::uint8_t>((dst[k] * src[k] + 127) / 255);
        }
    }
    if (cut) ++cutCharacters_;
}

void LabelRenderer::EndPage(bool fed) {
    if (!IsLabel(inked_, fed)) return;
    if (!inked_) StartPicture();  // a blank label
    ++delivered_;
    // The picture refers to page_ itself, so a receiver that keeps it must copy it before the next
    // label is drawn.
    deliver_(LabelPicture{delivered_, cutCharacters_, page_});
    inked_ = false;
}

}  // namespace tabry::preview
