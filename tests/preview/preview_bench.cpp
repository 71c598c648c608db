// How long the preview takes for a run of labels: interpreting, drawing and PNG encoding.
#include <benchmark/benchmark.h>

#include "preview/escp_interpreter.h"
#include "preview/label_geometry.h"
#include "preview/label_renderer.h"
#include "preview/label_stream.h"
#include "preview/png_writer.h"
#include "preview/stream_survey.h"

namespace tabry::preview {
namespace {

// Times the preview in memory on 100 labels, once as far as encoded PNG bytes and once as far as
// drawn pictures. Both benchmarks build the stream and fetch the font before the timed loop, then
// make a new renderer in each iteration and let InterpretStream drive it, which hands finished
// pictures to the callback.
constexpr int Labels = 100;

// The whole of tabry-preview's work for 100 labels but the file writes.
void BM_HundredLabelsToPng(benchmark::State& state) {
    const auto stream = test::Bytes(test::LabelRun(test::LabelStock::Inch15, Labels));
    const Font& font = BuiltInFont();
    const int dpi = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The survey has to come first: the renderer takes the label's width when it is made, and
        // that width is guessed from the survey's ink width.
        const StreamSurvey survey = SurveyStream(stream, PrinterModel::Fx, font);
        LabelRenderer renderer(font, dpi, GuessLabelWidth(survey.inkWidthInches),
                               [&](const LabelPicture& p) { bytes += EncodePng(p.raster).size(); });
        InterpretStream(stream, PrinterModel::Fx, renderer);
        benchmark::DoNotOptimize(bytes);
    }
    // The byte total runs over all iterations, hence the division by both: after 10 iterations it
    // covers 1000 labels.
    state.counters["png_bytes_per_label"] =
        static_cast<double>(bytes) / (state.iterations() * Labels);
}
BENCHMARK(BM_HundredLabelsToPng)->Arg(144)->Arg(300)->Unit(benchmark::kMillisecond);

// Drawing alone, without the encoding.
void BM_HundredLabelsDrawn(benchmark::State& state) {
    const auto stream = test::Bytes(test::LabelRun(test::LabelStock::Inch15, Labels));
    const Font& font = BuiltInFont();
    for (auto _ : state) {
        int pictures = 0;
        // The fixed width of 3.5 inches keeps the survey out of this timing.
        LabelRenderer renderer(font, DefaultDotsPerInch, 3.5,
                               [&](const LabelPicture&) { ++pictures; });
        InterpretStream(stream, PrinterModel::Fx, renderer);
        benchmark::DoNotOptimize(pictures);
    }
}
BENCHMARK(BM_HundredLabelsDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tabry::preview

BENCHMARK_MAIN();
