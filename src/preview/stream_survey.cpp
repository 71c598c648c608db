/*
 * Measures a stream without drawing it. The interpreter's strikes are gathered into lines, lines
 * into pages and pages into set-ups, each level resetting its running figures as it closes.
 * StreamSurveyor feeds the same bytes to one or two such readings and judges the chosen one after
 * every piece, so Finish must come last to close what is still open.
 */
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
    // Reach ends at the glyph's last inked column, not at its cell: column 5 of an 8-wide font in
    // a 0.1 inch cell gives x + 0.1 * 6 / 8, or x + 0.075.
    const double right = mark.x + CellWidth(mark.style) * (last + 1) / font_.Width();
    lineRight_ = std::max(lineRight_, right);
}

void SurveySink::EndLine() {
    if (!inLine_) return;
    ++lines_;
    // Lines of 3, 5 and 4 inches leave longest_ at 5 and secondLongest_ at 4; two equal longest
    // lines fill both.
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
    // A set-up without print still adds an entry, 0.
    result_.widths.Add(setUpReach_ > 0 ? GuessLabelWidth(setUpReach_) : 0);
    setUpReach_ = 0;
}

StreamSurveyor::StreamSurveyor(std::optional<PrinterModel> model, const Font& font, int maxLabels)
    : first_(std::make_unique<Reading>(model.value_or(PrinterModel::Fx), font)),
      lq_(model ? nullptr : std::make_unique<Reading>(PrinterModel::Lq, font)),
      maxLabels_(maxLabels) {}

const StreamSurveyor::Reading& StreamSurveyor::Chosen() const {
    // The answer can change from FX to LQ between two pieces; both readings have had every byte,
    // so nothing is read again.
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
    // After an early stop the interpreters stay unfinished, but the sinks below still close their
    // last set-up.
    if (stop_ == SurveyStop::None) {
        first_->interpreter.Finish();
        if (lq_) lq_->interpreter.Finish();
        Judge();
    }
    first_->sink.Finish();
    if (lq_) lq_->sink.Finish();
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
    // At 512 bytes read, 6 unknown codes stop the survey (600 > 512) and 5 do not.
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
    sink.Finish();
    StreamSurvey survey = sink.Result();
    survey.skipped = skipped;
    survey.bytes = bytes.size();
    survey.model = model;
    return survey;
}

}  // namespace tabry::preview
