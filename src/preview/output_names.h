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
    // '%' is a pattern. `error` says what is wrong with a pattern that cannot be used.
    static std::optional<OutputNames> Parse(std::string_view target, std::string& error);

    std::string NameOf(int number) const;
    // The directory that must exist before the pictures are written ("" for the current one).
    std::string Directory() const;

  private:
    std::string prefix_;
    std::string suffix_;
    int width_ = 0;
    bool zeroPadded_ = false;
};

}  // namespace tabry::preview
