/*
 * Writes output through POSIX descriptors and reports each failure as false with a reason in
 * `error`. The order is Create, any number of Writes, then Close. Discard works from the path and
 * identity that Create noted, so it can also follow a Close.
 */
#include "preview/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tabry::preview {

namespace {

constexpr mode_t CreatedMode = 0666;  // less the umask, as any program's files
// O_TRUNC is left out because Create must compare the file with the input before emptying it.
constexpr int WriteFlags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::string_view IsTheInput = "it is the input";

std::string Reason(int error) {
    return error == ELOOP ? "it is a symbolic link" : std::strerror(error);
}

FileIdentity IdentityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return IdentityOf(st);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with no descriptor and no created file, so neither its destructor nor its
// Discard touches what has moved.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      created_(std::exchange(other.created_, std::nullopt)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        created_ = std::exchange(other.created_, std::nullopt);
    }
    return *this;
}

bool OutputFile::Create(const std::string& path, std::string& error,
                        std::optional<FileIdentity> input) {
    path_ = path;
    // A file made here is this run's own; one that was there is looked at before it is emptied.
    fd_ = ::open(path.c_str(), WriteFlags | O_CREAT | O_EXCL, CreatedMode);
    const bool made = fd_ >= 0;
    // A symbolic link also gives EEXIST above; this second open then fails on it with ELOOP.
    if (!made && errno == EEXIST) fd_ = ::open(path.c_str(), WriteFlags);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        error = Reason(errno);
        return false;
    }
    if (made) {
        created_ = IdentityOf(st);
        return true;
    }
    // This must come before ftruncate, which would destroy the input.
    if (input && IdentityOf(st) == *input) {
        error = IsTheInput;
        return false;
    }
    if (S_ISREG(st.st_mode) && ::ftruncate(fd_, 0) != 0) {
        error = Reason(errno);
        return false;
    }
    return true;
}

bool OutputFile::Write(std::span<const std::uint8_t> bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as an I/O error, otherwise the loop might never end.
        if (n <= 0) {
            error = Reason(n < 0 ? errno : EIO);
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool OutputFile::Close(std::string& error) {
    // The descriptor is forgotten before the result is known, so a failed close is not repeated by
    // the destructor.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) == 0) return true;
    error = Reason(errno);
    return false;
}

void OutputFile::Discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    struct stat st {};
    // lstat looks at the path's own entry, so a link or another file put there since is left
    // alone.
    if (created_ && ::lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        IdentityOf(st) == *created_)
        ::unlink(path_.c_str());
    created_.reset();
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    std::string& error, std::optional<FileIdentity> input) {
    OutputFile file;
    return file.Create(path, error, input) && file.Write(bytes, error) && file.Close(error);
}

}  // namespace tabry::preview
