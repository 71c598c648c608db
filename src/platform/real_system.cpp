/*
 * Answers what the program asks of the system it runs on: today's date, its joined arguments, and
 * the data files installed with it. A file request passes a name check, then the data directory,
 * looked up once and kept, then a regular-file check. What comes back is a buffered reader that
 * hands out one byte at a time.
 */
#include "platform/real_system.h"

#include <array>
#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include "platform/unique_fd.h"

namespace tabry {

namespace {

constexpr int TmYearBase = 1900;

constexpr std::size_t ReadSize = 4096;

// Read through the system's own calls, not an iostream: linking the C++ library's streams (and
// the locales they bring) into the binary would cost every start its size.
class InstalledFile : public TextFile {
  public:
    explicit InstalledFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    bool IsOpen() const { return fd_.Valid(); }
    std::optional<std::uint8_t> Get() override {
        if (next_ == end_ && !Fill()) return std::nullopt;
        return static_cast<std::uint8_t>(buffer_[next_++]);
    }

  private:
    // Refills the buffer once Get() has used it up. End of file and a read error both leave it
    // empty, so Get() reports either as the end.
    bool Fill() {
        if (!fd_.Valid()) return false;
        ssize_t n;
        do {
            // A signal can interrupt the read before any byte arrives; that is no end of file, so
            // it is tried again.
            n = ::read(fd_.Get(), buffer_.data(), buffer_.size());
        } while (n < 0 && errno == EINTR);
        next_ = 0;
        end_ = n > 0 ? static_cast<std::size_t>(n) : 0;
        return end_ > 0;
    }

    UniqueFd fd_;
    std::array<char, ReadSize> buffer_{};
    std::size_t next_ = 0;
    std::size_t end_ = 0;
};

}  // namespace

std::filesystem::path InstalledDataDirectory() {
    std::error_code error;
    // The link names the running binary itself, however it was started. The error_code overloads
    // keep a failed lookup from throwing; it falls through to the configured directory.
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path beside =
            (binary.parent_path() / TABRY_DATADIR_FROM_BINDIR).lexically_normal();
        if (std::filesystem::is_directory(beside, error)) return beside;
        // Run where it was built (build/tabry from a checkout): the sources' own data files.
        if (std::filesystem::equivalent(binary.parent_path(), TABRY_BUILD_BINDIR, error))
            return TABRY_SOURCE_DATADIR;
    }
    return TABRY_DATADIR;
}

Date RealSystem::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, so 0 and 125 mean month 1 of 2025.
    return Date{local.tm_mon + 1, local.tm_mday, local.tm_year + TmYearBase};
}

std::unique_ptr<TextFile> RealSystem::OpenInstalledFile(std::string_view name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string_view::npos)
        return nullptr;
    if (!dataDirectory_) dataDirectory_ = InstalledDataDirectory();
    const std::filesystem::path path = *dataDirectory_ / std::string(name);
    std::error_code error;
    // Opening a directory read-only would succeed, so the kind of file is checked first.
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    auto file = std::make_unique<InstalledFile>(path);
    if (!file->IsOpen()) return nullptr;
    return file;
}

std::string RealSystem::JoinCommandTail(const std::vector<std::string>& arguments) {
    std::string tail;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) tail.push_back(' ');
        tail += arguments[i];
    }
    // Empty leading arguments leave spaces too: "", "a", "b" join to " a b" and give "a b". A tail
    // of spaces alone becomes empty.
    const auto start = tail.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : tail.substr(start);
}

}  // namespace tabry
