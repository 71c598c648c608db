#pragma once
// Text built up piece by piece that keeps a bounded part of itself in memory: what goes beyond
// it is moved to an unnamed temporary file (in $TMPDIR, else /tmp), which nothing else can
// open and which goes when it is closed. A listing of a disk of any size takes the same memory
// this way. Where no temporary file can be had, the text stays in memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/unique_fd.h"

namespace tabry {

// Takes text in pieces, in order.
using TextSink = std::function<void(std::string_view)>;

class OverflowBuffer {
  public:
    explicit OverflowBuffer(std::size_t memoryBytes) : memoryBytes_(memoryBytes) {}

    // Room for `bytes` more at the end of the text, to be written into; Commit then says where
    // the writing ended (at most `bytes` on).
    [[nodiscard]] char* Room(std::size_t bytes);
    void Commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    // Hands the whole text to `sink` in order and starts empty again; false (the text lost)
    // when what went to the file could not be read back.
    [[nodiscard]] bool Drain(const TextSink& sink);
    // Starts empty again.
    void Clear();

  private:
    void Spill();
    bool OpenFile();
    void Grow(std::size_t least);

    std::size_t memoryBytes_;
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    UniqueFd file_;
    std::uint64_t spilled_ = 0;
    bool noFile_ = false;  // none could be had, or a write to it failed: memory only
};

}  // namespace tabry
