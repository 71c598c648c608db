#pragma once
// The command line of tabry-preview.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "escp/printer_model.h"

namespace tabry::preview {

enum class OutputFormat { Png, Pdf };
// PDF pages the size of the label, or A4 and Letter sheets holding a grid of labels.
enum class SheetSize { Label, A4, Letter };

inline constexpr int DefaultMaxLabels = 10000;

struct PreviewOptions {
    std::string input = "-";  // a file, or "-" for standard input
    std::string output;       // PNG: a directory or a pattern; PDF: a file, "-" standard output;
                              // empty: the default of the format
    std::optional<PrinterModel> model;  // none: told by the stream
    OutputFormat format = OutputFormat::Png;
    SheetSize sheet = SheetSize::Label;
    int dotsPerInch = 0;                     // 0: the default
    std::optional<double> labelWidthInches;  // none: guessed from the stream
    std::string font;                        // empty: a console font if one is installed
    int maxLabels = DefaultMaxLabels;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    std::optional<PreviewOptions> options;
    std::string error;  // why parsing failed, when options is empty
};

// Parses the arguments after the program name.
ParsedOptions ParsePreviewOptions(std::span<const std::string_view> args);

// The text of --help.
std::string PreviewUsage();

}  // namespace tabry::preview
