#include "preview/label_renderer.h"

#include <algorithm>
#include <cmath>

#include "preview/ink.h"
#include "preview/label_geometry.h"

namespace tabry::preview {

namespace {

constexpr int Subpixels = 4;  // characters are placed to a quarter of a pixel
constexpr std::size_t MaxStamps = 4096;

// How far (x, y), a pixel centre, lies outside the rounded rectangle of the label's face,
// in pixels (negative inside).
double OutsideFace(double x, double y, int width, int height, double radius) {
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
            if (!nearTopOrBottom && x == band)
                x = std::max(band, widthPx - band);  // skip the middle
            paint(x, y);
        }
    }
    return label;
}

LabelRenderer::LabelRenderer(const Font& font, int dotsPerInch, double labelWidthInches,
                             Deliver deliver)
    : font_(font),
      dpi_(dotsPerInch),
      widthPx_(ToPixels(labelWidthInches, dotsPerInch)),
      deliver_(std::move(deliver)),
      painter_(PinDiameterInches * dotsPerInch) {}

void LabelRenderer::BeginPage(int lengthUnits) {
    pageLength_ = lengthUnits;
    inked_ = false;
    cutCharacters_ = 0;
}

void LabelRenderer::StartPicture() {
    const int heightPx = ToPixels(static_cast<double>(pageLength_) / UnitsPerInch, dpi_);
    if (blank_.Height() != heightPx) blank_ = BlankLabel(widthPx_, heightPx, dpi_);
    page_ = blank_;
    inked_ = true;
}

LabelRenderer::Stamp LabelRenderer::DrawStamp(const PrintMark& mark, int phaseX, int phaseY) const {
    const PrintStyle& s = mark.style;
    const double colPitch = CellWidth(s) / font_.Width() * dpi_;
    const bool halfHeight = s.script != Script::None;
    const double rowPitch = CharacterHeightInches / font_.Height() / (halfHeight ? 2 : 1) * dpi_;
    const double top = s.script == Script::Sub ? CharacterHeightInches / 2 * dpi_ : 0;
    const double drop = DoubleStrikeDropInches * dpi_;
    const int strikes = s.doubleStrike ? 2 : 1;
    const int repeats = s.doubleWidth ? 2 : 1;  // double width prints every dot twice
    // The stamp reaches a dot's width beyond the cell on every side.
    const int reach = static_cast<int>(std::ceil(PinDiameterInches * dpi_)) + 1;
    Stamp stamp;
    stamp.left = -reach;
    stamp.top = -reach;
    const int width = static_cast<int>(std::ceil(CellWidth(s) * dpi_)) + 2 * reach + 1;
    const int height =
        static_cast<int>(std::ceil(CharacterHeightInches * dpi_ + drop)) + 2 * reach + 1;
    stamp.image = Raster(width, height, {255, 255, 255});
    const double originX = reach + phaseX / static_cast<double>(Subpixels);
    const double originY = reach + phaseY / static_cast<double>(Subpixels);
    for (int r = 0; r < font_.Height(); ++r) {
        for (int c = 0; c < font_.Width(); ++c) {
            if (!font_.Dot(mark.ch, c, r)) continue;
            const double x = originX + (c + 0.5) * colPitch;
            const double y = originY + top + (r + 0.5) * rowPitch;
            for (int pass = 0; pass < strikes; ++pass) {
                for (int k = 0; k < repeats; ++k) {
                    painter_.Strike(stamp.image, x + k * colPitch / 2, y + pass * drop, s.colour);
                }
            }
        }
    }
    return stamp;
}

const LabelRenderer::Stamp& LabelRenderer::StampFor(const PrintMark& mark, int phaseX, int phaseY) {
    const PrintStyle& s = mark.style;
    const std::uint64_t key =
        mark.ch | (std::uint64_t{s.condensed} << 8) | (std::uint64_t{s.doubleWidth} << 9) |
        (std::uint64_t{s.doubleStrike} << 10) | (static_cast<std::uint64_t>(s.script) << 11) |
        (static_cast<std::uint64_t>(s.colour) << 16) | (static_cast<std::uint64_t>(phaseX) << 24) |
        (static_cast<std::uint64_t>(phaseY) << 32);
    if (const auto it = stamps_.find(key); it != stamps_.end()) return it->second;
    if (stamps_.size() >= MaxStamps) stamps_.clear();  // odd streams: keep the memory bounded
    return stamps_.emplace(key, DrawStamp(mark, phaseX, phaseY)).first->second;
}

void LabelRenderer::Strike(const PrintMark& mark) {
    if (font_.Blank(mark.ch)) return;
    if (!inked_) StartPicture();
    // The cell's corner to the nearest quarter pixel: whole pixels and a phase.
    const long qx = std::lround((LeftMarginInches + mark.x) * dpi_ * Subpixels);
    const long qy = std::lround(static_cast<double>(mark.y) / UnitsPerInch * dpi_ * Subpixels);
    const auto floorDiv = [](long q) {
        return q >= 0 ? q / Subpixels : -((-q + Subpixels - 1) / Subpixels);
    };
    const long px = floorDiv(qx), py = floorDiv(qy);
    const Stamp& stamp = StampFor(mark, static_cast<int>(qx - px * Subpixels),
                                  static_cast<int>(qy - py * Subpixels));
    const Raster& image = stamp.image;
    bool cut = false;
    for (int j = 0; j < image.Height(); ++j) {
        const int row = static_cast<int>(py) + stamp.top + j;
        const std::uint8_t* src = image.Row(j);
        for (int i = 0; i < image.Width(); ++i, src += 3) {
            if (src[0] == 255 && src[1] == 255 && src[2] == 255) continue;
            const int col = static_cast<int>(px) + stamp.left + i;
            if (!page_.Contains(col, row)) {
                cut = true;
                continue;
            }
            std::uint8_t* dst = page_.Row(row) + static_cast<std::size_t>(col) * 3;
            for (int k = 0; k < 3; ++k)
                dst[k] = static_cast<std::uint8_t>((dst[k] * src[k] + 127) / 255);
        }
    }
    if (cut) ++cutCharacters_;
}

void LabelRenderer::EndPage() {
    if (!inked_) return;
    ++delivered_;
    deliver_(LabelPicture{delivered_, cutCharacters_, page_});
    inked_ = false;
}

}  // namespace tabry::preview
