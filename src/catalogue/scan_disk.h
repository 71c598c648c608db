#pragma once
// The full-screen disk scan: the label core's read of the chosen disk (label/read_volume.h),
// each stage reported on the screen with its tone, the keys served while the disk is read, and
// the notes cut to the label chosen. Esc during the walk ends the program.

#include <string_view>

#include "foundation/disk_catalogue.h"
#include "foundation/ui.h"
#include "label/file_list.h"
#include "label/volume_observer.h"
#include "platform/platform.h"

namespace tabry {

// The full-screen scan's view of the read: each stage's message and tone, the keys served
// after each name and while a long directory is read (Esc ends the program), a directory too
// deep reported where the writing place is, and the summary. Another observer (may be null)
// sees the files too.
class ScanScreen : public VolumeObserver {
  public:
    ScanScreen(Ui& ui, const DiskCatalogue& catalogue, VolumeObserver* also);
    void Stage(ReadStage stage) override;
    [[nodiscard]] bool SeesFiles() const override;
    [[nodiscard]] bool SeesEveryFile() const override;
    void File(std::string_view directory, const SearchRecord& record, bool onLabel) override;
    void Poll() override;
    void TooDeep() override;

  private:
    void StartSearching();
    void ShowSummary();

    Ui& ui_;
    const DiskCatalogue& catalogue_;
    VolumeObserver* also_;
};

enum class ScanResult {
    Read,   // the catalogue holds the disk
    Blank,  // the blank-disk notice was shown and a key taken: the program starts again
};

// What a scan reads from and into: the disks, the layout of the file lines, the label width the
// notes are cut to, and the catalogue that takes the disk.
struct DiskScan {
    DiskServices& disk;
    FileListChoices fileList;
    int labelWidth;
    DiskCatalogue& catalogue;
};

// fileSpec is "A:*.*" or "B:*.*". An observer (may be null) sees every file of the walk.
[[nodiscard]] ScanResult ScanDisk(Ui& ui, const DiskScan& scan, std::string_view fileSpec,
                                  VolumeObserver* observer = nullptr);

// The scan's colours and writing place become the screen context, so that a function key
// acting during the scan puts them back and the reports go on where they were.
void KeepScanContext(Ui& ui);

}  // namespace tabry
