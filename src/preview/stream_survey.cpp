/*
 * Runs a stream through the interpreter into a sink that keeps figures instead of drawing. Feed
 * hands on one piece and then has Judge weigh the totals, so a stop falls between pieces. Finish
 * comes last and joins the sink's figures with the interpreter's; SurveyStream does this in one
 * call without judging.
 */
#include "preview/stream_survey.h"

#include <algorithm>

namespace tabry::preview {

void SurveySink::Strike(const PrintMark& mark) {
    const int last = font_.LastColumn(mark.ch);
    if (last < 0) return;
    inked_ = true;
    // Only the inked part of the cell counts: with last = 4 in a font 8 columns wide, 5/8 of the
    // cell is added to x.
    const double right = mark.x + CellWidth(mark.style) * (last + 1) / font_.Width();
    result_.inkWidthInches = std::max(result_.inkWidthInches, right);
}

void SurveySink::EndPage(bool fed) {
    if (IsLabel(inked_, fed)) ++result_.labels;
    inked_ = false;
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
    // After a stop the figures stay as they were; otherwise ending the stream may still change
    // them, hence the second Judge.
    if (stop_ == SurveyStop::None) {
        interpreter_.Finish();
        Judge();
    }
    StreamSurvey survey = sink_.Result();
    survey.skipped = interpreter_.Skipped();
    survey.bytes = interpreter_.BytesRead();
    return survey;
}

void StreamSurveyor::Judge() {
    const std::uint64_t read = interpreter_.BytesRead();
    // At 1000 bytes, 10 unknown codes pass and 11 stop the survey.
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
    StreamSurvey survey = sink.Result();
    survey.skipped = skipped;
    survey.bytes = bytes.size();
    return survey;
}

}  // namespace tabry::preview
