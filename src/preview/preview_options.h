#pragma once
// The command line of tabry-preview.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "escp/printer_model.h"

namespace tabry::preview {

struct PreviewOptions {
    std::string input = "-";   // a file, or "-" for standard input
    std::string output = ".";  // a directory, or a file pattern holding one %d
    PrinterModel model = PrinterModel::Fx;
    int dotsPerInch = 0;                     // 0: the default
    std::optional<double> labelWidthInches;  // none: guessed from the stream
    std::string font;                        // empty: a console font if one is installed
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
