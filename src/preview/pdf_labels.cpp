/*
 * Places each struck character as a small picture on a cairo PDF surface, which hands the file's
 * bytes to the write callback. Within a page the calls run BeginPage, Strike, EndPage, and a label
 * is opened only at its first inked character, or in EndPage when a page without ink counts as a
 * label. Positions are kept in inches and turned into points when drawn. Finish comes last, as it
 * closes the open sheet and completes the file.
 */
#include "preview/pdf_labels.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <string>

#include "preview/label_geometry.h"

namespace tabry::preview {

namespace {

// The file holds at most this many character pictures apart at once; cairo still puts each
// one into the file only once, known by its name.
constexpr std::size_t KeptPdfStamps = 256;
constexpr std::size_t KeptRasterStamps = 16;
// With 72 points to the inch, a dot is 0.12 points wide.
constexpr double PointsPerDot = PointsPerInch / PdfDotsPerInch;
constexpr std::string_view StampNamePrefix = "tabry-stamp-";
// Cut marks: thin lines in the gap beside each corner, clear of the neighbour's.
constexpr double CutMarkOffset = 3;
constexpr double CutMarkLength = 5;
constexpr double CutMarkWidth = 0.3;
// The page a label-sized document starts with, before the first label gives its size.
constexpr double FirstPageInches = 1.5;

// SheetSize::Label gives A4 here as well, but then layout_ is never asked for a place.
PaperSize PaperOf(SheetSize sheet) {
    return sheet == SheetSize::Letter ? LetterPaper : A4Paper;
}

// The stamp as a cairo picture: white paper and the ink, 32 bits a pixel.
cairo_surface_t* ToSurface(const Raster& image) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.Width(), image.Height());
    // A surface in error has no pixel memory to fill, so it is returned as it is.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    // Cairo requires a flush before its pixels are changed directly and mark_dirty afterwards, or
    // it may go on using an older copy.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.Height(); ++y) {
        // RGB24 holds each pixel in a native 32-bit word with red in bits 16 to 23, so (255, 128,
        // 0) becomes 0x00FF8000. Rows are stepped by the stride, which is in bytes.
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint8_t* src = image.Row(y);
        for (int x = 0; x < image.Width(); ++x, src += 3)
            row[x] = (std::uint32_t{src[0]} << 16) | (std::uint32_t{src[1]} << 8) | src[2];
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// Names the picture so that cairo writes it once however often it is made again.
void Name(cairo_surface_t* s, std::uint64_t key) {
    // Cairo keeps the pointer rather than a copy of the text, so the string lives on the heap
    // until the surface releases it through the callback. If the call fails, cairo has not taken
    // it over and it is deleted here.
    auto* name = new std::string(std::string(StampNamePrefix) + std::to_string(key));
    const auto status = cairo_surface_set_mime_data(
        s, CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<const unsigned char*>(name->data()),
        name->size(), [](void* n) { delete static_cast<std::string*>(n); }, name);
    if (status != CAIRO_STATUS_SUCCESS) delete name;
}

}  // namespace

PdfLabels::PdfLabels(const Font& font, LabelWidths widths, SheetSize sheet, Write write,
                     Deliver deliver)
    : font_(font),
      widths_(std::move(widths)),
      widthInches_(widths_.Next()),
      sheet_(sheet),
      write_(std::move(write)),
      deliver_(std::move(deliver)),
      stamps_(font, PdfDotsPerInch, KeptRasterStamps),
      layout_(PaperOf(sheet)) {
    const PaperSize first = sheet == SheetSize::Label ? PaperSize{widthInches_ * PointsPerInch,
                                                                  FirstPageInches * PointsPerInch}
                                                      : PaperOf(sheet);
    // Cairo keeps `this` for WriteBytes, so the object must stay at one address.
    surface_.reset(
        cairo_pdf_surface_create_for_stream(WriteBytes, this, first.width, first.height));
    cr_ = cairo_create(surface_.get());
}

PdfLabels::~PdfLabels() {
    // The context holds a reference to the surface and must go first. surface_ is declared after
    // write_ and writeFailed_ and so is destroyed before them; if Finish was not called, cairo
    // writes the rest of the file at that point and still needs both.
    cairo_destroy(cr_);
    pdfStamps_.clear();
}

cairo_status_t PdfLabels::WriteBytes(void* closure, const unsigned char* data, unsigned length) {
    auto* self = static_cast<PdfLabels*>(closure);
    // After one failure the callback is not called again, and the flag stays set for Finish.
    if (!self->writeFailed_ && !self->write_({data, length})) self->writeFailed_ = true;
    return self->writeFailed_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

void PdfLabels::SetUp() {
    widthInches_ = widths_.Next();
}

void PdfLabels::BeginPage(int lengthUnits) {
    pageLength_ = lengthUnits;
    started_ = false;
    marks_ = 0;
    cutCharacters_ = 0;
}

void PdfLabels::StartLabel() {
    started_ = true;
    heightInches_ = static_cast<double>(pageLength_) / UnitsPerInch;
    const double width = widthInches_ * PointsPerInch, height = heightInches_ * PointsPerInch;
    // Matched by the restore in EndLabel, which undoes the placement, scale, clip and operator
    // together.
    cairo_save(cr_);
    if (sheet_ == SheetSize::Label) {
        // Cairo wants the page size set before anything is drawn on the page.
        cairo_pdf_surface_set_size(surface_.get(), width, height);
    } else {
        const Placement at = layout_.Place(width, height);
        // Without the check of sheetOpen_, a new sheet reported for the first label would put an
        // empty page in front.
        if (at.newSheet && sheetOpen_) cairo_show_page(cr_);
        sheetOpen_ = true;
        cairo_translate(cr_, at.x, at.y);
        cairo_scale(cr_, at.scale, at.scale);
        // The marks lie outside the label, so they must be drawn before the clip.
        DrawCutMarks();
        cairo_rectangle(cr_, 0, 0, width, height);
        cairo_clip(cr_);
    }
    cairo_set_operator(cr_, CAIRO_OPERATOR_MULTIPLY);
}

void PdfLabels::DrawCutMarks() {
    const double w = widthInches_ * PointsPerInch, h = heightInches_ * PointsPerInch;
    cairo_save(cr_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, CutMarkWidth);
    // Marks point away from the label: at the top right corner (w, 0) one runs from w + 3 to w +
    // 8, the other from -3 to -8.
    for (const double x : {0.0, w}) {
        for (const double y : {0.0, h}) {
            const double dx = x == 0 ? -1 : 1, dy = y == 0 ? -1 : 1;
            cairo_move_to(cr_, x + dx * CutMarkOffset, y);
            cairo_line_to(cr_, x + dx * (CutMarkOffset + CutMarkLength), y);
            cairo_move_to(cr_, x, y + dy * CutMarkOffset);
            cairo_line_to(cr_, x, y + dy * (CutMarkOffset + CutMarkLength));
        }
    }
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

const PdfLabels::PdfStamp& PdfLabels::StampFor(const PrintMark& mark) {
    // The phase is always zero, since cairo can place a picture at fractions of a dot and one
    // picture serves every position.
    const std::uint64_t key = GlyphStamps::Key(mark, 0, 0);
    if (const auto it = pdfStamps_.find(key); it != pdfStamps_.end()) return it->second;
    // Pictures already painted stay valid, as cairo holds its own references. A reference returned
    // earlier does not, so it must not be kept across calls.
    if (pdfStamps_.size() >= KeptPdfStamps) pdfStamps_.clear();
    const GlyphStamp& g = stamps_.For(mark, 0, 0);
    PdfStamp stamp;
    stamp.surface.reset(ToSurface(g.image));
    Name(stamp.surface.get(), key);
    const auto inches = [](int pixels) { return pixels / static_cast<double>(PdfDotsPerInch); };
    stamp.left = inches(g.left);
    stamp.top = inches(g.top);
    stamp.inkLeft = inches(g.left + g.inkLeft);
    stamp.inkTop = inches(g.top + g.inkTop);
    // inkRight and inkBottom are the last inked dots, and the 1 reaches their far edge: left 5 and
    // inkRight 24 give 30 dots, or 0.05 inch.
    stamp.inkRight = inches(g.left + g.inkRight + 1);
    stamp.inkBottom = inches(g.top + g.inkBottom + 1);
    return pdfStamps_.emplace(key, std::move(stamp)).first->second;
}

void PdfLabels::Strike(const PrintMark& mark) {
    if (font_.Blank(mark.ch)) return;
    if (!started_) StartLabel();
    // Marks past the limit are still counted, so EndLabel can report them: 20005 marks give 5
    // dropped.
    if (++marks_ > MaxMarksPerLabel) return;
    const PdfStamp& stamp = StampFor(mark);
    const double x = LeftMarginInches + mark.x;
    const double y = static_cast<double>(mark.y) / UnitsPerInch;
    if (x + stamp.inkLeft < 0 || y + stamp.inkTop < 0 || x + stamp.inkRight > widthInches_ ||
        y + stamp.inkBottom > heightInches_) {
        ++cutCharacters_;
    }
    cairo_save(cr_);
    // The move is in points, so it must come before the scale that makes one picture pixel one
    // dot.
    cairo_translate(cr_, (x + stamp.left) * PointsPerInch, (y + stamp.top) * PointsPerInch);
    cairo_scale(cr_, PointsPerDot, PointsPerDot);
    cairo_set_source_surface(cr_, stamp.surface.get(), 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void PdfLabels::EndPage(bool fed) {
    // A label with ink is ended whatever `fed` says.
    if (!started_ && !IsLabel(false, fed)) return;
    if (!started_) StartLabel();  // a blank label
    EndLabel();
}

void PdfLabels::EndLabel() {
    cairo_restore(cr_);
    // On A4 or Letter the page stays open for further labels, until StartLabel needs a new sheet
    // or Finish ends the last.
    if (sheet_ == SheetSize::Label) cairo_show_page(cr_);
    started_ = false;
    ++delivered_;
    deliver_({delivered_, cutCharacters_, std::max(0, marks_ - MaxMarksPerLabel)});
}

bool PdfLabels::Finish() {
    if (sheetOpen_) cairo_show_page(cr_);
    sheetOpen_ = false;
    // Finishing writes the end of the file, so errors can only be judged after it.
    cairo_surface_finish(surface_.get());
    return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS && !writeFailed_;
}

}  // namespace tabry::preview
