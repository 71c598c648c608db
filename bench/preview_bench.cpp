// How long the preview takes for a run of 100 labels, and how much memory it needs:
//   - in process, the drawing and the encoding (PNG through libpng, PDF through cairo) into
//     memory, with the bytes each label takes;
//   - the program itself on a stream file, as a user runs it: wall time, and its peak memory
//     (ru_maxrss) as a counter.
// TABRY_PREVIEW_UNDER_TEST names another build of tabry-preview to measure the same way.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "preview/escp_interpreter.h"
#include "preview/label_geometry.h"
#include "preview/label_renderer.h"
#include "preview/label_stream.h"
#include "preview/pdf_labels.h"
#include "preview/png_writer.h"
#include "preview/stream_survey.h"

namespace tabry::preview {
namespace {

namespace fs = std::filesystem;

constexpr int Labels = 100;
constexpr int ProgramRuns = 5;

std::vector<std::uint8_t> HundredLabels() {
    return test::Bytes(test::LabelRun(test::LabelStock::Inch15, Labels));
}

// Survey, drawing and PNG encoding, as the program does them, but for the file writes.
void BmHundredLabelsToPng(benchmark::State& state) {
    const auto stream = HundredLabels();
    const Font& font = BuiltInFont();
    const int dpi = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const StreamSurvey survey = SurveyStream(stream, PrinterModel::Fx, font);
        LabelRenderer renderer(font, dpi, survey.widths,
                               [&](const LabelPicture& p) { bytes += EncodePng(p.raster).size(); });
        InterpretStream(stream, PrinterModel::Fx, renderer);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_label"] =
        static_cast<double>(bytes) / (static_cast<double>(state.iterations()) * Labels);
}
BENCHMARK(BmHundredLabelsToPng)->Arg(144)->Arg(300)->Unit(benchmark::kMillisecond);

// The same for a PDF of label-sized pages (drawn for 600 dpi whatever --dpi says).
void BmHundredLabelsToPdf(benchmark::State& state) {
    const auto stream = HundredLabels();
    const Font& font = BuiltInFont();
    const auto sheet = static_cast<SheetSize>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const StreamSurvey survey = SurveyStream(stream, PrinterModel::Fx, font);
        PdfLabels pdf(
            font, survey.widths, sheet,
            [&](std::span<const std::uint8_t> b) {
                bytes += b.size();
                return true;
            },
            [](const LabelDrawn&) {});
        InterpretStream(stream, PrinterModel::Fx, pdf);
        if (!pdf.Finish()) state.SkipWithError("cairo failed");
    }
    state.counters["bytes_per_label"] =
        static_cast<double>(bytes) / (static_cast<double>(state.iterations()) * Labels);
}
BENCHMARK(BmHundredLabelsToPdf)
    ->Arg(static_cast<int>(SheetSize::Label))
    ->Arg(static_cast<int>(SheetSize::A4))
    ->Unit(benchmark::kMillisecond);

// Runs the program to its end; its exit status and peak memory in kB.
std::pair<int, long> RunProgram(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

// tabry-preview on the stream of 100 labels in a file: "png" at a resolution, or "pdf".
void BmProgram(benchmark::State& state, const std::string& format, int dpi) {
    const char* other = std::getenv("TABRY_PREVIEW_UNDER_TEST");
    const std::string binary = other != nullptr ? other : TABRY_PREVIEW_BINARY;
    const fs::path dir =
        fs::temp_directory_path() / ("tabry-preview-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string input = (dir / "labels.prn").string();
    const std::string stream = test::LabelRun(test::LabelStock::Inch15, Labels);
    std::ofstream(input, std::ios::binary) << stream;
    std::vector<std::string> args = {binary, "--font=builtin", input};
    if (format == "pdf") {
        args.insert(args.end(), {"--pdf", "-o", (dir / "labels.pdf").string()});
    } else {
        args.insert(args.end(), {"--dpi=" + std::to_string(dpi), "-o", (dir / "png").string()});
    }
    long peak = 0;
    for (auto _ : state) {
        const auto [status, kilobytes] = RunProgram(args);
        if (status != 0) state.SkipWithError("tabry-preview failed");
        peak = std::max(peak, kilobytes);
    }
    std::uintmax_t written = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path() != input) written += entry.file_size();
    }
    state.counters["peak_rss_kB"] = static_cast<double>(peak);
    state.counters["output_bytes"] = static_cast<double>(written);
    fs::remove_all(dir);
}
BENCHMARK_CAPTURE(BmProgram, png_144, std::string("png"), 144)
    ->Iterations(ProgramRuns)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BmProgram, png_300, std::string("png"), 300)
    ->Iterations(ProgramRuns)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BmProgram, pdf, std::string("pdf"), 0)
    ->Iterations(ProgramRuns)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tabry::preview

BENCHMARK_MAIN();
