#pragma once
// Disk services that know one drive, C:, the directory the program was started in: enough to
// find and read its text files (WIDELOGO.TXT). Drives A: and B: hold no disk.

#include <filesystem>
#include <vector>

#include "platform/platform.h"

namespace tabry {

class PlaceholderDisk : public DiskServices {
  public:
    explicit PlaceholderDisk(std::filesystem::path startDirectory)
        : start_(std::move(startDirectory)) {}

    char GetDefaultDrive() override { return DriveC; }
    void SelectDefaultDrive(char) override {}
    std::optional<std::string> GetCurrentDirectory(char drive) override;
    bool ChangeDirectory(std::string_view) override { return false; }
    bool FindFirst(std::string_view pattern, std::uint8_t mask, SearchRecord& record) override;
    bool FindNext(SearchRecord& record) override;
    std::optional<DiskFree> GetDiskFreeSpace(char) override { return std::nullopt; }
    std::optional<std::string> GetVolumeLabel(char) override { return std::nullopt; }
    std::unique_ptr<TextFile> OpenTextFile(std::string_view name) override;

  private:
    struct Found {
        std::string name;
        std::uint8_t attribute = 0;
    };
    static constexpr char DriveC = 'C';

    std::filesystem::path start_;
    std::vector<Found> found_;  // the matches of the latest search
    std::uint32_t search_ = 0;  // which search they belong to
};

}  // namespace tabry
