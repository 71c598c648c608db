/*
 * Opens regular files only and reads them at offsets within the size taken at opening; no shared
 * file position is used, so concurrent reads do not disturb each other.
 */
#include "flux/flux_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tabry {

std::optional<FluxFile> FluxFile::Open(const std::string& path) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the fstat test then turns it
    // away.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FluxFile(std::move(fd), static_cast<std::uint64_t>(st.st_size));
}

bool FluxFile::Read(std::uint64_t offset, std::span<std::uint8_t> out) const {
    // Subtracting after the first test avoids the overflow that offset + out.size() could have.
    if (offset > size_ || out.size() > size_ - offset) return false;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd_.Get(), out.data() + done, out.size() - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero here means the file has shrunk since it was opened.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::vector<std::uint8_t> FluxFile::ReadUpTo(std::uint64_t offset, std::size_t max) const {
    if (offset >= size_) return {};
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(std::min<std::uint64_t>(max, size_ - offset)));
    if (!Read(offset, bytes)) return {};
    return bytes;
}

}  // namespace tabry
