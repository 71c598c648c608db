#include "disk/libdsk_decoder.h"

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

#include "disk/archive_format.h"
#include "disk/fat_boot_sector.h"
#include "disk/libdsk_library.h"
#include "disk/recorded_status.h"

namespace tabry {

namespace {

// The drivers libdsk knows by content that no format of the table names.
constexpr std::array<const char*, 3> OtherContentDrivers = {"sap", "qrst", "ydsk"};
// libdsk may write a whole sector of the size the image records, whatever the geometry asks:
// every read lands in a buffer big enough for the largest sector the formats can record.
constexpr std::size_t ReadBufferBytes = 32 * 1024;
// How the files that libdsk unpacks whole begin: TeleDisk with advanced compression, and a
// squeezed file (its magic number FF76, low byte first).
constexpr std::array<std::string_view, 2> PackedSignatures = {{{"td\0", 3}, {"\x76\xFF", 2}}};
constexpr std::uint32_t BootSector = 1;
constexpr std::uint32_t FirstFatSector = 2;

struct DriverCloser {
    const LibdskLibrary* dsk;
    void operator()(dsk_driver* driver) const { dsk->close(&driver); }
};
using Driver = std::unique_ptr<dsk_driver, DriverCloser>;

Driver OpenWithFirst(const LibdskLibrary& dsk, const std::string& path,
                     std::span<const char* const> formats) {
    for (const char* format : formats) {
        DSK_PDRIVER driver = nullptr;
        if (dsk.open(&driver, path.c_str(), format, nullptr) == DSK_ERR_OK) {
            dsk.setRetry(driver, 1);
            return Driver(driver, DriverCloser{&dsk});
        }
    }
    return Driver(nullptr, DriverCloser{&dsk});
}

class Reader {
  public:
    Reader(const LibdskLibrary& dsk, dsk_driver* driver)
        : dsk_(dsk), driver_(driver), buffer_(ReadBufferBytes) {}
    DSK_GEOMETRY& Geometry() { return geometry_; }
    // The sector at cylinder, head and 1-based number, or nothing when it cannot be read
    // (LastError then holds libdsk's reason).
    std::optional<std::span<const std::uint8_t>> Read(std::uint32_t cylinder, std::uint32_t head,
                                                      std::uint32_t sector) {
        error_ = dsk_.pread(driver_, &geometry_, buffer_.data(), cylinder, head, sector);
        if (error_ != DSK_ERR_OK) return std::nullopt;
        return std::span<const std::uint8_t>(buffer_).first(geometry_.dg_secsize);
    }
    int LastError() const { return error_; }

  private:
    const LibdskLibrary& dsk_;
    dsk_driver* driver_;
    DSK_GEOMETRY geometry_{};
    std::vector<std::uint8_t> buffer_;
    int error_ = DSK_ERR_OK;
};

// The geometry libdsk sees in the image, held to DOS's numbering and a sector size the first
// reads can use.
void ProbeGeometry(const LibdskLibrary& dsk, dsk_driver* driver, DSK_GEOMETRY& g) {
    if (dsk.getGeometry(driver, &g) != DSK_ERR_OK)
        dsk.standardFormat(&g, FMT_360K, nullptr, nullptr);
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

// Every sector of the volume, each with its status: libdsk's answer, then what the archive's
// own records say of it.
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

std::span<const char* const> ContentFormats() {
    static const std::vector<const char*> drivers = [] {
        std::vector<const char*> all;
        // The keys are literals, so their bytes end in a zero.
        for (const ArchiveFormat& f : ArchiveFormats()) {
            if (!f.openings.front().empty() && f.decoder == &Libdsk) all.push_back(f.key.data());
        }
        all.insert(all.end(), OtherContentDrivers.begin(), OtherContentDrivers.end());
        return all;
    }();
    return drivers;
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

namespace {

bool DecodeCopyWith(const LibdskLibrary& dsk, const ArchiveCopy& copy,
                    std::span<const char* const> formats, SectorImageWriter& out) {
    dsk.setReport(Quiet, QuietEnd);
    const Driver driver = OpenWithFirst(dsk, copy.Path(), formats);
    if (!driver) return false;
    Reader reader(dsk, driver.get());
    ProbeGeometry(dsk, driver.get(), reader.Geometry());
    const auto layout = FindLayout(reader);
    return layout && ReadSectors(reader, *layout, out, copy.Descriptor());
}

}  // namespace

bool DecodeCopy(const ArchiveCopy& copy, std::span<const char* const> formats,
                SectorImageWriter& out) {
    const LibdskLibrary* dsk = LoadLibdsk().library;
    return dsk != nullptr && DecodeCopyWith(*dsk, copy, formats, out);
}

bool DecodeArchive(int fd, std::span<const char* const> formats, SectorImageWriter& out) {
    const auto copy = ArchiveCopy::Of(fd);
    return copy && DecodeCopy(*copy, formats, out);
}

const LibdskDecoder Libdsk(LibdskSoname);

bool LibdskDecoder::NeedsScratch(int fd) const {
    return PackedWhole(fd);
}

std::optional<std::string> LibdskDecoder::Load() const {
    const LibdskLoad& load = LoadLibdsk(soname_);
    if (load.library == nullptr) return load.problem;
    return std::nullopt;
}

bool LibdskDecoder::Decode(const ArchiveCopy& copy, const ArchiveFormat* format,
                           SectorImageWriter& out) const {
    const LibdskLibrary* dsk = LoadLibdsk(soname_).library;
    if (dsk == nullptr) return false;
    if (format == nullptr) return DecodeCopyWith(*dsk, copy, ContentFormats(), out);
    const std::string driver(format->key);
    const std::array<const char*, 1> drivers = {driver.c_str()};
    return DecodeCopyWith(*dsk, copy, drivers, out);
}

}  // namespace tabry
