#include "app/overflow_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

char* OverflowBuffer::Room(std::size_t bytes) {
    if (size_ + bytes > capacity_) {
        if (capacity_ >= memoryBytes_) Spill();
        if (size_ + bytes > capacity_) Grow(size_ + bytes);
    }
    return data_.get() + size_;
}

// The memory part is its bound at once (its pages are touched only as it fills); beyond it,
// where no file takes the text, it doubles.
void OverflowBuffer::Grow(std::size_t least) {
    const std::size_t capacity = std::max({capacity_ * 2, memoryBytes_, least});
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void OverflowBuffer::Spill() {
    if (noFile_ || size_ == 0) return;
    if (!OpenFile() || !WriteAll(file_.Get(), {data_.get(), size_}, spilled_)) {
        // What the file holds so far stays there; the rest grows in memory.
        noFile_ = true;
        return;
    }
    spilled_ += size_;
    size_ = 0;
}

bool OverflowBuffer::Drain(const TextSink& sink) {
    bool whole = true;
    if (spilled_ > 0) {
        const auto piece = std::make_unique_for_overwrite<char[]>(ReadPiece);
        for (std::uint64_t at = 0; at < spilled_;) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(ReadPiece, spilled_ - at));
            const ssize_t n = ::pread(file_.Get(), piece.get(), want, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                whole = false;
                break;
            }
            sink(std::string_view(piece.get(), static_cast<std::size_t>(n)));
            at += static_cast<std::uint64_t>(n);
        }
    }
    if (whole && size_ > 0) sink(std::string_view(data_.get(), size_));
    Clear();
    return whole;
}

void OverflowBuffer::Clear() {
    size_ = 0;
    // The file is written over from its start next time; what lies past that is never read.
    spilled_ = 0;
    noFile_ = false;
}

}  // namespace tabry
