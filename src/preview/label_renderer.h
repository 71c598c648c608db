#pragma once
// Draws each page of the form as a picture of one label: the label's face with its rounded
// corners and pale outline on the backing paper, and every struck character as the dots of
// its glyph. A blank page gives no picture.

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "preview/dot_painter.h"
#include "preview/font.h"
#include "preview/print_marks.h"
#include "preview/raster.h"

namespace tabry::preview {

struct LabelPicture {
    int number = 0;         // 1 for the first page with print on it
    int cutCharacters = 0;  // characters whose ink fell partly or wholly off the label
    const Raster& raster;
};

class LabelRenderer : public PageSink {
  public:
    using Deliver = std::function<void(const LabelPicture&)>;

    // Pre: `font` outlives the renderer.
    LabelRenderer(const Font& font, int dotsPerInch, double labelWidthInches, Deliver deliver);

    void BeginPage(int lengthUnits) override;
    void Strike(const PrintMark& mark) override;
    void EndPage() override;

    int PicturesDelivered() const { return delivered_; }

  private:
    // A character as struck on white paper, kept so each shape is drawn once: the glyph's
    // dots at one quarter-pixel position of its cell, in one style and colour.
    struct Stamp {
        int left = 0, top = 0;  // offset from the cell's anchor pixel
        Raster image;
    };

    void StartPicture();
    const Stamp& StampFor(const PrintMark& mark, int phaseX, int phaseY);
    Stamp DrawStamp(const PrintMark& mark, int phaseX, int phaseY) const;

    const Font& font_;
    int dpi_;
    int widthPx_;
    Deliver deliver_;
    DotPainter painter_;
    int pageLength_ = 0;
    bool inked_ = false;
    int cutCharacters_ = 0;
    std::unordered_map<std::uint64_t, Stamp> stamps_;
    int delivered_ = 0;
    Raster blank_;  // the empty label of the current page length, copied at each new picture
    Raster page_;
};

// The empty label: face, corners and outline.
Raster BlankLabel(int widthPx, int heightPx, int dotsPerInch);

}  // namespace tabry::preview
