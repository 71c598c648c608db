/*
 * Owns one file descriptor and writes bytes through it until none are left. The descriptor is -1
 * while no file is open, and moving from or closing an object leaves -1 behind, so a descriptor is
 * not closed twice. A failing step returns false with the system's reason in the caller's string,
 * which success leaves untouched.
 */
#include "preview/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tabry::preview {

namespace {

constexpr mode_t CreatedMode = 0666;  // less the umask, as any program's files

std::string Reason(int error) {
    return error == ELOOP ? "it is a symbolic link" : std::strerror(error);
}

}  // namespace

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

OutputFile::OutputFile(OutputFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool OutputFile::Create(const std::string& path, std::string& error) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, CreatedMode);
    if (fd_ < 0) error = Reason(errno);
    return fd_ >= 0;
}

// One write() may take only part of the span: with 10 bytes left and 4 taken, the loop goes on
// with the last 6. A result of 0 counts as an I/O error, or the loop could spin forever.
bool OutputFile::Write(std::span<const std::uint8_t> bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Reason(n < 0 ? errno : EIO);
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// Gives up the descriptor first, so the destructor does not close it again after a failure.
bool OutputFile::Close(std::string& error) {
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) == 0) return true;
    error = Reason(errno);
    return false;
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    std::string& error) {
    OutputFile file;
    return file.Create(path, error) && file.Write(bytes, error) && file.Close(error);
}

}  // namespace tabry::preview
