/*
 * Feeds arbitrary bytes to the program's readers and aborts the process when a result breaks a
 * rule, so that a failure can't pass unseen. Raw, archived and flux disks are first turned into a
 * ByteSource and then meet in ExerciseSource, which mounts the volume, walks it and runs the scan.
 * Input that a decoder or the mount refuses is an ordinary end, not a failure. The text, rescue
 * map, sector record and key entries stand apart and check the results of their own readers.
 */
#include "support/fuzz_entries.h"
#include "app/screen_steps.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/scan_disk.h"
#include "disk/archive_decoder.h"
#include "disk/archive_format.h"
#include "disk/ddrescue_map.h"
#include "disk/dos_disk.h"
#include "disk/dos_names.h"
#include "disk/fat_volume.h"
#include "disk/isolated_decode.h"
#include "disk/recorded_status.h"
#include "flux/flux_format.h"
#include "foundation/context.h"
#include "label/get_vol.h"
#include "label/text_encoding.h"
#include "label/text_items.h"
#include "platform/byte_source.h"
#include "platform/sector_image.h"
#include "support/test_platform.h"
#include "terminal/key_decoder.h"

namespace tabry::fuzz {

namespace {

// A file is read this far at most: enough to cross a few clusters.
constexpr std::size_t FileReadLimit = 4096;
// The child's limits, tighter than the program's: a sound seed decodes in milliseconds, and
// libdsk spins on some damaged CopyQM files until the time limit ends the child.
constexpr DecodeLimits FuzzLimits{.wall = std::chrono::milliseconds(500), .cpuSeconds = 1};

// Aborts rather than throws, so no handler on the way can swallow a failure, and unlike assert it
// also works in builds with NDEBUG.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Walks depth first. The parent's listing goes along with each entry because both Subdirectory and
// Open need it; a null from either just skips that entry. A branch ends where its listing holds no
// directory that opens.
void ReadEverything(FatVolume& volume, const Listing& dir) {
    for (const DirEntry& e : dir.entries) {
        const std::string name = e.name.String();
        // The cast matters where char is signed: a byte such as 0xE9 would compare as negative and
        // fail, though it is allowed here as 233.
        for (const char c : name) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        // Twelve is the longest 8.3 name: eight characters, the dot and three more.
        Check(!name.empty() && name.size() <= 12);
        if (e.attribute & attr::Directory) {
            if (const Listing* sub = volume.Subdirectory(dir, e)) ReadEverything(volume, *sub);
        } else if (auto file = volume.Open(dir, e)) {
            for (std::size_t n = 0; n < FileReadLimit && file->Get(); ++n) {
            }
        }
    }
}

// Borrows the bytes without copying them, so the buffer must outlive the object. Once the end is
// reached, further calls keep returning nothing.
class BytesFile : public TextFile {
  public:
    BytesFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::optional<std::uint8_t> Get() override {
        if (at_ == size_) return std::nullopt;
        return data_[at_++];
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The archive's bytes in a file of their own, as a drive's image would be.
class MemoryFile {
  public:
    // The write leaves the descriptor's offset at the end of the data, so a reader has to seek,
    // read by position or open the file anew. Empty input passes too: zero bytes asked, zero
    // written.
    MemoryFile(const std::uint8_t* data, std::size_t size)
        : fd_(::memfd_create("fuzz-archive", MFD_CLOEXEC)) {
        Check(fd_ >= 0 && ::write(fd_, data, size) == static_cast<ssize_t>(size));
    }
    ~MemoryFile() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    int Descriptor() const { return fd_; }

  private:
    int fd_;
};

// Mounts the disk and reads everything of it, then runs the whole scan over it as drive A.
void ExerciseSource(const std::shared_ptr<ByteSource>& source) {
    const auto volume = FatVolume::Mount(source);
    if (!volume) return;
    // A mounted volume may still have no root listing to give; the label, the free space and the
    // scan are tried all the same.
    if (const Listing* root = volume->Root()) ReadEverything(*volume, *root);
    volume->Label();
    volume->Free();

    // The whole scan, on a fresh mount so that it meets the volume unread.
    test::TestPlatform tp;
    DosDisk disk({}, 'C');
    disk.Attach('A', FatVolume::Mount(source));
    disk.Attach('C', nullptr);
    Platform platform{tp.display, tp.keyboard, tp.clock, tp.speaker, disk, tp.printer, tp.system};
    Context ctx(platform);
    ctx.state.menu.labelSize = LabelSizeOf(4);
    ctx.state.menu.labelWidth = 80;
    // Both exceptions are expected ways out of a scan, and the checks after it still run. Other
    // exceptions pass through to the caller.
    try {
        (void)RunScan(ctx, "A:*.*");
    } catch (const Unwind&) {
    } catch (const test::ScriptEnded&) {
    }
    std::string label(12, ' ');
    GetVol(ctx.platform.disk, "A", label);
    // The label is a field of fixed width: GetVol may change its characters but not its length.
    Check(label.size() == 12);
    Check(ctx.catalogue.fileNames.size() <= static_cast<std::size_t>(MaxCatalogueFiles));
}

}  // namespace

void ExerciseFatImage(const std::uint8_t* data, std::size_t size) {
    ExerciseSource(
        std::make_shared<MemoryByteSource>(std::vector<std::uint8_t>(data, data + size)));
}

void ExerciseArchive(const std::uint8_t* data, std::size_t size, const ArchiveFormat& format) {
    const MemoryFile file(data, size);
    // The memory file stays open until the function returns, so the descriptor is valid during
    // decoding and while the source is read.
    if (auto source = DecodeIsolated(file.Descriptor(), *format.decoder, &format, FuzzLimits)) {
        ExerciseSource(std::shared_ptr<ByteSource>(std::move(source)));
    }
}

void ExerciseArchiveInProcess(const std::uint8_t* data, std::size_t size,
                              const ArchiveFormat& format) {
    const MemoryFile file(data, size);
    const auto copy = ArchiveCopy::Of(file.Descriptor());
    Check(copy.has_value());
    const auto image = SectorImageFile::Make();
    Check(image.has_value());
    SectorImageWriter writer(*image);
    // False is the ordinary refusal of bad input. The checks before it concern only the setup, and
    // the one after it demands that an accepted image can also be opened.
    if (!format.decoder->Decode(*copy, &format, writer)) return;
    auto source = SectorImageSource::Adopt(*image);
    Check(source != nullptr);
    ExerciseSource(std::shared_ptr<ByteSource>(std::move(source)));
}

void ExerciseFlux(const std::uint8_t* data, std::size_t size, std::string_view format) {
    const FluxFormat* flux = FluxFormatNamed(format);
    Check(flux != nullptr);
    if (format != "kryoflux") {
        const MemoryFile file(data, size);
        // Opening this path gives a fresh offset at the start of the file, whatever the earlier
        // write left. It names a descriptor of this process, so it holds only while `file` lives.
        auto source = DecodeFlux(*flux, "/proc/self/fd/" + std::to_string(file.Descriptor()));
        if (source) ExerciseSource(std::shared_ptr<ByteSource>(std::move(source)));
        return;
    }
    // This format is a folder of stream files, so it needs a real directory. mkdtemp writes the
    // chosen name over the X's, hence the changeable string.
    std::string folder = "/tmp/tabry-fuzz-XXXXXX";
    Check(::mkdtemp(folder.data()) != nullptr);
    const std::string stream = folder + "/track00.0.raw";
    const int fd = ::open(stream.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    Check(fd >= 0 && ::write(fd, data, size) == static_cast<ssize_t>(size));
    ::close(fd);
    if (auto source = DecodeFlux(*flux, folder))
        ExerciseSource(std::shared_ptr<ByteSource>(std::move(source)));
    ::unlink(stream.c_str());
    ::rmdir(folder.c_str());
}

void ExerciseTextItems(const std::uint8_t* data, std::size_t size) {
    BytesFile file(data, size);
    const std::string cp437 = ReadCp437Text(file);
    // Converting may drop bytes but not add any.
    Check(cp437.size() <= size);
    TextInMemory text(cp437);
    TextItemReader reader(text);
    std::size_t items = 0;
    while (const auto item = ReadTextItem(reader)) {
        Check(item->size() <= MaxTextItem);
        // The bound catches a reader that returns items without moving on, which would loop here
        // forever. Three bytes may give four items at most, and empty input one.
        Check(++items <= size + 1);
    }
}

void ExerciseRescueMap(const std::uint8_t* data, std::size_t size) {
    const auto map = ParseRescueMap(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!map) return;
    Check(map->unfinished.size() <= size);
    for (const RescueBlock& b : map->unfinished) {
        // In a ddrescue map '+' marks a finished block, which has no place among the unfinished
        // ones.
        Check(b.status != '+' && b.size > 0);
        // A block whose end wrapped past the largest number would come out below its own position.
        Check(b.position + b.size >= b.position);
    }
}

void ExerciseSectorRecords(const std::uint8_t* data, std::size_t size) {
    const std::vector<RecordedSector> records = RecordedSectors({data, size});
    Check(records.size() <= size);
    auto file = SectorImageFile::Make();
    if (!file) return;
    SectorImageWriter writer(*file);
    // A 360 KB disk: 9 sectors on 2 heads make 18 a cylinder, and 40 cylinders make 720 sectors of
    // 512 bytes.
    constexpr DiskLayout Disk{512, 9, 2, 720};
    if (!writer.Begin(Disk.bytesPerSector, Disk.totalSectors)) return;
    // Each sector starts as readable, as after a full decode, so that the recorded statuses have
    // something to change.
    for (std::uint32_t i = 0; i < Disk.totalSectors; ++i) writer.MarkReadable(i);
    ApplyRecordedStatuses(records, Disk, writer);
    for (std::uint32_t i = 0; i < Disk.totalSectors; ++i)
        Check(static_cast<std::size_t>(writer.StatusOf(i)) < SectorStatusCount);
}

void ExerciseKeyDecoder(const std::uint8_t* data, std::size_t size) {
    KeyDecoder decoder;
    // One or two bytes left at the end are ignored. Adding to i instead of subtracting from size
    // keeps the test right for sizes below 2, where an unsigned difference would wrap.
    for (std::size_t i = 0; i + 2 < size; i += 3) {
        // The low byte comes first: 0x1B 0x00 gives 27, the escape character when the kind is 0.
        // Values reach 65535.
        const std::uint32_t value = data[i + 1] | (static_cast<std::uint32_t>(data[i + 2]) << 8);
        switch (data[i] % 3) {
            case 0:
                (void)decoder.Feed(RawInput::Char(static_cast<char32_t>(value)));
                break;
            case 1:
                (void)decoder.Feed(RawInput::KeyCode(static_cast<int>(value)));
                break;
            default:
                (void)decoder.Feed(RawInput::Timeout());
                Check(!decoder.Pending());
                break;
        }
    }
}

}  // namespace tabry::fuzz
