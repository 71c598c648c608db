#include "preview/preview_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "preview/escp_interpreter.h"
#include "preview/label_geometry.h"
#include "preview/label_renderer.h"
#include "preview/output_names.h"
#include "preview/png_writer.h"
#include "preview/preview_options.h"
#include "preview/psf_font.h"
#include "preview/stream_survey.h"

namespace tabry::preview {

namespace {

constexpr std::string_view Program = "tabry-preview";
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
// Progress is reported for runs of at least this many labels, every tenth of the way.
constexpr int ProgressFromPictures = 20;
constexpr int ProgressSteps = 10;
constexpr std::string_view BuiltInFontName = "builtin";

std::optional<std::vector<std::uint8_t>> ReadAll(std::istream& in) {
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadInput(const std::string& name,
                                                   std::istream& stdinStream, std::string& error) {
    if (name == "-") {
        auto bytes = ReadAll(stdinStream);
        if (!bytes) error = "read error";
        return bytes;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(name, ec)) {
        error = "Is a directory";
        return std::nullopt;
    }
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    auto bytes = ReadAll(file);
    if (!bytes) error = std::strerror(errno);
    return bytes;
}

// Writes the whole file, or says why it could not.
bool WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}

struct FontChoice {
    std::optional<Font> loaded;
    const Font& Get() const { return loaded ? *loaded : BuiltInFont(); }
};

bool ChooseFont(const std::string& name, FontChoice& choice, std::string& error) {
    if (name == BuiltInFontName) return true;
    if (!name.empty()) {
        choice.loaded = LoadFontFile(name, error);
        if (!choice.loaded) error = "cannot use the font '" + name + "': " + error;
        return choice.loaded.has_value();
    }
    for (const std::string& candidate : ConsoleFontCandidates()) {
        std::string ignored;
        choice.loaded = LoadFontFile(candidate, ignored);
        if (choice.loaded) return true;
    }
    return true;  // none installed: the built-in font
}

class Run {
  public:
    explicit Run(PreviewStreams streams) : s_(streams) {}

    int Main(std::span<const std::string_view> args) {
        const ParsedOptions parsed = ParsePreviewOptions(args);
        if (!parsed.options) return Usage(parsed.error);
        const PreviewOptions& o = *parsed.options;
        if (o.help) {
            s_.out << PreviewUsage();
            return ExitOk;
        }
        if (o.version) {
            s_.out << Program << ' ' << TABRY_VERSION << '\n';
            return ExitOk;
        }
        std::string error;
        const auto names = OutputNames::Parse(o.output, error);
        if (!names) return Usage(error);
        FontChoice font;
        if (!ChooseFont(o.font, font, error)) return Fail(error);
        const std::string inputName = o.input == "-" ? "standard input" : "'" + o.input + "'";
        const auto bytes = ReadInput(o.input, s_.in, error);
        if (!bytes) return Fail("cannot read " + inputName + ": " + error);
        return Draw(o, *names, font.Get(), *bytes, inputName);
    }

  private:
    int Usage(const std::string& error) {
        s_.err << Program << ": " << error << "\nTry '" << Program
               << " --help' for more information.\n";
        return ExitUsage;
    }

    int Fail(const std::string& error) {
        s_.err << Program << ": " << error << '\n';
        return ExitFailure;
    }

    int Draw(const PreviewOptions& o, const OutputNames& names, const Font& font,
             const std::vector<std::uint8_t>& bytes, const std::string& inputName) {
        const StreamSurvey survey = SurveyStream(bytes, o.model, font);
        if (survey.pictures == 0) {
            s_.err << Program << ": " << inputName << " prints nothing: no pictures written\n";
            return ExitOk;
        }
        if (const std::string dir = names.Directory(); !dir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            if (ec && !std::filesystem::is_directory(dir))
                return Fail("cannot make the directory '" + dir + "': " + ec.message());
        }
        const double width = o.labelWidthInches.value_or(GuessLabelWidth(survey.inkWidthInches));
        const int dpi = o.dotsPerInch > 0 ? o.dotsPerInch : DefaultDotsPerInch;
        std::string failure;
        LabelRenderer renderer(font, dpi, width, [&](const LabelPicture& picture) {
            if (!failure.empty()) return;
            const std::string name = names.NameOf(picture.number);
            std::string error;
            if (!WriteFile(name, EncodePng(picture.raster), error)) {
                failure = "cannot write '" + name + "': " + error;
                return;
            }
            if (picture.cutCharacters > 0) {
                s_.err << Program << ": label " << picture.number
                       << ": the print runs off the label\n";
            }
            Progress(picture.number, survey.pictures);
        });
        InterpretStream(bytes, o.model, renderer);
        if (!failure.empty()) return Fail(failure);
        return ExitOk;
    }

    void Progress(int done, int total) {
        if (total < ProgressFromPictures) return;
        const int step = (total + ProgressSteps - 1) / ProgressSteps;
        if (done % step == 0 || done == total) {
            s_.err << Program << ": " << done << " of " << total << " labels drawn\n";
        }
    }

    PreviewStreams s_;
};

}  // namespace

int RunPreview(std::span<const std::string_view> args, PreviewStreams streams) {
    return Run(streams).Main(args);
}

}  // namespace tabry::preview
