#pragma once
// The files the pictures and documents are written to. A file is opened without following a
// symbolic link in its place, so output always lands where -o says, and is made afresh. The
// input is never written over, and a failed write removes only a file this run made.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tabry::preview {

// What two names of one file share.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` (symbolic links followed); nothing when it is not there.
std::optional<FileIdentity> IdentityOf(const std::string& path);

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file, or empties a regular file that is there (a device or a pipe is written
    // as it is); false with the reason when it cannot, or when it is the file `input`.
    bool Create(const std::string& path, std::string& error,
                std::optional<FileIdentity> input = std::nullopt);
    bool Write(std::span<const std::uint8_t> bytes, std::string& error);
    bool Close(std::string& error);
    // Removes the file when this run created it and the path still names it; anything that
    // was there before stays.
    void Discard();

  private:
    int fd_ = -1;
    std::string path_;
    std::optional<FileIdentity> created_;
};

// The whole file at once, unless it is the file `input`.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    std::string& error, std::optional<FileIdentity> input = std::nullopt);

}  // namespace tabry::preview
