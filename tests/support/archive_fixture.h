#pragma once
// Archive images made at test time from raw FAT images: with dsktrans of libdsk-utils for the
// formats it writes, and written here for APRIDISK, which dsktrans cannot write.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tabry::test {

// True when dsktrans can be run.
bool DsktransAvailable();
#define TABRY_REQUIRE_DSKTRANS()                               \
    do {                                                       \
        if (!::tabry::test::DsktransAvailable())               \
            GTEST_SKIP() << "dsktrans missing (libdsk-utils)"; \
    } while (0)

// An archive format by the dsktrans type that writes it (the key of its row in the format
// table; "apridisk" is written here), with a name for test names. The tests that go through
// every format take the format table's rows.
struct ArchiveType {
    const char* name;  // for test names
    const char* type;
};
inline void PrintTo(const ArchiveType& format, std::ostream* os) {
    *os << format.name;
}
inline constexpr ArchiveType ImageDisk{"ImageDisk", "imd"};
inline constexpr ArchiveType TeleDisk{"TeleDisk", "tele"};
inline constexpr ArchiveType CopyQm{"CopyQM", "copyqm"};
inline constexpr ArchiveType Cfi{"Cfi", "cfi"};

// Writes the raw image `raw` as an archive of `format` at `out`; `extra` goes to dsktrans
// (such as {"-last", "9"}). A failing conversion throws std::runtime_error.
void ConvertImage(const std::string& raw, std::string_view type, const std::string& out,
                  const std::vector<std::string>& extra = {});
inline void ConvertImage(const std::string& raw, const ArchiveType& format, const std::string& out,
                         const std::vector<std::string>& extra = {}) {
    ConvertImage(raw, format.type, out, extra);
}

}  // namespace tabry::test
