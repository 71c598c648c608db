#pragma once
// Whether the printer's bytes would land on a disk the program reads: the one check that keeps
// the printer port off the drives, made before anything is opened for writing.

#include <string>
#include <vector>

#include "disk/dos_disk.h"

namespace tabry {

// What writing to a printer would change of a drive.
enum class PrinterReach {
    None,    // nothing
    Itself,  // the printer file is the drive's own file (the same inode)
    Inside,  // the printer file is, or would be made, inside the drive's directory
    Device,  // the printer is the drive's block device, or the one its file system lies on
};

// How writing to the printer `setting` (a path, "|command" or "cups:queue") would reach the drive
// or source at `drive`. Paths are compared as the file system resolves them (symbolic links, "..",
// hard links), block devices by their device numbers; a command, a spooler queue, a character
// device and a named pipe reach no drive.
[[nodiscard]] PrinterReach ReachOfPrinter(const std::string& setting, const std::string& drive);

// Writing to the printer would change the disk of a drive: nothing has been opened yet.
struct PrinterOnDrive {
    std::string printer;
    char letter = 0;
    std::string drive;
    PrinterReach reach = PrinterReach::None;
};

// Throws PrinterOnDrive for the first drive with a disk to label (A or B: C is the directory
// the program started in, where the default printer file is made) that the printer reaches.
void KeepPrinterOffDrives(const std::string& setting,
                          const std::vector<DosDisk::DriveSpec>& drives);

}  // namespace tabry
