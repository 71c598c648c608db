#pragma once
// The printer stream, read twice in pieces so that its size never matters: once to survey it,
// once to draw it. A stream that can be read again from its start (a file) is; one that
// cannot (a pipe) is kept in an unnamed temporary file on the first pass.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>

namespace tabry::preview {

class StreamInput {
  public:
    // Returns false to stop reading.
    using Take = std::function<bool(std::span<const std::uint8_t>)>;

    // Pre: `in` outlives the input.
    explicit StreamInput(std::istream& in);

    // Every piece to the end, or until `take` says stop. False with the reason on a read
    // error.
    bool FirstPass(const Take& take, std::string& error);
    // The same bytes again (pre: FirstPass read them all).
    bool SecondPass(const Take& take, std::string& error);

  private:
    struct FileClose {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    std::istream& in_;
    bool seekable_;
    std::streamoff start_ = 0;
    std::unique_ptr<std::FILE, FileClose> copy_;
};

}  // namespace tabry::preview
