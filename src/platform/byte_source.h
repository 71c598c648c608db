#pragma once
// Where a disk's bytes come from: an image file or a block device opened read-only, or bytes in
// memory. Reads are positional and whole: a read that cannot deliver every byte asked for fails.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tabry {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Fills `out` with the bytes at `offset`; false on a short or failed read.
    virtual bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

class MemoryByteSource : public ByteSource {
  public:
    explicit MemoryByteSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

  private:
    std::vector<std::uint8_t> bytes_;
};

// A file or device opened O_RDONLY and read with pread; never written.
class FileByteSource : public ByteSource {
  public:
    // Nothing when the path cannot be opened.
    static std::unique_ptr<FileByteSource> Open(const std::string& path);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;
    // The descriptor, for a reader that must see the file whole (it stays owned here).
    int Descriptor() const { return fd_; }

  private:
    explicit FileByteSource(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace tabry
