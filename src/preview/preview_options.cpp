#include "preview/preview_options.h"

#include <charconv>
#include <cmath>

#include "preview/label_geometry.h"

namespace tabry::preview {

namespace {

constexpr double MinWidthInches = 0.5;
constexpr double MaxWidthInches = 9.0;

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseInches(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Options that take a value, by their long name, with the short name where there is one.
struct ValueOption {
    std::string_view longName;
    std::string_view shortName;
};
constexpr ValueOption Output{"--output", "-o"};
constexpr ValueOption Dpi{"--dpi", ""};
constexpr ValueOption WidthIn{"--width-in", ""};
constexpr ValueOption FontFile{"--font", ""};

class Parser {
  public:
    explicit Parser(std::span<const std::string_view> args) : args_(args) {}

    ParsedOptions Run() {
        bool positionalOnly = false;
        bool haveInput = false;
        while (at_ < args_.size() && error_.empty()) {
            const std::string_view arg = args_[at_++];
            if (!positionalOnly && arg == "--") {
                positionalOnly = true;
            } else if (!positionalOnly && arg.size() > 1 && arg[0] == '-') {
                Option(arg);
            } else if (!haveInput) {
                options_.input = std::string(arg);
                haveInput = true;
            } else {
                error_ = "more than one input: '" + std::string(arg) + "'";
            }
        }
        if (!error_.empty()) return {std::nullopt, error_};
        return {options_, ""};
    }

  private:
    // The value of a value option written as "--name value", "--name=value", "-x value" or
    // "-xvalue"; nothing when `arg` is not that option.
    std::optional<std::string_view> Value(std::string_view arg, const ValueOption& opt) {
        const bool hasShort = !opt.shortName.empty();
        if (arg == opt.longName || (hasShort && arg == opt.shortName)) {
            if (at_ < args_.size()) return args_[at_++];
            error_ = "option '" + std::string(arg) + "' needs a value";
            return std::string_view{};
        }
        if (arg.size() > opt.longName.size() && arg.starts_with(opt.longName) &&
            arg[opt.longName.size()] == '=') {
            return arg.substr(opt.longName.size() + 1);
        }
        if (hasShort && !arg.starts_with("--") && arg.starts_with(opt.shortName)) {
            return arg.substr(opt.shortName.size());
        }
        return std::nullopt;
    }

    void Option(std::string_view arg) {
        if (arg == "-h" || arg == "--help") {
            options_.help = true;
        } else if (arg == "--version") {
            options_.version = true;
        } else if (arg == "--lq") {
            options_.model = PrinterModel::Lq;
        } else if (arg == "--fx") {
            options_.model = PrinterModel::Fx;
        } else if (const auto v = Value(arg, Output)) {
            if (error_.empty() && v->empty()) error_ = "the output must not be empty";
            options_.output = std::string(*v);
        } else if (const auto d = Value(arg, Dpi)) {
            const auto n = ParseInt(*d);
            if (error_.empty() && (!n || *n < MinDotsPerInch || *n > MaxDotsPerInch)) {
                error_ = "--dpi takes a whole number from " + std::to_string(MinDotsPerInch) +
                         " to " + std::to_string(MaxDotsPerInch) + ", not '" + std::string(*d) +
                         "'";
            }
            if (n) options_.dotsPerInch = *n;
        } else if (const auto w = Value(arg, WidthIn)) {
            const auto inches = ParseInches(*w);
            if (error_.empty() &&
                (!inches || *inches < MinWidthInches || *inches > MaxWidthInches)) {
                error_ = "--width-in takes inches from 0.5 to 9, not '" + std::string(*w) + "'";
            }
            options_.labelWidthInches = inches;
        } else if (const auto f = Value(arg, FontFile)) {
            options_.font = std::string(*f);
        } else {
            error_ = "unknown option '" + std::string(arg) + "'";
        }
    }

    std::span<const std::string_view> args_;
    std::size_t at_ = 0;
    PreviewOptions options_;
    std::string error_;
};

}  // namespace

ParsedOptions ParsePreviewOptions(std::span<const std::string_view> args) {
    return Parser(args).Run();
}

std::string PreviewUsage() {
    return "Usage: tabry-preview [OPTION]... [INPUT]\n"
           "Draws the labels of a Tabry printer stream as PNG pictures, one picture for each\n"
           "label (each page of the form), in the look of a dot-matrix print.\n"
           "\n"
           "INPUT is the printer stream as Tabry writes it; without INPUT, or when INPUT is -,\n"
           "the stream is read from standard input.\n"
           "\n"
           "  -o, --output=DIR|PATTERN  where the pictures go: a directory (made if missing),\n"
           "                            holding label-001.png, label-002.png, ...; or a file\n"
           "                            pattern with one %d, %3d or %03d for the label number,\n"
           "                            such as out/label-%03d.png (%% for a percent sign);\n"
           "                            default: the current directory\n"
           "      --lq                  the stream is for an LQ printer (line spacing in\n"
           "                            1/180 inch, colour ribbon); default: FX (1/216 inch)\n"
           "      --dpi=N               picture resolution, 144 to 600 dots per inch\n"
           "                            (default 144)\n"
           "      --width-in=INCHES     label width; default: guessed from the widest print,\n"
           "                            3.5, 4.0 or 5.0 inches\n"
           "      --font=FILE           a PSF console font (.psf or .psf.gz) for the\n"
           "                            characters, or 'builtin' for the program's own;\n"
           "                            default: Uni2-VGA8 from console-setup when installed\n"
           "  -h, --help                show this help and exit\n"
           "      --version             show the version and exit\n"
           "\n"
           "Exit status: 0 when every picture was written, 1 when the input could not be read\n"
           "or a picture could not be written, 2 for a mistake on the command line.\n";
}

}  // namespace tabry::preview
