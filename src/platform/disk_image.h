#pragma once
// The volume of a disk image file or a block device. A raw image or a device is read where it
// lies, as a FAT volume. A file that opens with an archive format's signature (ImageDisk,
// TeleDisk, CopyQM, CPCEMU DSK and EDSK, APRIDISK), or a regular file that holds no FAT volume
// of its own, is handed to libdsk in a child process (isolated_decode.h), and the FAT volume is
// read from the disk it decodes. The format is told by content alone, except for CFI, which has
// no signature and is taken for a name ending in ".cfi". A flux image (MAME's MFI, SuperCard
// Pro, HxC HFE, by their signatures; a KryoFlux stream set, a folder of trackNN.S.raw files or
// one of them) is decoded in this process by the flux decoder (flux_format.h).

#include <memory>
#include <string>

#include "platform/volume.h"

namespace tabry {

struct MountedImage {
    std::shared_ptr<Volume> volume;  // nothing when no volume could be read
    bool decoded = false;            // libdsk was asked (whatever it answered)
};

// `serve` (may be empty) is called every few milliseconds while an archive decodes; should it
// throw, the decode is abandoned and the exception goes on.
MountedImage MountImage(const std::string& path, bool regularFile, const ReadingHook& serve = {});

}  // namespace tabry
