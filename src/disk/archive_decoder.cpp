#include "disk/archive_decoder.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// libdsk's header uses size_t without including its definition.
#include <libdsk.h>

#include "disk/fat_boot_sector.h"
#include "disk/recorded_status.h"

namespace tabry {

namespace {

constexpr std::array<const char*, 10> ContentDrivers = {
    "dsk", "edsk", "apridisk", "copyqm", "tele", "ldbs", "sap", "qrst", "imd", "ydsk"};
constexpr std::array<const char*, 1> CfiDriver = {"cfi"};
constexpr std::string_view CfiSuffix = ".cfi";
constexpr std::size_t CopyChunk = 64 * 1024;
// libdsk may write a whole sector of the size the image records, whatever the geometry asks:
// every read lands in a buffer big enough for the largest sector the formats can record.
constexpr std::size_t ReadBufferBytes = 32 * 1024;
// How the files that libdsk unpacks whole begin: TeleDisk with advanced compression, and a
// squeezed file (its magic number FF76, low byte first).
constexpr std::array<std::string_view, 2> PackedSignatures = {{{"td\0", 3}, {"\x76\xFF", 2}}};
constexpr std::uint32_t BootSector = 1;
constexpr std::uint32_t FirstFatSector = 2;

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

struct DriverCloser {
    void operator()(dsk_driver* driver) const { dsk_close(&driver); }
};
using Driver = std::unique_ptr<dsk_driver, DriverCloser>;

Driver OpenWithFirst(const std::string& path, std::span<const char* const> formats) {
    for (const char* format : formats) {
        DSK_PDRIVER driver = nullptr;
        if (dsk_open(&driver, path.c_str(), format, nullptr) == DSK_ERR_OK) {
            dsk_set_retry(driver, 1);
            return Driver(driver);
        }
    }
    return nullptr;
}

class Reader {
  public:
    explicit Reader(dsk_driver* driver) : driver_(driver), buffer_(ReadBufferBytes) {}
    DSK_GEOMETRY& Geometry() { return geometry_; }
    // The sector at cylinder, head and 1-based number, or nothing when it cannot be read
    // (`error` then holds libdsk's reason).
    std::optional<std::span<const std::uint8_t>> Read(std::uint32_t cylinder, std::uint32_t head,
                                                      std::uint32_t sector) {
        error_ = dsk_pread(driver_, &geometry_, buffer_.data(), cylinder, head, sector);
        if (error_ != DSK_ERR_OK) return std::nullopt;
        return std::span<const std::uint8_t>(buffer_).first(geometry_.dg_secsize);
    }
    int LastError() const { return error_; }

  private:
    dsk_driver* driver_;
    DSK_GEOMETRY geometry_{};
    std::vector<std::uint8_t> buffer_;
    int error_ = DSK_ERR_OK;
};

// The geometry libdsk sees in the image, held to DOS's numbering and a sector size the first
// reads can use.
void ProbeGeometry(dsk_driver* driver, DSK_GEOMETRY& g) {
    if (dsk_getgeom(driver, &g) != DSK_ERR_OK) dg_stdformat(&g, FMT_360K, nullptr, nullptr);
    g.dg_sidedness = SIDES_ALT;
    g.dg_secbase = 1;
    if (g.dg_secsize < BootSectorSize || g.dg_secsize > MaxSectorBytes ||
        (g.dg_secsize & (g.dg_secsize - 1)) != 0)
        g.dg_secsize = BootSectorSize;
}

std::optional<DiskLayout> FindLayout(Reader& reader) {
    const auto boot = reader.Read(0, 0, BootSector);
    if (boot) {
        if (auto layout = LayoutFromBootSector(boot->first<BootSectorSize>())) return layout;
    }
    const auto fat = reader.Read(0, 0, FirstFatSector);
    if (!fat) return std::nullopt;
    return LayoutFromMediaByte(fat->first<3>());
}

// The archive's own bytes, for the statuses its records keep (the copy is no larger than an
// archive is taken).
std::vector<std::uint8_t> ArchiveBytes(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) return {};
    std::vector<std::uint8_t> bytes(
        std::min<std::size_t>(static_cast<std::size_t>(st.st_size), MaxArchiveFileBytes));
    std::size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + size, bytes.size() - size, static_cast<off_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    bytes.resize(size);
    return bytes;
}

bool ReadSectors(Reader& reader, const DiskLayout& layout, SectorImageWriter& out, int archive) {
    DSK_GEOMETRY& g = reader.Geometry();
    const std::uint32_t perCylinder = layout.sectorsPerTrack * layout.heads;
    g.dg_secsize = layout.bytesPerSector;
    g.dg_sectors = layout.sectorsPerTrack;
    g.dg_heads = layout.heads;
    g.dg_cylinders = (layout.totalSectors + perCylinder - 1) / perCylinder;
    if (!out.Begin(layout.bytesPerSector, layout.totalSectors)) return false;
    for (std::uint32_t i = 0; i < layout.totalSectors; ++i) {
        const auto sector =
            reader.Read(i / perCylinder, (i / layout.sectorsPerTrack) % layout.heads,
                        i % layout.sectorsPerTrack + 1);
        if (!sector) {
            out.MarkStatus(i, StatusOfReadError(reader.LastError()));
            continue;
        }
        std::copy(sector->begin(), sector->end(), out.Sector(i).begin());
        out.MarkReadable(i);
    }
    ApplyRecordedStatuses(RecordedSectors(ArchiveBytes(archive)), layout, out);
    out.Finish();
    return true;
}

void Quiet(const char*) {}
void QuietEnd() {}

}  // namespace

ArchiveCopy::~ArchiveCopy() {
    if (fd_ >= 0) ::close(fd_);
}

ArchiveCopy::ArchiveCopy(ArchiveCopy&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

std::string ArchiveCopy::Path() const {
    return "/proc/self/fd/" + std::to_string(fd_);
}

std::optional<ArchiveCopy> ArchiveCopy::Of(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > MaxArchiveFileBytes)
        return std::nullopt;
    ArchiveCopy copy(::memfd_create("tabry-archive", MFD_CLOEXEC));
    if (copy.fd_ < 0) return std::nullopt;
    std::vector<std::uint8_t> chunk(CopyChunk);
    std::uint64_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        at += static_cast<std::uint64_t>(n);
        if (at > MaxArchiveFileBytes) return std::nullopt;
        if (!WriteAll(copy.fd_, chunk.data(), static_cast<std::size_t>(n))) return std::nullopt;
    }
    return copy;
}

std::span<const char* const> ContentFormats() {
    return ContentDrivers;
}

std::span<const char* const> FormatsForName(std::string_view path) {
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    };
    const bool cfi = path.size() >= CfiSuffix.size() &&
                     std::equal(CfiSuffix.begin(), CfiSuffix.end(),
                                path.end() - static_cast<std::ptrdiff_t>(CfiSuffix.size()),
                                [&](char want, char got) { return want == lower(got); });
    if (cfi) return CfiDriver;
    return ContentDrivers;
}

bool PackedWhole(int fd) {
    std::array<char, 3> start{};
    ssize_t n;
    do {
        n = ::pread(fd, start.data(), start.size(), 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    const std::string_view head(start.data(), static_cast<std::size_t>(n));
    for (const std::string_view signature : PackedSignatures) {
        if (head.starts_with(signature)) return true;
    }
    return false;
}

bool DecodeCopy(const ArchiveCopy& copy, std::span<const char* const> formats,
                SectorImageWriter& out) {
    dsk_reportfunc_set(Quiet, QuietEnd);
    const Driver driver = OpenWithFirst(copy.Path(), formats);
    if (!driver) return false;
    Reader reader(driver.get());
    ProbeGeometry(driver.get(), reader.Geometry());
    const auto layout = FindLayout(reader);
    return layout && ReadSectors(reader, *layout, out, copy.Descriptor());
}

bool DecodeArchive(int fd, std::span<const char* const> formats, SectorImageWriter& out) {
    const auto copy = ArchiveCopy::Of(fd);
    return copy && DecodeCopy(*copy, formats, out);
}

}  // namespace tabry
