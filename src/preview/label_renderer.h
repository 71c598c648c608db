#pragma once
// Draws each label of the form as a picture: the label's face with its rounded corners and
// pale outline on the backing paper, and every struck character as the dots of its glyph. A
// label without print is a picture of the empty label.

#include <functional>

#include "preview/font.h"
#include "preview/glyph_stamps.h"
#include "preview/label_widths.h"
#include "preview/print_marks.h"
#include "preview/raster.h"

namespace tabry::preview {

struct LabelPicture {
    int number = 0;         // 1 for the first label of the stream
    int cutCharacters = 0;  // characters whose ink fell partly or wholly off the label
    const Raster& raster;
};

class LabelRenderer : public PageSink {
  public:
    using Deliver = std::function<void(const LabelPicture&)>;

    // Pre: `font` outlives the renderer.
    LabelRenderer(const Font& font, int dotsPerInch, LabelWidths widths, Deliver deliver);

    void SetUp() override;
    void BeginPage(int lengthUnits) override;
    void Strike(const PrintMark& mark) override;
    void EndPage(bool fed) override;

    int PicturesDelivered() const { return delivered_; }

  private:
    void StartPicture();

    const Font& font_;
    int dpi_;
    LabelWidths widths_;
    int widthPx_;  // of the current set-up
    Deliver deliver_;
    GlyphStamps stamps_;
    int pageLength_ = 0;
    bool inked_ = false;
    int cutCharacters_ = 0;
    int delivered_ = 0;
    Raster blank_;  // the empty label of the current size, copied at each new picture
    Raster page_;
};

// The empty label: face, corners and outline.
Raster BlankLabel(int widthPx, int heightPx, int dotsPerInch);

}  // namespace tabry::preview
