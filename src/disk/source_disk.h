#pragma once
// The disk services of a run over a list of sources: drive A is one source at a time (a disk
// image, a block device or a directory, as TABRY_DRIVE_A can be), C: the directory the run
// started in and the default drive. Each source gets disk services of its own, so nothing read
// from one source is kept while the next is read. Nothing is ever written to a source.

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

#include "disk/disk_health.h"
#include "disk/dos_disk.h"

namespace tabry {

class SourceDisk : public DiskServices {
  public:
    // Drive C: only, until a source is put in.
    SourceDisk();
    // Puts `source` in drive A, in place of the one before, and reads it once: it is not
    // looked at again (no other program writes to a source while it is read). `known`, where
    // given, is what stat() just told of it.
    void Use(const std::string& source, const struct stat* known = nullptr);

    // The health of the disk in drive A once it has been read; nothing for a directory or a
    // source that holds no FAT volume.
    std::optional<DiskHealth> Health(const HealthOptions& options);

    void SetReadingHook(ReadingHook hook) override;
    // How many entries of one directory a directory source shows, from the next source on.
    void SetHostEntryLimit(std::size_t limit) { hostEntryLimit_ = limit; }
    char GetDefaultDrive() override { return disk_->GetDefaultDrive(); }
    void SelectDefaultDrive(char drive) override { disk_->SelectDefaultDrive(drive); }
    std::optional<std::string> GetCurrentDirectory(char drive) override {
        return disk_->GetCurrentDirectory(drive);
    }
    bool ChangeDirectory(std::string_view path) override { return disk_->ChangeDirectory(path); }
    bool EnterFound(const SearchRecord& record) override { return disk_->EnterFound(record); }
    bool FindFirst(std::string_view pattern, std::uint8_t mask, SearchRecord& record) override {
        return disk_->FindFirst(pattern, mask, record);
    }
    bool FindNext(SearchRecord& record) override { return disk_->FindNext(record); }
    std::size_t FindNextMany(SearchRecord& record, std::span<SearchRecord> out) override {
        return disk_->FindNextMany(record, out);
    }
    std::optional<FoundEntryDetails> FoundDetails(const SearchRecord& record) override {
        return disk_->FoundDetails(record);
    }
    std::optional<DiskFree> GetDiskFreeSpace(char drive) override {
        return disk_->GetDiskFreeSpace(drive);
    }
    std::optional<std::string> GetVolumeLabel(char drive) override {
        return disk_->GetVolumeLabel(drive);
    }
    std::unique_ptr<TextFile> OpenTextFile(std::string_view name) override {
        return disk_->OpenTextFile(name);
    }

  private:
    std::string start_;
    std::string source_;
    ReadingHook hook_;
    std::size_t hostEntryLimit_ = MaxDirectoryEntries;
    std::unique_ptr<DosDisk> disk_;
};

// Why `path` cannot be a source, as far as the host tells before it is read: it does not
// exist or cannot be opened (the system's reason), or it is neither a file, a block device nor
// a directory. Nothing when it can be tried.
[[nodiscard]] std::optional<std::string> SourceProblem(const std::string& path);

}  // namespace tabry
