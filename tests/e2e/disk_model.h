#pragma once
// Disks for the scenarios, with what the test knows about them: FAT images written by mkfs.fat
// and mtools from a tree of names, and host directories standing in for a drive. The label
// figures come from the tools (minfo, mdir) or from statvfs, never from the program.

#include <memory>
#include <string>
#include <vector>

#include "e2e/expected_labels.h"
#include "support/archive_fixture.h"
#include "support/fat_fixture.h"

namespace tabry::e2e {

struct DiskFile {
    DiskFile(std::string dosName, std::string text = "x", std::string flags = "")
        : name(std::move(dosName)), content(std::move(text)), attributes(std::move(flags)) {}
    std::string name;  // a DOS name (upper case, 8.3)
    std::string content;
    std::string attributes;  // for mattrib: "+h", "+s", "+r"; hidden and system files are unlisted
};

struct DiskTree {
    std::string name;  // empty for the root
    std::vector<DiskFile> files;
    std::vector<DiskTree> dirs;
};

// `count` files named PREFIX001.EXT and up, in that order.
std::vector<DiskFile> NumberedFiles(const std::string& prefix, int count, const std::string& ext);

class FatDisk {
  public:
    // Formats an image, gives it the volume label (none when empty) and writes the tree: each
    // directory's files first, then its subdirectories, so that directory order is list order.
    FatDisk(int kilobytes, const std::string& label, const DiskTree& root);
    const std::string& Image() const { return image_->Path(); }
    // The image written as an archive of `format` beside it (named ".bin", so that only its
    // content tells the format); the figures stay those of the image.
    std::string Archive(const test::ArchiveType& format) const;
    const std::string& Label() const { return label_; }
    // The figures a label shows: the names sorted or in the order the walk meets them.
    DiskFacts Facts(bool sorted = true) const;

  private:
    void Write(const DiskTree& tree, const std::string& path);
    std::unique_ptr<test::FatImage> image_;
    std::string label_;
    DiskTree root_;
    std::uint64_t totalBytes_ = 0;
    std::uint64_t freeBytes_ = 0;
};

struct DiskSpace {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;
};
// Free and total bytes of the file system holding `path`, as DOS would report them: at most
// 65,535 clusters of at most 64 sectors.
DiskSpace DosSpaceOf(const std::string& path);
// Of a FAT image: the data area from the boot sector's geometry (minfo), the free bytes as mdir
// counts them.
DiskSpace FatSpaceOf(const std::string& image);

// Names in the byte order that sorted labels use.
std::vector<std::string> SortedNames(std::vector<std::string> names);

}  // namespace tabry::e2e
