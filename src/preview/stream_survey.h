#pragma once
// A first look at a stream before drawing it: how many labels it holds, the label width of each
// page set-up when none is named, and, when no printer model is named, which one it is for: LQ
// when it uses a code only LQ printers have (every LQ label selects its colours), else FX. It
// stops early on a stream of too many labels, and on input that is not a printer stream at all
// (random bytes, zeros): such input is mostly control bytes and codes that mean nothing to the
// printers.
//
// A label's width is the narrowest stock that holds its lines but the longest one: a line
// that runs past the label (a figure too wide for its place) is print off the label's edge,
// as it would be on the printer, and does not make the label wider. A label of one line is as
// wide as that line. Every label of a set-up gets the widest width its labels need.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "escp/printer_model.h"
#include "preview/escp_interpreter.h"
#include "preview/font.h"
#include "preview/label_widths.h"
#include "preview/print_marks.h"

namespace tabry::preview {

// Input is judged once this much of it has been read, and taken for no printer stream when
// more than one byte in this many is an unknown code. Real streams hold none.
inline constexpr std::uint64_t JudgedFromBytes = 512;
inline constexpr std::uint64_t MostBytesPerUnknownCode = 100;

struct StreamSurvey {
    int labels = 0;  // pages that give a picture (see IsLabel)
    LabelWidths widths;
    SkippedCodes skipped;
    std::uint64_t bytes = 0;                // read, to the end or to where the survey stopped
    PrinterModel model = PrinterModel::Fx;  // named, or told by the stream
};

enum class SurveyStop { None, TooManyLabels, NotAPrinterStream };

class SurveySink : public PageSink {
  public:
    explicit SurveySink(const Font& font) : font_(font) {}

    void SetUp() override;
    void BeginPage(int) override {}
    void Strike(const PrintMark& mark) override;
    void EndPage(bool fed) override;
    // The end of the stream: the last set-up is complete.
    void Finish() { SetUp(); }

    const StreamSurvey& Result() const { return result_; }

  private:
    void EndLine();

    const Font& font_;
    StreamSurvey result_;
    // The line under way: its position and how far its print reaches, in inches.
    bool inLine_ = false;
    int lineY_ = 0;
    double lineRight_ = 0;
    // The page under way: its lines, and the reach of its two longest.
    int lines_ = 0;
    double longest_ = 0, secondLongest_ = 0;
    // The set-up under way: the widest print its labels need, 0 while it has none.
    double setUpReach_ = 0;
};

class StreamSurveyor {
  public:
    // `model`: none: the stream tells it. It is then read for both models at once, since the
    // codes that tell may come late, and the one it turns out to be for gives the survey.
    StreamSurveyor(std::optional<PrinterModel> model, const Font& font, int maxLabels);

    // The next bytes; false once the survey has stopped (the rest need not be read).
    bool Feed(std::span<const std::uint8_t> bytes);
    // The end of the stream.
    StreamSurvey Finish();
    SurveyStop Stopped() const { return stop_; }

  private:
    struct Reading {
        Reading(PrinterModel m, const Font& font) : model(m), sink(font), interpreter(m, sink) {}
        PrinterModel model;
        SurveySink sink;
        EscpInterpreter interpreter;
    };
    const Reading& Chosen() const;
    void Judge();

    std::unique_ptr<Reading> first_;  // the named model, else FX
    std::unique_ptr<Reading> lq_;     // LQ, while the stream may still tell it
    int maxLabels_;
    SurveyStop stop_ = SurveyStop::None;
};

// The whole stream at once, to its end whatever it holds.
StreamSurvey SurveyStream(std::span<const std::uint8_t> bytes, PrinterModel model,
                          const Font& font);

}  // namespace tabry::preview
