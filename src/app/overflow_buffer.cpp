#include "app/overflow_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace tabry {

namespace {

constexpr const char* DefaultTemporaryFolder = "/tmp";
constexpr std::size_t ReadPiece = 64 * 1024;

bool WriteAll(int fd, std::string_view text, std::uint64_t at) {
    while (!text.empty()) {
        const ssize_t n = ::pwrite(fd, text.data(), text.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
        at += static_cast<std::uint64_t>(n);
    }
    return true;
}

}  // namespace

bool OverflowBuffer::OpenFile() {
    if (file_.Valid()) return true;
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || *folder == '\0') folder = DefaultTemporaryFolder;
    // O_TMPFILE: a file without a name, made with no search of the folder that another user
    // could race.
    file_.Reset(::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (!file_.Valid() && std::string_view(folder) != DefaultTemporaryFolder)
        file_.Reset(::open(DefaultTemporaryFolder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    return file_.Valid();
}

void OverflowBuffer::Spill() {
    if (noFile_) return;
    if (!OpenFile() || !WriteAll(file_.Get(), tail_, spilled_)) {
        // What the file holds so far stays there; the rest grows in memory.
        noFile_ = true;
        return;
    }
    spilled_ += tail_.size();
    tail_.clear();
}

bool OverflowBuffer::Drain(const TextSink& sink) {
    bool whole = true;
    if (spilled_ > 0) {
        std::string piece(ReadPiece, '\0');
        for (std::uint64_t at = 0; at < spilled_;) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(ReadPiece, spilled_ - at));
            const ssize_t n = ::pread(file_.Get(), piece.data(), want, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                whole = false;
                break;
            }
            sink(std::string_view(piece.data(), static_cast<std::size_t>(n)));
            at += static_cast<std::uint64_t>(n);
        }
    }
    if (whole) sink(tail_);
    Clear();
    return whole;
}

void OverflowBuffer::Clear() {
    tail_.clear();
    if (spilled_ > 0 && ::ftruncate(file_.Get(), 0) != 0) file_.Reset();
    spilled_ = 0;
    noFile_ = false;
}

}  // namespace tabry
