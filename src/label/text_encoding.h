#pragma once
// The text files as code page 437. A file written on Linux holds UTF-8: when the text read is
// valid UTF-8 and holds at least one multi-byte sequence, it is turned into code page 437, a
// character the code page lacks becoming '?' and a byte-order mark at the start dropped. Any
// other file is code page 437 already and is read as it stands.

#include <cstddef>
#include <string>

#include "label/text_items.h"
#include "platform/platform.h"

namespace tabry {

// The first `limit` bytes of the file, up to a Ctrl-Z, in code page 437.
[[nodiscard]] std::string ReadCp437Text(TextFile& file, std::size_t limit = MaxTextFileBytes);

// A text held in memory, read as a file.
class TextInMemory : public TextFile {
  public:
    explicit TextInMemory(std::string text) : text_(std::move(text)) {}
    [[nodiscard]] std::optional<std::uint8_t> Get() override;

  private:
    std::string text_;
    std::size_t next_ = 0;
};

}  // namespace tabry
