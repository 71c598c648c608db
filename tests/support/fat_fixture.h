#pragma once
// FAT images made at test time with the real tools (mkfs.fat of dosfstools, and mtools), so the
// reader is checked against volumes it did not write; and scratch directories.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tabry::test {

// True when mkfs.fat, mmd, mcopy, mattrib, mlabel and mdir can be run.
bool FatToolsAvailable();
#define TABRY_REQUIRE_FAT_TOOLS()                                              \
    do {                                                                       \
        if (!::tabry::test::FatToolsAvailable())                               \
            GTEST_SKIP() << "mkfs.fat or mtools missing (dosfstools, mtools)"; \
    } while (0)

// Runs a program with its arguments (no shell), stdin from /dev/null, stdout to `output` (or
// discarded); returns the exit status.
int RunProgram(const std::vector<std::string>& argv, const std::string& output = "/dev/null");

// A scratch directory, removed with everything in it.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return path_; }
    // Writes a file below the directory ("sub/name"), making its folders.
    std::string Write(std::string_view relative, std::string_view content) const;

  private:
    std::string path_;
};

std::string ReadWholeFile(const std::string& path);
void WriteAt(const std::string& path, std::uint64_t offset, std::string_view bytes);

// A floppy image formatted by mkfs.fat and filled with mtools, in the order of the calls (which
// is the order of the entries on the disk). Paths use "/" ("S1/T/FILE.TXT"). A failing tool
// throws std::runtime_error.
class FatImage {
  public:
    explicit FatImage(int kilobytes = 360, const std::vector<std::string>& mkfsOptions = {});
    FatImage& Label(std::string_view label);
    FatImage& Dir(std::string_view path);
    FatImage& File(std::string_view path, std::string_view content = "x");
    // Several files into one directory ("" for the root) with one mcopy.
    FatImage& Files(std::string_view dir,
                    const std::vector<std::pair<std::string, std::string>>& files);
    FatImage& Attrib(std::string_view path, std::string_view flags);  // "+h", "+s", "+r", "-a"
    FatImage& Delete(std::string_view path);
    const std::string& Path() const { return image_; }

  private:
    void Tool(std::vector<std::string> argv);
    ScratchDir scratch_;
    std::string image_;
    unsigned staged_ = 0;
};

}  // namespace tabry::test
