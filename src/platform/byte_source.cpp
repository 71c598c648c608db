/*
 * Serves positional reads from memory or from a descriptor that FileByteSource owns and closes;
 * neither kind keeps a read position, so calls may come in any order.
 */
#include "platform/byte_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tabry {

bool MemoryByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    // Subtracting instead of adding avoids overflow: with 100 bytes, 20 at offset 90 fail because
    // 20 > 10.
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return true;
}

std::unique_ptr<FileByteSource> FileByteSource::Open(const std::string& path) {
    // O_NONBLOCK lets a floppy drive without a disk open; its reads then fail.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    return std::unique_ptr<FileByteSource>(new FileByteSource(fd));
}

FileByteSource::~FileByteSource() {
    ::close(fd_);
}

bool FileByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n =
            ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the file; out may then be partly filled.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace tabry
