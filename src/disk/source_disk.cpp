/*
 * Gives each source a new DosDisk, so the directories and searches of one source end with it. The
 * hook and the entry limit are kept here, and Use hands them to each new disk. SourceProblem
 * stands apart: it tests a path on the host without touching the disk services.
 */
#include "disk/source_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "disk/fat_volume.h"
#include "platform/unique_fd.h"

namespace tabry {

namespace {

constexpr char SourceDrive = 'A';
constexpr char StartDrive = 'C';

std::string StartDirectory() {
    for (const auto& spec : DrivesFromEnvironment()) {
        if (spec.letter == StartDrive) return spec.path;
    }
    return {};
}

// errno holds the reason only until another call changes it, so this must come straight after the
// call that failed.
std::string SystemReason() {
    return std::strerror(errno);
}

}  // namespace

SourceDisk::SourceDisk()
    : start_(StartDirectory()),
      disk_(std::make_unique<DosDisk>(std::vector<DosDisk::DriveSpec>{{StartDrive, start_}},
                                      StartDrive)) {}

void SourceDisk::Use(const std::string& source, const struct stat* known) {
    source_ = source;
    disk_ = std::make_unique<DosDisk>(
        std::vector<DosDisk::DriveSpec>{{SourceDrive, source}, {StartDrive, start_}}, StartDrive);
    // A new disk has neither setting yet; both go in before Keep takes up the source.
    disk_->SetReadingHook(hook_);
    disk_->SetHostEntryLimit(hostEntryLimit_);
    disk_->Keep(SourceDrive, known);
}

std::optional<DiskHealth> SourceDisk::Health(const HealthOptions& options) {
    const auto volume = std::dynamic_pointer_cast<FatVolume>(disk_->VolumeOf(SourceDrive));
    if (!volume) return std::nullopt;
    struct stat st {};
    const bool regular = ::stat(source_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    return SurveyHealth(volume->Source(), source_, regular, options);
}

void SourceDisk::SetReadingHook(ReadingHook hook) {
    // Copied first, as the move below gives the hook away: the copy is what Use hands to the next
    // disk.
    hook_ = hook;
    disk_->SetReadingHook(std::move(hook));
}

std::optional<std::string> SourceProblem(const std::string& path) {
    struct stat st {};
    if (path.empty()) return "no such file or directory";
    if (::stat(path.c_str(), &st) != 0) return SystemReason();
    if (S_ISDIR(st.st_mode)) {
        DIR* dir = ::opendir(path.c_str());
        if (dir == nullptr) return SystemReason();
        ::closedir(dir);
        return std::nullopt;
    }
    // Tested before the open, so a pipe or a character device is refused without being opened.
    if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode))
        return "neither a disk image, a block device nor a directory";
    // Without blocking, as the drives open it: a floppy drive without a disk opens.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) return SystemReason();
    return std::nullopt;
}

}  // namespace tabry
