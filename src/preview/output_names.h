#pragma once
// The file names of the pictures. The user's pattern is expanded here, never handed to a
// printf-style formatter: it may hold one number conversion (%d, %Nd or %0Nd) and %% for a
// percent sign, nothing else.

#include <optional>
#include <string>
#include <string_view>

namespace tabry::preview {

class OutputNames {
  public:
    // A directory ("out", "out/") gets label-001.png, label-002.png, ... inside; text holding a
    // '%' is a pattern. A file name ending in ".png" (and no directory) is the picture of a
    // single label, and gives numbered names beside it for more: "name.png" is then
    // name-001.png, name-002.png, ... `error` says what is wrong with a pattern that cannot be
    // used.
    static std::optional<OutputNames> Parse(std::string_view target, std::string& error);

    // The names for a stream of `labels` labels: a file name given for one label stays as it
    // is when there is just one.
    OutputNames ForLabels(int labels) const;

    std::string NameOf(int number) const;
    // The directory that must exist before the pictures are written ("" for the current one).
    std::string Directory() const;

  private:
    std::string prefix_;
    std::string suffix_;
    int width_ = 0;
    bool zeroPadded_ = false;
    std::string file_;    // the file named for a single label, if any
    std::string single_;  // that file, once the stream is known to hold one label
};

}  // namespace tabry::preview
