/*
 * Reads the sector records that an ImageDisk or TeleDisk file keeps and lays their statuses over a
 * decoded image. RecordedSectors picks the parser by the opening bytes and returns an empty list
 * for other files. Each parser walks the tracks with a Cursor and appends to one vector until a
 * track fails or the data ends, so records read before damage still count. ApplyRecordedStatuses
 * has to run after the decoder has marked its sectors, because it changes only those that stand as
 * Read.
 */
#include "disk/recorded_status.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include <libdsk.h>

namespace tabry {

namespace {

constexpr std::uint8_t CommentEnd = 0x1A;
constexpr std::uint8_t CylinderMapFlag = 0x80;
constexpr std::uint8_t HeadMapFlag = 0x40;
constexpr std::uint8_t HeadBits = 0x01;
constexpr std::uint8_t SizeTable = 0xFF;
constexpr std::uint8_t MaxSizeCode = 6;  // 8192 bytes
// Bounds the list whatever the file claims; a track reader that reaches it returns false, which
// ends the walk with the records so far.
constexpr std::size_t MaxRecords = 1 << 16;

// ImageDisk's record types 0 to 8, by what they say of the sector.
constexpr std::array<SectorStatus, 9> ImageDiskTypes = {
    SectorStatus::Missing,    SectorStatus::Read,       SectorStatus::Read,
    SectorStatus::Deleted,    SectorStatus::Deleted,    SectorStatus::Unreadable,
    SectorStatus::Unreadable, SectorStatus::Unreadable, SectorStatus::Unreadable};

constexpr std::size_t TeleHeaderBytes = 12;
constexpr std::size_t TeleCommentHeaderBytes = 10;
constexpr std::uint8_t TeleCommentFlag = 0x80;
constexpr std::uint8_t TeleEnd = 0xFF;
constexpr std::size_t TeleTrackBytes = 4;
constexpr std::size_t TeleSectorBytes = 6;
constexpr std::uint8_t TeleCrcError = 0x02;
constexpr std::uint8_t TeleDeleted = 0x04;
constexpr std::uint8_t TeleSkipped = 0x10;  // unallocated, left out of the file
constexpr std::uint8_t TeleNoData = 0x20;
constexpr std::uint8_t TeleNoId = 0x40;

// A cursor over the file that never reads past its end.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> file) : file_(file) {}
    // Subtracting keeps a huge n from wrapping the sum. This holds only while the position is
    // within the file, and Byte, Take, Word and Skip do not check, so callers ask here first.
    bool Has(std::size_t n) const { return n <= file_.size() - at_; }
    std::uint8_t Byte() { return file_[at_++]; }
    std::span<const std::uint8_t> Take(std::size_t n) {
        const auto piece = file_.subspan(at_, n);
        at_ += n;
        return piece;
    }
    std::size_t Word() {
        const std::size_t low = Byte();
        return low | (std::size_t{Byte()} << 8);
    }
    bool AtEnd() const { return at_ == file_.size(); }
    void Skip(std::size_t n) { at_ += n; }

  private:
    std::span<const std::uint8_t> file_;
    std::size_t at_ = 0;
};

// Callers keep the code at or below MaxSizeCode: 2 gives 128 << 2 = 512 bytes.
std::size_t SectorSize(std::uint8_t code) {
    return std::size_t{128} << code;
}

// One ImageDisk track; false when it cannot be read whole.
bool ImageDiskTrack(Cursor& in, std::vector<RecordedSector>& out) {
    if (!in.Has(5)) return false;
    in.Skip(1);  // the mode (data rate and density)
    const std::uint8_t cylinder = in.Byte();
    const std::uint8_t head = in.Byte();
    const std::uint8_t count = in.Byte();
    const std::uint8_t sizeCode = in.Byte();
    if (sizeCode > MaxSizeCode && sizeCode != SizeTable) return false;
    // The sector number map is there for each track, and each flag in the head byte adds one more
    // map of the same length. With head 0xC1 and 9 sectors there are 3 maps, 27 bytes, of which
    // the first 9 are kept and 18 skipped.
    const std::size_t maps = 1 + ((head & CylinderMapFlag) != 0) + ((head & HeadMapFlag) != 0);
    if (!in.Has(maps * count)) return false;
    const auto numbers = in.Take(count);
    in.Skip((maps - 1) * count);
    // With a size table the zeros are placeholders, filled below from one low-byte-first word per
    // sector.
    std::vector<std::size_t> sizes(count, sizeCode == SizeTable ? 0 : SectorSize(sizeCode));
    if (sizeCode == SizeTable) {
        if (!in.Has(2 * std::size_t{count})) return false;
        for (std::size_t& size : sizes) size = in.Word();
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!in.Has(1)) return false;
        const std::uint8_t type = in.Byte();
        // Checked before the type is used as an index into ImageDiskTypes.
        if (type >= ImageDiskTypes.size()) return false;
        // Type 0 stores nothing, an odd type the whole sector, and any other even type a single
        // byte that fills it. A 512-byte sector thus takes 512 bytes as type 1 and 1 byte as type
        // 2.
        const std::size_t stored = type == 0 ? 0 : (type % 2 == 1 ? sizes[i] : 1);
        if (!in.Has(stored)) return false;
        in.Skip(stored);
        if (out.size() >= MaxRecords) return false;
        out.push_back({cylinder, static_cast<std::uint8_t>(head & HeadBits), numbers[i],
                       ImageDiskTypes[type]});
    }
    return true;
}

// The order decides when several flags are set: 0x06, deleted with a CRC error, gives Unreadable.
// TeleSkipped alone gives Read, as it records no fault.
SectorStatus TeleStatus(std::uint8_t flags) {
    if (flags & TeleNoData) return SectorStatus::Missing;
    if (flags & TeleCrcError) return SectorStatus::Unreadable;
    if (flags & TeleDeleted) return SectorStatus::Deleted;
    return SectorStatus::Read;
}

// One TeleDisk track; false at the end mark or when it cannot be read whole.
bool TeleDiskTrack(Cursor& in, std::vector<RecordedSector>& out) {
    if (!in.Has(1)) return false;
    const std::uint8_t count = in.Byte();
    // The end mark stands where a sector count would, so it is tested before the rest of the track
    // header is asked for.
    if (count == TeleEnd || !in.Has(TeleTrackBytes - 1)) return false;
    const std::uint8_t cylinder = in.Byte();
    const std::uint8_t head = in.Byte();
    in.Skip(1);  // the header's CRC
    for (std::size_t i = 0; i < count; ++i) {
        if (!in.Has(TeleSectorBytes)) return false;
        in.Skip(2);  // the ID's cylinder and head
        const std::uint8_t number = in.Byte();
        const std::uint8_t sizeCode = in.Byte();
        const std::uint8_t flags = in.Byte();
        in.Skip(1);  // the CRC
        // Only these sectors are followed by a data block, a length word and then that many bytes.
        // Misjudging this would make the next sector header be read from the wrong place.
        if (sizeCode <= MaxSizeCode && !(flags & (TeleSkipped | TeleNoData))) {
            if (!in.Has(2)) return false;
            const std::size_t length = in.Word();
            if (!in.Has(length)) return false;
            in.Skip(length);
        }
        // Left out only after its data has been skipped, so that the cursor stands at the next
        // sector header.
        if (flags & TeleNoId) continue;
        if (out.size() >= MaxRecords) return false;
        out.push_back(
            {cylinder, static_cast<std::uint8_t>(head & HeadBits), number, TeleStatus(flags)});
    }
    return true;
}

bool Opens(std::span<const std::uint8_t> file, std::string_view signature) {
    return file.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), file.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

std::vector<RecordedSector> ImageDiskRecords(std::span<const std::uint8_t> file) {
    std::vector<RecordedSector> out;
    // The text comment ends at the first 0x1A, and the tracks start on the byte after it.
    const auto end = std::find(file.begin(), file.end(), CommentEnd);
    if (!Opens(file, "IMD ") || end == file.end()) return out;
    Cursor in(file.subspan(static_cast<std::size_t>(end - file.begin()) + 1));
    while (!in.AtEnd() && ImageDiskTrack(in, out)) {
    }
    return out;
}

std::vector<RecordedSector> TeleDiskRecords(std::span<const std::uint8_t> file) {
    std::vector<RecordedSector> out;
    // The length is given because the signature includes its zero byte, where a plain literal
    // would end.
    if (!Opens(file, {"TD\0", 3}) || file.size() < TeleHeaderBytes) return out;
    Cursor in(file);
    in.Skip(7);
    const std::uint8_t stepping = in.Byte();
    // Seven bytes and the stepping byte are behind the cursor; the remaining 4 bring it to the end
    // of the 12-byte header.
    in.Skip(TeleHeaderBytes - 8);
    if (stepping & TeleCommentFlag) {
        if (!in.Has(TeleCommentHeaderBytes)) return out;
        in.Skip(2);
        const std::size_t length = in.Word();
        // Two bytes skipped and the length word make 4, so 6 are left of the 10-byte comment
        // header.
        in.Skip(TeleCommentHeaderBytes - 4);
        if (!in.Has(length)) return out;
        in.Skip(length);
    }
    while (TeleDiskTrack(in, out)) {
    }
    return out;
}

std::vector<RecordedSector> RecordedSectors(std::span<const std::uint8_t> file) {
    if (Opens(file, "IMD ")) return ImageDiskRecords(file);
    if (Opens(file, {"TD\0", 3})) return TeleDiskRecords(file);
    return {};
}

SectorStatus StatusOfReadError(int error) {
    switch (error) {
        case DSK_ERR_OK:
            return SectorStatus::Read;
        case DSK_ERR_NODATA:
        case DSK_ERR_NOADDR:
            return SectorStatus::Missing;
        default:
            return SectorStatus::Unreadable;
    }
}

void ApplyRecordedStatuses(std::span<const RecordedSector> records, const DiskLayout& layout,
                           SectorImageWriter& out) {
    // The best that any copy of a sector says, by its place on the disk.
    std::map<std::uint32_t, SectorStatus> recorded;
    for (const RecordedSector& r : records) {
        // Numbers start at 1, so 0 would underflow below, and a number past the track's end would
        // land on a sector of the next track.
        if (r.sector == 0 || r.sector > layout.sectorsPerTrack || r.head >= layout.heads) continue;
        // With 2 heads and 9 sectors per track, cylinder 1, head 1, sector 3 gives (1 * 2 + 1) * 9
        // + 3 - 1 = 29. The sum is made in 64 bits and checked against the volume before it is
        // narrowed to the map's key.
        const std::uint64_t index =
            (std::uint64_t{r.cylinder} * layout.heads + r.head) * layout.sectorsPerTrack +
            r.sector - 1;
        if (index >= layout.totalSectors) continue;
        const auto [at, added] = recorded.try_emplace(static_cast<std::uint32_t>(index), r.status);
        // One good copy outweighs a bad one recorded earlier for the same sector.
        if (!added && r.status == SectorStatus::Read) at->second = SectorStatus::Read;
    }
    for (const auto& [index, status] : recorded) {
        // A record can only lower a sector that libdsk read; a failure libdsk reported is kept
        // even if the record says Read.
        if (status != SectorStatus::Read && out.StatusOf(index) == SectorStatus::Read)
            out.MarkStatus(index, status);
    }
}

}  // namespace tabry
