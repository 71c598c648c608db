#pragma once
// Disk services that know one drive, C:, the directory the program was started in: enough to
// read its text files (WIDELOGO.TXT). Drives A: and B: hold no disk.

#include <filesystem>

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
    bool FindFirst(std::string_view, std::uint8_t, SearchRecord&) override { return false; }
    bool FindNext(SearchRecord&) override { return false; }
    std::optional<DiskFree> GetDiskFreeSpace(char) override { return std::nullopt; }
    std::optional<std::string> GetVolumeLabel(char) override { return std::nullopt; }
    std::unique_ptr<TextFile> OpenTextFile(std::string_view name) override;

  private:
    static constexpr char DriveC = 'C';
    std::filesystem::path start_;
};

}  // namespace tabry
