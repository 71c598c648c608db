/*
 * Turns the command-line words into a PreviewOptions or one error message. Parser copies the words
 * into an array that getopt_long can reorder, and Run walks it: Option handles flags, the output
 * and getopt_long's error codes, and passes the remaining options on to ValueOption, which checks
 * and stores their values. A problem found on the way goes into error_, which ends the walk and
 * makes Run return the message without options. Of the words left over as operands, one at most is
 * accepted, as the input.
 */
#include "preview/preview_options.h"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <vector>

#include "preview/label_geometry.h"

namespace tabry::preview {

namespace {

// The error text in ValueOption spells these limits out, so a change here has to be made there
// too.
constexpr double MinWidthInches = 0.5;
constexpr double MaxWidthInches = 9.0;
constexpr int MostLabels = 1000000;

// What getopt_long returns for the options that have no short name.
enum LongOnly : int { Lq = 256, Fx, Dpi, WidthIn, FontFile, Pdf, Sheet, MaxLabels, Version };

// The long-only codes start at 256, above the character codes, so they cannot collide with 'o',
// 'h', ':' or '?' in Option. getopt_long finds the end of the table by the all-zero entry.
constexpr option LongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"help", no_argument, nullptr, 'h'},
    {"lq", no_argument, nullptr, Lq},
    {"fx", no_argument, nullptr, Fx},
    {"dpi", required_argument, nullptr, Dpi},
    {"width-in", required_argument, nullptr, WidthIn},
    {"font", required_argument, nullptr, FontFile},
    {"pdf", no_argument, nullptr, Pdf},
    {"sheet", required_argument, nullptr, Sheet},
    {"max-labels", required_argument, nullptr, MaxLabels},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};
// A leading ':' makes getopt_long report a missing value apart from an unknown option.
constexpr const char* ShortOptions = ":o:h";

// The whole text must be the number: "144x", "+144", an empty text and a value too large for int
// all give nothing. A minus sign is accepted, so callers check the range.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// from_chars also reads "inf" and "nan". A nan would slip through the caller's range check, as
// both comparisons with it are false, so non-finite values are refused here.
std::optional<double> ParseInches(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

class Parser {
  public:
    // Pointers are taken only once words_ is complete, because growing the vector can move the
    // strings and their characters. The first word fills the program-name slot that getopt_long
    // skips, and the closing null is part of the argv convention.
    explicit Parser(std::span<const std::string_view> args) {
        words_.emplace_back("tabry-preview");
        words_.insert(words_.end(), args.begin(), args.end());
        for (std::string& w : words_) argv_.push_back(w.data());
        argv_.push_back(nullptr);
    }

    ParsedOptions Run() {
        // getopt_long keeps its place in globals: 0 starts it afresh for every parse.
        optind = 0;
        opterr = 0;
        const int argc = static_cast<int>(words_.size());
        int code = 0;
        // Testing error_ before the next call keeps the first error from being replaced by a later
        // one.
        while (error_.empty() &&
               (code = getopt_long(argc, argv_.data(), ShortOptions, LongOptions, nullptr)) != -1) {
            // optarg is null for an option without a value, and a string_view must not be built
            // from a null pointer.
            Option(code, optarg != nullptr ? std::string_view(optarg) : std::string_view{});
        }
        // getopt_long has moved the operands behind the options in argv_.
        if (error_.empty() && optind < argc) options_.input = Word(optind++);
        // The first operand has been taken by optind++, so anything left is a second one: for "a
        // b", argc is 3, a at index 1 is the input and b at index 2 causes the error.
        if (error_.empty() && optind < argc) error_ = "more than one input: '" + Word(optind) + "'";
        if (!error_.empty()) return {std::nullopt, error_};
        return {options_, ""};
    }

  private:
    // The option as the user wrote it, for messages: the word of a long one, the letter of a
    // short one (which may stand in a cluster).
    std::string Word(int index) const { return argv_[static_cast<std::size_t>(index)]; }

    std::string Written() const {
        std::string word = Word(optind - 1);
        if (word.starts_with("--") || optopt <= 0 || optopt > 127) return word;
        return std::string("-") + static_cast<char>(optopt);
    }

    // Help and version merely set flags, so the walk goes on and a mistake later on the line still
    // yields an error.
    void Option(int code, std::string_view value) {
        switch (code) {
            case 'o':
                // An empty output stands for the format's default in PreviewOptions, so one given
                // explicitly is refused and not mistaken for it.
                if (value.empty()) error_ = "the output must not be empty";
                options_.output = std::string(value);
                break;
            case 'h':
                options_.help = true;
                break;
            case Version:
                options_.version = true;
                break;
            case Lq:
            case Fx:
                options_.model = code == Lq ? PrinterModel::Lq : PrinterModel::Fx;
                break;
            case Pdf:
                options_.format = OutputFormat::Pdf;
                break;
            case ':':
                error_ = "option '" + Written() + "' needs a value";
                break;
            case '?':
                error_ = "unknown option '" + Written() + "'";
                break;
            default:
                ValueOption(code, value);
                break;
        }
    }

    // Values are stored even when they were refused; that has no effect, since Run drops options_
    // once error_ is set.
    void ValueOption(int code, std::string_view value) {
        const std::string quoted = "'" + std::string(value) + "'";
        if (code == Dpi) {
            const auto n = ParseInt(value);
            if (!n || *n < MinDotsPerInch || *n > MaxDotsPerInch) {
                error_ = "--dpi takes a whole number from " + std::to_string(MinDotsPerInch) +
                         " to " + std::to_string(MaxDotsPerInch) + ", not " + quoted;
            }
            options_.dotsPerInch = n.value_or(0);
        } else if (code == WidthIn) {
            const auto inches = ParseInches(value);
            if (!inches || *inches < MinWidthInches || *inches > MaxWidthInches)
                error_ = "--width-in takes inches from 0.5 to 9, not " + quoted;
            options_.labelWidthInches = inches;
        } else if (code == FontFile) {
            options_.font = std::string(value);
        } else if (code == Sheet) {
            Sheets(value);
        } else if (code == MaxLabels) {
            const auto n = ParseInt(value);
            if (!n || *n < 1 || *n > MostLabels)
                error_ = "--max-labels takes a whole number from 1 to 1000000, not " + quoted;
            options_.maxLabels = n.value_or(DefaultMaxLabels);
        }
    }

    void Sheets(std::string_view value) {
        if (value == "a4") {
            options_.sheet = SheetSize::A4;
        } else if (value == "letter") {
            options_.sheet = SheetSize::Letter;
        } else {
            error_ = "--sheet takes a4 or letter, not '" + std::string(value) + "'";
        }
        // No option sets the format back to PNG, so --sheet and --pdf work in either order.
        options_.format = OutputFormat::Pdf;  // sheets are PDF pages
    }

    // argv_ points into these strings, so the vector must stay unchanged after construction.
    std::vector<std::string> words_;
    // getopt_long reorders these pointers, so an index such as optind refers to this array and not
    // to words_.
    std::vector<char*> argv_;
    PreviewOptions options_;
    std::string error_;
};

}  // namespace

// getopt_long works on global variables, so two parses must not run at the same time. The words
// are copied, so args need not outlive the call.
ParsedOptions ParsePreviewOptions(std::span<const std::string_view> args) {
    return Parser(args).Run();
}

// Limits and defaults are plain text here, such as 10000 for DefaultMaxLabels, and do not follow
// the constants.
std::string PreviewUsage() {
    return "Usage: tabry-preview [OPTION]... [INPUT]\n"
           "Draws the labels of a Tabry printer stream in the look of a dot-matrix print: as\n"
           "PNG pictures, one for each label (each page of the form), or as a PDF document\n"
           "for any printer.\n"
           "\n"
           "INPUT is the printer stream as Tabry writes it; without INPUT, or when INPUT is -,\n"
           "the stream is read from standard input.\n"
           "\n"
           "  -o, --output=WHERE        PNG: a directory (made if missing) holding\n"
           "                            label-001.png, label-002.png, ...; or a file pattern\n"
           "                            with one %d, %3d or %03d for the label number, such as\n"
           "                            out/label-%03d.png (%% for a percent sign); or a\n"
           "                            file NAME.png: that file for a single label,\n"
           "                            NAME-001.png, NAME-002.png, ... for more; default:\n"
           "                            the current directory.\n"
           "                            PDF: the file, or - for standard output; default:\n"
           "                            labels.pdf\n"
           "      --pdf                 write one PDF page for each label, at the label's\n"
           "                            size\n"
           "      --sheet=a4|letter     write PDF pages of A4 or Letter paper, the labels in a\n"
           "                            grid with cut marks (implies --pdf)\n"
           "      --lq, --fx            the stream is for an LQ printer (line spacing in\n"
           "                            1/180 inch, colour ribbon) or an FX one (1/216\n"
           "                            inch); default: LQ when the stream selects colours\n"
           "                            or uses other LQ-only codes, else FX\n"
           "      --dpi=N               PNG resolution, 144 to 600 dots per inch (default\n"
           "                            144); PDF pages are drawn for 600 dpi\n"
           "      --width-in=INCHES     label width; default: guessed from the widest print,\n"
           "                            3.5, 4.0 or 5.0 inches\n"
           "      --font=FILE           a PSF console font (.psf or .psf.gz) for the\n"
           "                            characters, or 'builtin' for the program's own;\n"
           "                            default: Uni2-VGA8 from console-setup when installed\n"
           "      --max-labels=N        stop without drawing when the stream holds more than\n"
           "                            N labels (default 10000)\n"
           "  -h, --help                show this help and exit\n"
           "      --version             show the version and exit\n"
           "\n"
           "Exit status: 0 when every label was drawn, 1 when the input could not be read,\n"
           "holds no label or is no printer stream, or the output could not be written, 2 for\n"
           "a mistake on the command line.\n";
}

}  // namespace tabry::preview
