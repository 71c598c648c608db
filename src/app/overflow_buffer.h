#pragma once
// Text built up piece by piece that keeps a bounded part of itself in memory: what goes beyond
// it is moved to an unnamed temporary file (in $TMPDIR, else /tmp), which nothing else can
// open and which goes when it is closed. A listing of a disk of any size takes the same memory
// this way. Where no temporary file can be had, the text stays in memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace tabry {

// Takes text in pieces, in order.
using TextSink = std::function<void(std::string_view)>;

class OverflowBuffer {
  public:
    explicit OverflowBuffer(std::size_t memoryBytes) : memoryBytes_(memoryBytes) {}

    // The text in memory, to append to; Settle() after appending.
    std::string& Tail() { return tail_; }
    // Moves the text in memory to the file once it holds more than the bound.
    void Settle() {
        if (tail_.size() >= memoryBytes_) Spill();
    }
    // Hands the whole text to `sink` in order and starts empty again; false (the text lost)
    // when what went to the file could not be read back.
    [[nodiscard]] bool Drain(const TextSink& sink);
    // Starts empty again.
    void Clear();

  private:
    void Spill();
    bool OpenFile();

    std::size_t memoryBytes_;
    std::string tail_;
    UniqueFd file_;
    std::uint64_t spilled_ = 0;
    bool noFile_ = false;  // none could be had, or a write to it failed: memory only
};

}  // namespace tabry
