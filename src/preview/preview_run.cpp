/*
 * Runs the program from option parsing to exit status. Run::Main settles options, output names and
 * font first, then goes through the input twice: the survey pass decides whether there is anything
 * to draw and yields the printer model, label widths and label count, and the second pass feeds an
 * interpreter whose page sink draws the labels. Finished labels come back through callbacks, which
 * write PNG files or report on PDF labels, while the PDF bytes go through PdfTarget. survey_ must
 * be filled before the drawing methods run, as they rely on it.
 */
#include "preview/preview_run.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "preview/escp_interpreter.h"
#include "preview/label_geometry.h"
#include "preview/label_renderer.h"
#include "preview/output_file.h"
#include "preview/output_names.h"
#include "preview/pdf_labels.h"
#include "preview/png_writer.h"
#include "preview/preview_options.h"
#include "preview/psf_font.h"
#include "preview/stream_input.h"
#include "preview/stream_survey.h"

namespace tabry::preview {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Program = "tabry-preview";
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
// Progress is reported for runs of at least this many labels, every tenth of the way.
constexpr int ProgressFromLabels = 20;
constexpr int ProgressSteps = 10;
constexpr std::string_view BuiltInFontName = "builtin";
constexpr std::string_view DefaultPngOutput = ".";
constexpr std::string_view DefaultPdfName = "labels.pdf";
constexpr std::string_view StandardStream = "-";

// Get returns a reference into this object when a font was loaded, so the choice has to outlive
// whatever draws with it; Main keeps it until the run ends.
struct FontChoice {
    std::optional<Font> loaded;
    const Font& Get() const { return loaded ? *loaded : BuiltInFont(); }
};

// A font asked for by name must load, or the run fails. Without a name the candidates are tried in
// order and their errors dropped, since the built-in font remains as the last resort.
bool ChooseFont(const std::string& name, FontChoice& choice, std::string& error) {
    if (name == BuiltInFontName) return true;
    if (!name.empty()) {
        choice.loaded = LoadFontFile(name, error);
        // The right side is built before the assignment, so the loader's reason is still in error
        // when it is appended.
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

// Makes the directory the output goes into; "" when it is there.
std::string MakeDirectory(const std::string& dir) {
    if (dir.empty()) return "";
    std::error_code made, checked;
    fs::create_directories(dir, made);
    // An error does not count when the directory exists all the same.
    if (!made || fs::is_directory(dir, checked)) return "";
    return "cannot make the directory '" + dir + "': " + made.message();
}

// The PDF file for -o: a file, or labels.pdf inside a directory.
std::string PdfPath(const std::string& output) {
    if (output.empty()) return std::string(DefaultPdfName);
    std::error_code ec;
    // A trailing slash marks a directory even before it exists: "out/" gives "out/labels.pdf", and
    // Open then makes out.
    if (output.ends_with('/') || fs::is_directory(output, ec))
        return (fs::path(output) / DefaultPdfName).string();
    return output;
}

// Where the PDF goes: a file made afresh, or standard output for "-".
class PdfTarget {
  public:
    PdfTarget(std::ostream& standardOutput, const std::string& output)
        : out_(standardOutput), toOut_(output == StandardStream), path_(PdfPath(output)) {}

    std::string Name() const { return toOut_ ? "standard output" : "'" + path_ + "'"; }

    // The input (when it is a file) is never written over.
    bool Open(std::string& error, std::optional<FileIdentity> input) {
        if (toOut_) return true;
        error = MakeDirectory(fs::path(path_).parent_path().string());
        if (!error.empty()) return false;
        if (file_.Create(path_, error, input)) return true;
        error = "cannot write " + Name() + ": " + error;
        return false;
    }

    bool Write(std::span<const std::uint8_t> bytes, std::string& error) {
        if (!toOut_) return file_.Write(bytes, error);
        out_.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // The stream stays in its failed state, so a write after a failed one reports failure too.
        if (!out_) error = "write error";
        return static_cast<bool>(out_);
    }

    bool Close(std::string& error) {
        if (!toOut_) return file_.Close(error);
        // Buffered bytes may fail only when they are flushed, so success is not known before this
        // point.
        if (!out_.flush()) error = "write error";
        return static_cast<bool>(out_);
    }

    // No half-written document that this run made is left behind.
    void Discard() {
        if (!toOut_) file_.Discard();
    }

  private:
    std::ostream& out_;
    bool toOut_;
    std::string path_;
    OutputFile file_;
};

// The leading comma makes this the tail of a progress line; with nothing skipped the line ends
// without it.
std::string Skipped(const SkippedCodes& skipped) {
    if (skipped.Total() == 0) return "";
    return ", " + std::to_string(skipped.Total()) + " unknown or cut-off codes skipped";
}

class Run {
  public:
    explicit Run(PreviewStreams streams) : s_(streams) {}

    // Mistakes in the options or the output name give status 2 and are found before the input is
    // opened; later failures give 1. Help goes before version, and both return before font or
    // input are touched.
    int Main(std::span<const std::string_view> args) {
        const ParsedOptions parsed = ParsePreviewOptions(args);
        if (!parsed.options) return Usage(parsed.error);
        o_ = *parsed.options;
        if (o_.help) {
            s_.out << PreviewUsage();
            return ExitOk;
        }
        if (o_.version) {
            s_.out << Program << ' ' << TABRY_VERSION << '\n';
            return ExitOk;
        }
        std::string error;
        std::optional<OutputNames> names;
        if (o_.format == OutputFormat::Png) {
            names = OutputNames::Parse(o_.output.empty() ? DefaultPngOutput : o_.output, error);
            if (!names) return Usage(error);
        }
        FontChoice font;
        // The font is needed before the first pass, as the surveyor takes it too.
        if (!ChooseFont(o_.font, font, error)) return Fail(error);
        inputName_ = o_.input == StandardStream ? "standard input" : "'" + o_.input + "'";
        std::ifstream file;
        if (o_.input != StandardStream && !OpenInput(file, error))
            return Fail("cannot read " + inputName_ + ": " + error);
        if (o_.input != StandardStream) input_ = IdentityOf(o_.input);
        StreamInput input(o_.input == StandardStream ? s_.in : file);
        const std::optional<StreamSurvey> survey = Survey(input, font.Get());
        if (!survey) return ExitFailure;
        survey_ = *survey;
        // names is set for PNG output alone, so it also selects the format. The file names depend
        // on the label count, which is known only after the survey.
        if (names) return DrawPng(input, names->ForLabels(survey_.labels), font.Get());
        return DrawPdf(input, font.Get());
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

    bool OpenInput(std::ifstream& file, std::string& error) {
        std::error_code ec;
        // On Linux a directory can be opened like a file and fails only when read, so it is caught
        // here.
        if (fs::is_directory(o_.input, ec)) {
            error = "Is a directory";
            return false;
        }
        file.open(o_.input, std::ios::binary);
        if (!file) error = std::strerror(errno);
        return file.is_open();
    }

    // The first pass; nothing when the stream cannot be drawn (the reason is reported).
    std::optional<StreamSurvey> Survey(StreamInput& input, const Font& font) {
        StreamSurveyor surveyor(o_.model, font, o_.maxLabels);
        std::string error;
        if (!input.FirstPass([&](auto piece) { return surveyor.Feed(piece); }, error)) {
            Fail("cannot read " + inputName_ + ": " + error);
            return std::nullopt;
        }
        const StreamSurvey survey = surveyor.Finish();
        // A stopped survey is judged before its counts, because it may not have seen the whole
        // stream.
        if (surveyor.Stopped() == SurveyStop::NotAPrinterStream) {
            Fail(inputName_ +
                 " is not a printer stream (mostly codes no printer knows): " + "nothing drawn");
        } else if (surveyor.Stopped() == SurveyStop::TooManyLabels) {
            Fail(inputName_ + " holds more than " + std::to_string(o_.maxLabels) +
                 " labels: nothing drawn (--max-labels sets the limit)");
        } else if (survey.bytes == 0) {
            Fail(inputName_ + " is empty: nothing drawn");
        } else if (survey.labels == 0) {
            Fail(inputName_ + " holds no label: nothing drawn");
        } else {
            return survey;
        }
        return std::nullopt;
    }

    LabelWidths Widths() const {
        return o_.labelWidthInches ? LabelWidths::Fixed(*o_.labelWidthInches) : survey_.widths;
    }

    // The second pass through an interpreter feeding `sink`; false when `stop` turned true.
    bool Interpret(StreamInput& input, PageSink& sink, const bool& stop) {
        EscpInterpreter interpreter(survey_.model, sink);
        // Lets Drawn read the count of skipped codes while labels are being finished; cleared
        // below because the interpreter ends with this call.
        drawing_ = &interpreter;
        std::string error;
        const bool read = input.SecondPass(
            [&](auto piece) {
                interpreter.Feed(piece);
                // stop refers to the caller's flag, which a sink callback can set during Feed, so
                // a failed PNG write ends the pass after the current piece.
                return !stop;
            },
            error);
        if (!stop) interpreter.Finish();
        drawing_ = nullptr;
        if (!read) Fail("cannot read " + inputName_ + " again: " + error);
        // Finish can complete the last page and so turn stop true, hence the second look at it.
        return read && !stop;
    }

    int DrawPng(StreamInput& input, const OutputNames& names, const Font& font) {
        if (const std::string error = MakeDirectory(names.Directory()); !error.empty())
            return Fail(error);
        const int dpi = o_.dotsPerInch > 0 ? o_.dotsPerInch : DefaultDotsPerInch;
        bool failed = false;
        LabelRenderer renderer(font, dpi, Widths(), [&](const LabelPicture& picture) {
            // One piece of input can complete several labels, so more may arrive after a failure
            // before the pass stops.
            if (failed) return;
            const std::string name = names.NameOf(picture.number);
            std::string error;
            if (!WriteWholeFile(name, EncodePng(picture.raster), error, input_)) {
                failed = true;
                Fail("cannot write '" + name + "': " + error);
                return;
            }
            Drawn(picture.number, picture.cutCharacters);
        });
        if (!Interpret(input, renderer, failed)) return ExitFailure;
        return Finished();
    }

    int DrawPdf(StreamInput& input, const Font& font) {
        PdfTarget target(s_.out, o_.output);
        std::string error;
        if (!target.Open(error, input_)) return Fail(error);
        const auto write = [&](std::span<const std::uint8_t> bytes) {
            return target.Write(bytes, error);
        };
        PdfLabels pdf(font, Widths(), o_.sheet, write, [&](const LabelDrawn& label) {
            if (label.droppedMarks > 0) {
                s_.err << Program << ": label " << label.number
                       << ": more print than a label holds; the rest was left out\n";
            }
            Drawn(label.number, label.cutCharacters);
        });
        // Interpret needs a flag to watch, but no callback here asks for the pass to stop early.
        const bool never = false;
        if (!Interpret(input, pdf, never)) {
            target.Discard();
            return ExitFailure;
        }
        // Finish comes before Close because it may still write the end of the document. An empty
        // error at the failure below means that the target gave no reason, so cairo is named.
        if (pdf.Finish() && target.Close(error)) return Finished();
        target.Discard();
        return Fail("cannot write " + target.Name() + ": " +
                    (error.empty() ? "cairo could not make the document" : error));
    }

    void Drawn(int number, int cutCharacters) {
        if (cutCharacters > 0)
            s_.err << Program << ": label " << number << ": the print runs off the label\n";
        const int total = survey_.labels;
        if (total < ProgressFromLabels) return;
        // Rounded up, so a run prints at most ten lines: 20 labels give a step of 2 and ten lines;
        // 25 give a step of 3 and lines at 3, 6 and so on to 24, then one at 25 for the total.
        const int step = (total + ProgressSteps - 1) / ProgressSteps;
        if (number % step == 0 || number == total) {
            s_.err << Program << ": " << number << " of " << total << " labels drawn"
                   << (drawing_ != nullptr ? Skipped(drawing_->Skipped()) : "") << '\n';
        }
    }

    // Short runs have no progress line to count the skipped codes in: a line of its own.
    int Finished() {
        // The count comes from the survey, as the interpreter is gone by now.
        if (survey_.labels < ProgressFromLabels && survey_.skipped.Total() > 0) {
            s_.err << Program << ": " << survey_.skipped.Total()
                   << " unknown or cut-off codes skipped\n";
        }
        return ExitOk;
    }

    PreviewStreams s_;
    PreviewOptions o_;
    std::string inputName_;
    std::optional<FileIdentity> input_;  // the input file's, to keep it from being written over
    StreamSurvey survey_;
    const EscpInterpreter* drawing_ = nullptr;
};

}  // namespace

// Turns exceptions into a message and status 1. PreviewStreams holds references, so the handlers
// report on the same error stream that Run was given.
int RunPreview(std::span<const std::string_view> args, PreviewStreams streams) {
    try {
        return Run(streams).Main(args);
    } catch (const std::exception& e) {
        streams.err << Program << ": " << e.what() << '\n';
    } catch (...) {
        streams.err << Program << ": stopped by an unexpected error\n";
    }
    return ExitFailure;
}

}  // namespace tabry::preview
