/*
 * Copies an open archive into a memory file owned by one object, and names it by a path that lasts
 * as long as that object.
 */
#include "disk/archive_decoder.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

namespace tabry {

namespace {

constexpr std::size_t CopyChunk = 64 * 1024;

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // A write may take fewer bytes than asked, so the rest is offered again; a count of zero
        // is a failure, or the loop could spin.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

ArchiveCopy::~ArchiveCopy() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, which its destructor skips, so the descriptor is closed once.
ArchiveCopy::ArchiveCopy(ArchiveCopy&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

std::string ArchiveCopy::Path() const {
    return "/proc/self/fd/" + std::to_string(fd_);
}

std::optional<ArchiveCopy> ArchiveCopy::Of(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > MaxArchiveFileBytes)
        return std::nullopt;
    ArchiveCopy copy(::memfd_create("tabry-archive", MFD_CLOEXEC));
    if (copy.fd_ < 0) return std::nullopt;
    std::vector<std::uint8_t> chunk(CopyChunk);
    std::uint64_t at = 0;
    for (;;) {
        // Reading at an explicit offset leaves the caller's file position alone.
        const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        at += static_cast<std::uint64_t>(n);
        // Checked again because the file can grow after fstat.
        if (at > MaxArchiveFileBytes) return std::nullopt;
        if (!WriteAll(copy.fd_, chunk.data(), static_cast<std::size_t>(n))) return std::nullopt;
    }
    return copy;
}

}  // namespace tabry
