#include "disk/isolated_decode.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "disk/archive_decoder.h"
#include "disk/decode_sandbox.h"
#include "disk/seccomp_library.h"

namespace tabry {

namespace {

constexpr int ChildFailed = 1;
// How long the parent waits on the child between two calls that serve the keys.
constexpr std::chrono::milliseconds ServeStep{10};
// The descriptors the child keeps are moved this high, clear of the standard streams.
constexpr int FirstKeptFd = 10;
// Temporary files of the child may be as large as an unpacked archive, with room to spare.
constexpr rlim_t MaxChildFileBytes = 4 * MaxArchiveFileBytes;

constexpr std::string_view PrivatePrefix = "tabry-dsk-";

// The process whose private directory this is, from its name "tabry-dsk-PID-XXXXXX".
std::optional<pid_t> OwnerOf(std::string_view name) {
    if (!name.starts_with(PrivatePrefix)) return std::nullopt;
    name.remove_prefix(PrivatePrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc{} || end == name.data() || *end != '-') return std::nullopt;
    return pid;
}

// Removes the private directories of processes that ended without removing theirs (killed
// while a child decoded).
void SweepStale(const std::filesystem::path& tmp) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(tmp, ec)) {
        const auto owner = OwnerOf(entry.path().filename().string());
        if (owner && *owner != ::getpid() && ::kill(*owner, 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ec);
    }
}

// A directory of its own for libdsk's temporary files, removed with its contents at the end;
// made only for an archive that libdsk unpacks into one. Its name holds the process id, so
// that a later run can remove it should this process be killed before it does.
class PrivateDirectory {
  public:
    explicit PrivateDirectory(bool wanted) {
        if (!wanted) return;
        std::error_code ec;
        const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
        if (ec) return;
        SweepStale(tmp);
        std::string templ =
            (tmp / (std::string(PrivatePrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (::mkdtemp(templ.data()) != nullptr) path_ = templ;
    }
    ~PrivateDirectory() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    // Empty when none was made: libdsk then has nowhere to unpack and fails.
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// The heap the process holds now (data and stack pages, as /proc/self/statm counts them).
std::optional<std::uint64_t> DataBytesNow() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return std::nullopt;
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
    const int fields = std::fscanf(statm, "%llu %llu %llu %llu %llu %llu", &size, &resident,
                                   &shared, &text, &lib, &data);
    std::fclose(statm);
    if (fields != 6) return std::nullopt;
    return data * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

void Limit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

// The descriptors a child works with, moved clear of the standard streams.
struct ChildFds {
    int archive;
    int image;
    int done;
};

ChildFds MoveClear(const ChildFds& fds) {
    return {::fcntl(fds.archive, F_DUPFD, FirstKeptFd), ::fcntl(fds.image, F_DUPFD, FirstKeptFd),
            ::fcntl(fds.done, F_DUPFD, FirstKeptFd)};
}

// Closes every descriptor from 3 up but the child's own: it holds nothing of the program's (its
// terminal, its printer, the archive's file), only its copy of the archive, the image it
// writes and its end mark.
void CloseAllBut(const ChildFds& fds) {
    std::array<int, 3> keep = {fds.archive, fds.image, fds.done};
    std::sort(keep.begin(), keep.end());
    unsigned from = 3;
    for (const int fd : keep) {
        if (fd > static_cast<int>(from)) ::close_range(from, static_cast<unsigned>(fd) - 1, 0);
        from = static_cast<unsigned>(fd) + 1;
    }
    ::close_range(from, ~0U, 0);
}

// Cuts the child loose from the program: default signal actions, no blocked signal, its own
// process group, death with the parent, standard streams on /dev/null, and its limits.
void Seclude(pid_t parent, const DecodeLimits& limits, const std::string& tempDir) {
    for (int s = 1; s < NSIG; ++s) std::signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(ChildFailed);
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0) ::_exit(ChildFailed);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
    Limit(RLIMIT_CORE, 0);
    const rlimit cpu{limits.cpuSeconds, limits.cpuSeconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    Limit(RLIMIT_FSIZE, MaxChildFileBytes);
    if (const auto data = DataBytesNow()) Limit(RLIMIT_DATA, *data + limits.memoryBytes);
    ::setenv("TMPDIR", tempDir.empty() ? "/nonexistent" : tempDir.c_str(), 1);
}

// Waits for the child to close its end of `done` (it does so only by ending) up to the limit,
// calling `serve` before each step of the wait; true when it ended in time. The time spent in
// `serve` (a help screen the user reads) is not the child's: the limit is moved on by it.
bool AwaitEnd(int done, std::chrono::milliseconds limit, const ReadingHook& serve) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + limit;
    for (;;) {
        if (serve) {
            const auto before = Clock::now();
            serve();
            deadline += Clock::now() - before;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const auto wait = std::clamp(left, std::chrono::milliseconds(0), ServeStep);
        pollfd p{done, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) > 0) {
            char byte;
            if (::read(done, &byte, 1) == 0) return true;
        } else if (left.count() <= 0) {
            return false;
        }
    }
}

// The child's work: cut loose, a copy of the archive made, everything else closed, confined,
// and only then the copy handed to libdsk.
[[noreturn]] void DecodeInChild(pid_t parent, const ChildFds& given, const ChildDecode& decode,
                                const DecodeLimits& limits, const std::string& tempDir) {
    const ChildFds fds = MoveClear(given);
    if (fds.archive < 0 || fds.image < 0 || fds.done < 0) ::_exit(ChildFailed);
    Seclude(parent, limits, tempDir);
    const auto copy = ArchiveCopy::Of(fds.archive);
    if (!copy) ::_exit(ChildFailed);
    CloseAllBut({copy->Descriptor(), fds.image, fds.done});
    if (!ConfineDecoder(tempDir)) ::_exit(ChildFailed);
    SectorImageWriter writer(fds.image);
    ::_exit(decode(*copy, writer) ? 0 : ChildFailed);
}

// The child's exit status, 0 only for a clean exit with status 0.
int Reap(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return ChildFailed;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : ChildFailed;
}

// A child at work and the parent's end of its mark: a child still running when this goes (out
// of time, or a key that unwinds) is killed, and every child is reaped.
class RunningChild {
  public:
    RunningChild(pid_t pid, int done) : pid_(pid), done_(done) {}
    ~RunningChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Reap(pid_);
        }
        ::close(done_);
    }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;
    int Done() const { return done_; }
    // The exit status of a child that has ended.
    int Status() { return Reap(std::exchange(pid_, 0)); }

  private:
    pid_t pid_;
    int done_;
};

}  // namespace

std::unique_ptr<SectorImageSource> DecodeIsolatedWith(int fd, const ChildDecode& decode,
                                                      const DecodeLimits& limits,
                                                      const ReadingHook& serve, bool scratch) {
    // The child's confinement needs libseccomp, which only this process may load.
    if (LoadSeccomp() == nullptr) return nullptr;
    const auto image = SectorImageFile::Make();
    if (!image) return nullptr;
    const PrivateDirectory tempDir(scratch);
    int done[2];
    if (::pipe2(done, O_CLOEXEC) != 0) return nullptr;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0)
        DecodeInChild(parent, {fd, image->Descriptor(), done[1]}, decode, limits, tempDir.Path());
    ::close(done[1]);
    if (pid < 0) {
        ::close(done[0]);
        return nullptr;
    }
    RunningChild child(pid, done[0]);
    if (!AwaitEnd(child.Done(), limits.wall, serve) || child.Status() != 0) return nullptr;
    return SectorImageSource::Adopt(*image);
}

std::unique_ptr<SectorImageSource> DecodeIsolated(int fd, const ArchiveDecoder& decoder,
                                                  const ArchiveFormat* format,
                                                  const DecodeLimits& limits,
                                                  const ReadingHook& serve) {
    if (decoder.Load()) return nullptr;
    const auto decode = [&decoder, format](const ArchiveCopy& copy, SectorImageWriter& out) {
        return decoder.Decode(copy, format, out);
    };
    return DecodeIsolatedWith(fd, decode, limits, serve, decoder.NeedsScratch(fd));
}

}  // namespace tabry
