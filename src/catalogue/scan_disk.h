#pragma once
// The full-screen disk scan: the label core's read of the chosen disk (label/read_volume.h),
// each stage reported on the screen with its tone, the keys served while the disk is read, and
// the notes cut to the label chosen. Esc during the walk ends the program.

#include <string_view>

#include "label/volume_observer.h"

namespace tabry {

struct Context;

// The full-screen scan's view of the read: each stage's message and tone, the keys served
// after each name and while a long directory is read (Esc ends the program), a directory too
// deep reported where the writing place is, and the summary. Another observer (may be null)
// sees the files too.
class ScanScreen : public VolumeObserver {
  public:
    ScanScreen(Context& ctx, VolumeObserver* also);
    void Stage(ReadStage stage) override;
    [[nodiscard]] bool SeesFiles() const override;
    void File(std::string_view directory, const SearchRecord& record) override;
    void Poll() override;
    void TooDeep() override;

  private:
    void StartSearching();
    void ShowSummary();

    Context& ctx_;
    VolumeObserver* also_;
};

enum class ScanResult {
    Read,   // the catalogue holds the disk
    Blank,  // the blank-disk notice was shown and a key taken: the program starts again
};

// fileSpec is "A:*.*" or "B:*.*". An observer (may be null) sees every file of the walk.
[[nodiscard]] ScanResult ScanDisk(Context& ctx, std::string_view fileSpec,
                                  VolumeObserver* observer = nullptr);

// The scan's colours and writing place become the screen context, so that a function key
// acting during the scan puts them back and the reports go on where they were.
void KeepScanContext(Context& ctx);

}  // namespace tabry
