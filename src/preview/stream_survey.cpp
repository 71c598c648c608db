#include "preview/stream_survey.h"

#include <algorithm>

namespace tabry::preview {

void SurveySink::Strike(const PrintMark& mark) {
    const int last = font_.LastColumn(mark.ch);
    if (last < 0) return;
    inked_ = true;
    const double right = mark.x + CellWidth(mark.style) * (last + 1) / font_.Width();
    result_.inkWidthInches = std::max(result_.inkWidthInches, right);
}

void SurveySink::EndPage(bool fed) {
    if (IsLabel(inked_, fed)) ++result_.labels;
    inked_ = false;
}

StreamSurveyor::StreamSurveyor(std::optional<PrinterModel> model, const Font& font, int maxLabels)
    : first_(std::make_unique<Reading>(model.value_or(PrinterModel::Fx), font)),
      lq_(model ? nullptr : std::make_unique<Reading>(PrinterModel::Lq, font)),
      maxLabels_(maxLabels) {}

const StreamSurveyor::Reading& StreamSurveyor::Chosen() const {
    return lq_ && first_->interpreter.SawLqCode() ? *lq_ : *first_;
}

bool StreamSurveyor::Feed(std::span<const std::uint8_t> bytes) {
    if (stop_ != SurveyStop::None) return false;
    first_->interpreter.Feed(bytes);
    if (lq_) lq_->interpreter.Feed(bytes);
    Judge();
    return stop_ == SurveyStop::None;
}

StreamSurvey StreamSurveyor::Finish() {
    if (stop_ == SurveyStop::None) {
        first_->interpreter.Finish();
        if (lq_) lq_->interpreter.Finish();
        Judge();
    }
    const Reading& chosen = Chosen();
    StreamSurvey survey = chosen.sink.Result();
    survey.skipped = chosen.interpreter.Skipped();
    survey.bytes = chosen.interpreter.BytesRead();
    survey.model = chosen.model;
    return survey;
}

void StreamSurveyor::Judge() {
    const Reading& chosen = Chosen();
    const std::uint64_t read = chosen.interpreter.BytesRead();
    if (read >= JudgedFromBytes &&
        chosen.interpreter.Skipped().unknown * MostBytesPerUnknownCode > read) {
        stop_ = SurveyStop::NotAPrinterStream;
    } else if (chosen.sink.Result().labels > maxLabels_) {
        stop_ = SurveyStop::TooManyLabels;
    }
}

StreamSurvey SurveyStream(std::span<const std::uint8_t> bytes, PrinterModel model,
                          const Font& font) {
    SurveySink sink(font);
    const SkippedCodes skipped = InterpretStream(bytes, model, sink);
    StreamSurvey survey = sink.Result();
    survey.skipped = skipped;
    survey.bytes = bytes.size();
    survey.model = model;
    return survey;
}

}  // namespace tabry::preview
