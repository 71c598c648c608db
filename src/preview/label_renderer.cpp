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
    for (int y = 0; y < heightPx; ++y) {
        for (int x = 0; x < widthPx; ++x) {
            const double outside = OutsideFace(x + 0.5, y + 0.5, widthPx, heightPx, radius);
            if (outside > 0) {
                label.Set(x, y, BackingPaper);
            } else if (outside > -1) {
                label.Set(x, y, LabelOutline);
            }
        }
    }
    return label;
}

LabelRenderer::LabelRenderer(const Font& font, int dotsPerInch, double labelWidthInches, Deliver deliver)
    : font_(font),
      dpi_(dotsPerInch),
      widthPx_(ToPixels(labelWidthInches, dotsPerInch)),
      deliver_(std::move(deliver)),
      painter_(PinDiameterInches * dotsPerInch) {}

void LabelRenderer::BeginPage(int lengthUnits) {
    pageLength_ = lengthUnits;
    inked_ = false;
    cutDots_ = 0;
}

void LabelRenderer::StartPicture() {
    const int heightPx = ToPixels(static_cast<double>(pageLength_) / UnitsPerInch, dpi_);
    if (blank_.Height() != heightPx) blank_ = BlankLabel(widthPx_, heightPx, dpi_);
    page_ = blank_;
    inked_ = true;
}

void LabelRenderer::StrikeDot(double xInches, double yInches, std::uint8_t colour) {
    if (!painter_.Strike(page_, xInches * dpi_, yInches * dpi_, colour)) ++cutDots_;
}

void LabelRenderer::Strike(const PrintMark& mark) {
    if (font_.Blank(mark.ch)) return;
    if (!inked_) StartPicture();
    const PrintStyle& s = mark.style;
    const double colPitch = CellWidth(s) / font_.Width();
    const bool halfHeight = s.script != Script::None;
    const double rowPitch = CharacterHeightInches / font_.Height() / (halfHeight ? 2 : 1);
    const double top = static_cast<double>(mark.y) / UnitsPerInch +
                       (s.script == Script::Sub ? CharacterHeightInches / 2 : 0);
    const int strikes = s.doubleStrike ? 2 : 1;
    const int repeats = s.doubleWidth ? 2 : 1;  // double width prints every dot twice
    for (int r = 0; r < font_.Height(); ++r) {
        for (int c = 0; c < font_.Width(); ++c) {
            if (!font_.Dot(mark.ch, c, r)) continue;
            const double x = LeftMarginInches + mark.x + (c + 0.5) * colPitch;
            const double y = top + (r + 0.5) * rowPitch;
            for (int pass = 0; pass < strikes; ++pass) {
                for (int k = 0; k < repeats; ++k) {
                    StrikeDot(x + k * colPitch / 2, y + pass * DoubleStrikeDropInches, s.colour);
                }
            }
        }
    }
}

void LabelRenderer::EndPage() {
    if (!inked_) return;
    ++delivered_;
    deliver_(LabelPicture{delivered_, cutDots_, page_});
    inked_ = false;
}

}  // namespace tabry::preview
