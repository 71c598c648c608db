#pragma once
// A first look at a stream before drawing it: how many pages carry print, and how far the
// print reaches across, which gives the label width when none is named.

#include <cstdint>
#include <span>

#include "escp/printer_model.h"
#include "preview/font.h"
#include "preview/print_marks.h"

namespace tabry::preview {

struct StreamSurvey {
    int pictures = 0;           // pages with at least one dot
    double inkWidthInches = 0;  // from the left margin to the right edge of the widest print
};

class SurveySink : public PageSink {
  public:
    explicit SurveySink(const Font& font) : font_(font) {}

    void BeginPage(int) override { inked_ = false; }
    void Strike(const PrintMark& mark) override;
    void EndPage() override;

    const StreamSurvey& Result() const { return result_; }

  private:
    const Font& font_;
    bool inked_ = false;
    StreamSurvey result_;
};

StreamSurvey SurveyStream(std::span<const std::uint8_t> bytes, PrinterModel model,
                          const Font& font);

}  // namespace tabry::preview
