// Fuzz target: arbitrary bytes as a printer stream. The first byte picks the printer model
// and whether the label width is guessed; every picture is encoded and read back, and must
// come back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "preview/escp_interpreter.h"
#include "preview/label_geometry.h"
#include "preview/label_renderer.h"
#include "preview/png_reader.h"
#include "preview/png_writer.h"
#include "preview/stream_survey.h"

namespace {

// Pictures beyond this many per input are drawn but not encoded, to keep each run short; a
// low resolution does the same for the drawing, which works alike at any.
constexpr int EncodedPerInput = 1;
constexpr int FuzzDotsPerInch = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tabry::preview;
    if (size == 0) return 0;
    const auto model = (data[0] & 1) ? tabry::PrinterModel::Lq : tabry::PrinterModel::Fx;
    const bool guessWidth = (data[0] & 2) != 0;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    const Font& font = BuiltInFont();
    const StreamSurvey survey = SurveyStream(stream, model, font);
    const LabelWidths widths = guessWidth ? survey.widths : LabelWidths::Fixed(3.5);
    int pictures = 0;
    LabelRenderer renderer(font, FuzzDotsPerInch, widths, [&](const LabelPicture& p) {
        if (++pictures > EncodedPerInput) return;
        const auto back = tabry::preview::test::DecodePng(EncodePng(p.raster));
        if (!back || back->Width() != p.raster.Width() || back->Height() != p.raster.Height())
            std::abort();
        for (int y = 0; y < p.raster.Height(); ++y) {
            if (std::memcmp(back->Row(y), p.raster.Row(y), p.raster.Stride()) != 0) std::abort();
        }
    });
    InterpretStream(stream, model, renderer);
    if (pictures != survey.labels) std::abort();  // both passes must see the same labels
    return 0;
}
