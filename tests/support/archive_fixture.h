#pragma once
// Archive images made at test time from raw FAT images: with dsktrans of libdsk-utils for the
// formats it writes, and written here for APRIDISK, which dsktrans cannot write.

#include <ostream>
#include <string>
#include <vector>

namespace tabry::test {

// True when dsktrans can be run.
bool DsktransAvailable();
#define TABRY_REQUIRE_DSKTRANS()                               \
    do {                                                       \
        if (!::tabry::test::DsktransAvailable())               \
            GTEST_SKIP() << "dsktrans missing (libdsk-utils)"; \
    } while (0)

// The archive formats and the dsktrans type that writes each ("apridisk" is written here).
struct ArchiveFormat {
    const char* name;  // for test names
    const char* type;
};
inline void PrintTo(const ArchiveFormat& format, std::ostream* os) {
    *os << format.name;
}
inline constexpr ArchiveFormat ImageDisk{"ImageDisk", "imd"};
inline constexpr ArchiveFormat TeleDisk{"TeleDisk", "tele"};
inline constexpr ArchiveFormat CopyQm{"CopyQM", "copyqm"};
inline constexpr ArchiveFormat CpcDsk{"CpcDsk", "dsk"};
inline constexpr ArchiveFormat CpcEdsk{"CpcEdsk", "edsk"};
inline constexpr ArchiveFormat AprDisk{"ApriDisk", "apridisk"};
inline constexpr ArchiveFormat Cfi{"Cfi", "cfi"};

// Writes the raw image `raw` as an archive of `format` at `out`; `extra` goes to dsktrans
// (such as {"-last", "9"}). A failing conversion throws std::runtime_error.
void ConvertImage(const std::string& raw, const ArchiveFormat& format, const std::string& out,
                  const std::vector<std::string>& extra = {});

}  // namespace tabry::test
