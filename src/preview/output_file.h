#pragma once
// The files the pictures and documents are written to. A file is opened without following a
// symbolic link in its place, so output always lands where -o says, and is made afresh.

#include <cstdint>
#include <span>
#include <string>

namespace tabry::preview {

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or empties the file; false with the reason when it cannot.
    bool Create(const std::string& path, std::string& error);
    bool Write(std::span<const std::uint8_t> bytes, std::string& error);
    bool Close(std::string& error);

  private:
    int fd_ = -1;
};

// The whole file at once.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    std::string& error);

}  // namespace tabry::preview
