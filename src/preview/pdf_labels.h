#pragma once
// Draws the labels of the form as PDF pages through cairo: one page the size of each label,
// or A4 and Letter sheets with the labels in a grid and cut marks at their corners. The ink is
// the PNG pictures' own, from the same dots: each character is a picture of its dots drawn
// for 600 dpi, put down once in the file and placed wherever the character is struck, its ink
// multiplied with what lies below as on paper. The paper itself is left unprinted.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>

#include "preview/font.h"
#include "preview/glyph_stamps.h"
#include "preview/label_widths.h"
#include "preview/preview_options.h"
#include "preview/print_marks.h"
#include "preview/sheet_layout.h"

namespace tabry::preview {

inline constexpr int PdfDotsPerInch = 600;
// A label holds about a thousand characters; beyond this many, a page's further print is left
// out so that an odd stream cannot make a page of unbounded size.
inline constexpr int MaxMarksPerLabel = 20000;

struct LabelDrawn {
    int number = 0;         // 1 for the first label of the stream
    int cutCharacters = 0;  // characters whose ink fell partly or wholly off the label
    int droppedMarks = 0;   // characters left out past MaxMarksPerLabel
};

class PdfLabels : public PageSink {
  public:
    // Receives the bytes of the file as they are made; returns false when they could not be
    // written.
    using Write = std::function<bool(std::span<const std::uint8_t>)>;
    using Deliver = std::function<void(const LabelDrawn&)>;

    // Pre: `font` outlives the writer.
    PdfLabels(const Font& font, LabelWidths widths, SheetSize sheet, Write write, Deliver deliver);
    ~PdfLabels() override;
    PdfLabels(const PdfLabels&) = delete;
    PdfLabels& operator=(const PdfLabels&) = delete;

    void SetUp() override;
    void BeginPage(int lengthUnits) override;
    void Strike(const PrintMark& mark) override;
    void EndPage(bool fed) override;

    // Ends the document; false when cairo failed or the bytes could not be written.
    bool Finish();

  private:
    struct SurfaceFree {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
    // A character's picture in the file: its corner and its ink box, in inches from the
    // cell's corner.
    struct PdfStamp {
        Surface surface;
        double left = 0, top = 0;
        double inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
    };

    static cairo_status_t WriteBytes(void* closure, const unsigned char* data, unsigned length);
    void StartLabel();
    void EndLabel();
    void DrawCutMarks();
    const PdfStamp& StampFor(const PrintMark& mark);

    const Font& font_;
    LabelWidths widths_;
    double widthInches_;  // of the current set-up
    SheetSize sheet_;
    Write write_;
    Deliver deliver_;
    bool writeFailed_ = false;
    GlyphStamps stamps_;
    std::unordered_map<std::uint64_t, PdfStamp> pdfStamps_;
    SheetLayout layout_;
    bool sheetOpen_ = false;
    Surface surface_;
    cairo_t* cr_ = nullptr;
    int pageLength_ = 0;
    double heightInches_ = 0;
    bool started_ = false;
    int marks_ = 0;
    int cutCharacters_ = 0;
    int delivered_ = 0;
};

}  // namespace tabry::preview
