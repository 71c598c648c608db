#pragma once
// The whole of tabry-preview: reads the options and the stream, draws the labels and writes
// the pictures, reporting on the error stream. Returns the exit status.

#include <iosfwd>
#include <span>
#include <string_view>

namespace tabry::preview {

struct PreviewStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

int RunPreview(std::span<const std::string_view> args, PreviewStreams streams);

}  // namespace tabry::preview
