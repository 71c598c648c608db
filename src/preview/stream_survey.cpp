#include "preview/stream_survey.h"

#include <algorithm>

#include "preview/escp_interpreter.h"

namespace tabry::preview {

void SurveySink::Strike(const PrintMark& mark) {
    const int last = font_.LastColumn(mark.ch);
    if (last < 0) return;
    inked_ = true;
    const double right = mark.x + CellWidth(mark.style) * (last + 1) / font_.Width();
    result_.inkWidthInches = std::max(result_.inkWidthInches, right);
}

void SurveySink::EndPage() {
    if (inked_) ++result_.pictures;
    inked_ = false;
}

StreamSurvey SurveyStream(std::span<const std::uint8_t> bytes, PrinterModel model,
                          const Font& font) {
    SurveySink sink(font);
    InterpretStream(bytes, model, sink);
    return sink.Result();
}

}  // namespace tabry::preview
