#include "preview/stream_survey.h"

#include <algorithm>

#include "preview/label_geometry.h"

namespace tabry::preview {

void SurveySink::Strike(const PrintMark& mark) {
    const int last = font_.LastColumn(mark.ch);
    if (last < 0) return;
    if (!inLine_ || mark.y != lineY_) {
        EndLine();
        inLine_ = true;
        lineY_ = mark.y;
    }
    const double right = mark.x + CellWidth(mark.style) * (last + 1) / font_.Width();
    lineRight_ = std::max(lineRight_, right);
}

void SurveySink::EndLine() {
    if (!inLine_) return;
    ++lines_;
    if (lineRight_ > longest_) {
        secondLongest_ = longest_;
        longest_ = lineRight_;
    } else {
        secondLongest_ = std::max(secondLongest_, lineRight_);
    }
    inLine_ = false;
    lineRight_ = 0;
}

void SurveySink::EndPage(bool fed) {
    EndLine();
    if (IsLabel(lines_ > 0, fed)) {
        ++result_.labels;
        if (lines_ > 0) setUpReach_ = std::max(setUpReach_, lines_ > 1 ? secondLongest_ : longest_);
    }
    lines_ = 0;
    longest_ = secondLongest_ = 0;
}

void SurveySink::SetUp() {
    result_.widths.Add(setUpReach_ > 0 ? GuessLabelWidth(setUpReach_) : 0);
    setUpReach_ = 0;
}

StreamSurveyor::StreamSurveyor(PrinterModel model, const Font& font, int maxLabels)
    : sink_(font), interpreter_(model, sink_), maxLabels_(maxLabels) {}

bool StreamSurveyor::Feed(std::span<const std::uint8_t> bytes) {
    if (stop_ != SurveyStop::None) return false;
    interpreter_.Feed(bytes);
    Judge();
    return stop_ == SurveyStop::None;
}

StreamSurvey StreamSurveyor::Finish() {
    if (stop_ == SurveyStop::None) {
        interpreter_.Finish();
        Judge();
    }
    sink_.Finish();
    StreamSurvey survey = sink_.Result();
    survey.skipped = interpreter_.Skipped();
    survey.bytes = interpreter_.BytesRead();
    return survey;
}

void StreamSurveyor::Judge() {
    const std::uint64_t read = interpreter_.BytesRead();
    if (read >= JudgedFromBytes &&
        interpreter_.Skipped().unknown * MostBytesPerUnknownCode > read) {
        stop_ = SurveyStop::NotAPrinterStream;
    } else if (sink_.Result().labels > maxLabels_) {
        stop_ = SurveyStop::TooManyLabels;
    }
}

StreamSurvey SurveyStream(std::span<const std::uint8_t> bytes, PrinterModel model,
                          const Font& font) {
    SurveySink sink(font);
    const SkippedCodes skipped = InterpretStream(bytes, model, sink);
    sink.Finish();
    StreamSurvey survey = sink.Result();
    survey.skipped = skipped;
    survey.bytes = bytes.size();
    return survey;
}

}  // namespace tabry::preview
