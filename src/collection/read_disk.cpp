/*
 * Turns one source into a DiskRecord, or into the reason why there is none. ReadDisk chooses a
 * reader by what the path is, and the record is passed along by value and filled on the way.
 * Images, devices and flux folders have their own bytes hashed first and then meet in ReadFat,
 * which mounts the volume, hashes its sector image, walks the tree and last surveys the health,
 * because the damage is noted on file records that the walk has made. A host folder has no
 * sectors, so its checksums come from a manifest of the walked tree. The large read buffers belong
 * to the thread and are used again for its next disk.
 */
#include "collection/read_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "codepage/cp437.h"
#include "disk/archive_decoder.h"
#include "disk/disk_health.h"
#include "disk/disk_image.h"
#include "disk/fat_boot_facts.h"
#include "disk/fat_volume.h"
#include "disk/host_volume.h"
#include "disk/isolated_decode.h"
#include "disk/source_disk.h"
#include "label/text_items.h"
#include "platform/byte_source.h"
#include "platform/unique_fd.h"

namespace tabry::collection {

namespace {

// A source larger than this is no floppy disk (FAT16 ends at 2 GB; hard disks are not read).
constexpr std::uint64_t MaxSourceBytes = std::uint64_t{256} << 20;
// One mebibyte: the step by which ReadAll grows its buffer, and the size of the pieces in which
// contents and sector images are hashed.
constexpr std::size_t ReadPiece = 1 << 20;
// Deeper trees than DOS paths allow are not followed.
constexpr int MaxDepth = 32;
constexpr std::string_view NotesFileName = "THIS525.TXT";
// LibraryCode takes the tenth of these items, so a total below ten would leave it empty for every
// disk.
constexpr int NoteLineTotal = 11;
constexpr std::size_t KilobyteBytes = 1024;

using Sink = std::function<void(std::span<const std::uint8_t>)>;

// Only spaces at the end are cut: "GAMES   " gives "GAMES", and a text of nothing but spaces gives
// an empty string.
std::string Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? "" : text.substr(0, end + 1));
}

// A file's bytes read whole, as a text file for the item reader.
class BytesFile : public TextFile {
  public:
    explicit BytesFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::optional<std::uint8_t> Get() override {
        if (at_ == bytes_.size()) return std::nullopt;
        return bytes_[at_++];
    }

  private:
    std::vector<std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Reads every byte of an open file or device into `out` (kept from one disk to the next by
// its thread, so that its pages are not faulted in again); false on a read error or past
// MaxSourceBytes.
bool ReadAll(int fd, std::vector<std::uint8_t>& out, std::string& problem) {
    struct stat st {};
    // The size is only a hint for the first allocation. Anything but a regular file counts as 0
    // here, and the buffer then grows piece by piece.
    const std::size_t expected =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
    std::size_t size = 0;
    for (;;) {
        // Tested before each read, so a source of exactly MaxSourceBytes still passes: its next
        // read returns 0 and ends the loop.
        if (size > MaxSourceBytes) {
            problem = "larger than any floppy disk";
            return false;
        }
        // Room for the whole file and one byte more (which tells its end), or another piece.
        const std::size_t room = std::max(expected + 1, size + ReadPiece);
        // The buffer is never shrunk inside the loop; one left longer by an earlier disk is used
        // at its full length.
        if (out.size() < room) out.resize(room);
        const ssize_t n = ::read(fd, out.data() + size, out.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    // Cuts off the unused tail, which may hold bytes of an earlier disk. The vector keeps its
    // capacity for the next call.
    out.resize(size);
    return true;
}

// Bytes in memory that the source does not own.
class ViewByteSource : public ByteSource {
  public:
    explicit ViewByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        // The offset is tested first, so the subtraction cannot wrap below zero. A read that
        // passes the end copies nothing: for 1000 bytes, 512 bytes at offset 512 fail, though 488
        // are there.
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

  private:
    std::span<const std::uint8_t> bytes_;
};

// The walk of a volume's tree into the record: FAT volumes with their entries' details and
// contents read along the chains, other volumes through their files.
class TreeReader {
  public:
    TreeReader(Volume& volume, FatVolume* fat, DiskRecord& disk)
        : volume_(volume), fat_(fat), disk_(disk) {}

    bool Run() {
        const Listing* root = volume_.Root();
        if (root == nullptr) return false;
        Walk(*root, "", 0);
        ReadNotes(*root);
        return true;
    }

  private:
    void Walk(const Listing& listing, const std::string& directory, int depth) {
        // Runs parallel to listing.entries. It stays empty without a FAT volume, and the i <
        // details.size() test below then leaves date, time and long name unset.
        std::vector<EntryDetails> details;
        if (fat_ != nullptr) details = fat_->Details(listing);
        for (std::size_t i = 0; i < listing.entries.size(); ++i) {
            const DirEntry& entry = listing.entries[i];
            const bool isDirectory = entry.attribute & attr::Directory;
            if (entry.name == "." || entry.name == "..") continue;
            // Label entries are not files. An entry with both bits set counts as a directory.
            if ((entry.attribute & attr::VolumeLabel) && !isDirectory) continue;
            FileRecord& file = disk_.files.emplace_back();
            // The root is passed as an empty string but stored as "\", while deeper paths are
            // built as "\GAMES" and "\GAMES\SAVES". NoteHealth compares this text with
            // ShownDirectory, so the two forms must stay alike.
            file.directory = directory.empty() ? "\\" : directory;
            file.name = cp437::ToUtf8(entry.name.View());
            file.size = isDirectory ? 0 : entry.size;
            file.attributes = entry.attribute;
            if (fat_ != nullptr) file.firstCluster = entry.ref;
            if (i < details.size()) {
                file.date = details[i].date;
                file.time = details[i].time;
                file.longName = details[i].longName;
            }
            if (isDirectory) {
                ++disk_.directoryCount;
                // The root has depth 0. A directory found at depth MaxDepth is still recorded and
                // counted but not entered, which bounds the recursion whatever the tree looks
                // like.
                const Listing* sub = depth < MaxDepth && entry.enterable
                                         ? volume_.Subdirectory(listing, entry)
                                         : nullptr;
                if (sub != nullptr) {
                    // The path is built before the recursion because Walk appends to disk_.files,
                    // which may move the records and leave the reference `file` dangling. It must
                    // not be used after the call.
                    const std::string path = directory + "\\" + file.name;
                    Walk(*sub, path, depth + 1);
                    volume_.Forget(*sub);
                }
                continue;
            }
            ++disk_.fileCount;
            // The digests are finished even when reading fails: they then cover the bytes that
            // arrived, and the shared hasher does not carry them into the next file.
            file.readable = Contents(
                listing, entry, [this](std::span<const std::uint8_t> b) { hasher_.Update(b); });
            file.digests = hasher_.Finish();
        }
    }

    bool Contents(const Listing& listing, const DirEntry& entry, const Sink& sink) {
        if (fat_ != nullptr) return fat_->ReadContents(entry, sink);
        const auto file = volume_.Open(listing, entry);
        if (!file) return false;
        std::vector<std::uint8_t> piece;
        piece.reserve(ReadPiece);
        std::uint64_t total = 0;
        while (const auto b = file->Get()) {
            piece.push_back(*b);
            if (piece.size() == ReadPiece) {
                sink(piece);
                total += piece.size();
                piece.clear();
            }
        }
        sink(piece);
        // Without a FAT volume, a file counts as readable only if as many bytes came as its entry
        // says. A file of 1500000 bytes gives one full piece of 1048576 and a rest of 451424. An
        // empty file passes as 0 == 0.
        return total + piece.size() == entry.size;
    }

    // THIS525.TXT of the root: its first eleven items, as the scan reads them.
    void ReadNotes(const Listing& root) {
        for (const DirEntry& entry : root.entries) {
            if (entry.attribute & (attr::Directory | attr::VolumeLabel)) continue;
            if (entry.name != NotesFileName) continue;
            std::vector<std::uint8_t> bytes;
            Contents(root, entry, [&bytes](std::span<const std::uint8_t> b) {
                // Bytes past MaxTextFileBytes are dropped while the reading goes on. The inner min
                // keeps the subtraction from wrapping. The result of Contents is not used, so a
                // notes file that reads only in part still gives the items that came.
                const std::size_t room =
                    MaxTextFileBytes - std::min(bytes.size(), MaxTextFileBytes);
                bytes.insert(bytes.end(), b.begin(), b.begin() + std::min(room, b.size()));
            });
            BytesFile file(std::move(bytes));
            TextItemReader reader(file);
            // Empty items between filled ones are kept, because LibraryCode finds its item by
            // position; only those at the end are dropped afterwards.
            for (int n = 0; n < NoteLineTotal; ++n) {
                auto item = ReadTextItem(reader);
                if (!item) break;
                disk_.notes.push_back(cp437::ToUtf8(*item));
            }
            while (!disk_.notes.empty() && disk_.notes.back().empty()) disk_.notes.pop_back();
            return;
        }
    }

    Volume& volume_;
    // Null for a host folder; otherwise the same volume as volume_, through its FAT interface.
    FatVolume* fat_;
    DiskRecord& disk_;
    // One hasher serves all files in turn, so the walk relies on Finish leaving it ready for the
    // next one.
    Hasher hasher_;
};

// A label of spaces alone is left unset, so that ReadDisk does not take it for a sign that the
// disk holds something.
void NoteVolumeFacts(Volume& volume, DiskRecord& disk) {
    if (const auto label = volume.Label()) {
        const std::string shown = Trimmed(*label);
        if (!shown.empty()) disk.volumeLabel = cp437::ToUtf8(shown);
    }
    if (const auto free = volume.Free()) {
        // Widened to 64 bits before multiplying. One sector per cluster, 512 bytes per sector and
        // 2847 clusters give a total of 1457664 bytes.
        const std::uint64_t cluster = std::uint64_t{free->sectorsPerCluster} * free->bytesPerSector;
        disk.freeBytes = cluster * free->availableClusters;
        disk.totalBytes = cluster * free->totalClusters;
    }
}

// For 2880 sectors of 512 bytes, 18 to a track and 2 heads, the text is "1440 KB FAT12, 80 x 2 x
// 18, 512-byte sectors". Cylinders are rounded up, so a last one only partly used still counts.
// Without a layout in the boot sector that part is left out.
std::string GeometryText(const FatGeometry& g, std::span<const std::uint8_t, BootSectorSize> boot) {
    std::string text =
        std::to_string(std::uint64_t{g.totalSectors} * g.bytesPerSector / KilobyteBytes) +
        " KB FAT" + std::to_string(g.fatBits);
    if (const auto layout = LayoutFromBootSector(boot)) {
        const std::uint32_t perCylinder = layout->sectorsPerTrack * layout->heads;
        text += ", " + std::to_string((layout->totalSectors + perCylinder - 1) / perCylinder) +
                " x " + std::to_string(layout->heads) + " x " +
                std::to_string(layout->sectorsPerTrack);
    }
    return text + ", " + std::to_string(g.bytesPerSector) + "-byte sectors";
}

// The sector image's checksums: `bytes` bytes from the start, an unreadable sector as zeros.
Digests ImageDigests(ByteSource& source, std::uint64_t bytes, std::uint32_t sectorBytes) {
    Hasher hasher;
    thread_local std::vector<std::uint8_t> piece(ReadPiece);
    for (std::uint64_t at = 0; at < bytes;) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(ReadPiece, bytes - at));
        const std::span<std::uint8_t> out(piece.data(), n);
        // One bad sector fails the whole piece, so the piece is read again sector by sector, and
        // only sectors that fail again become zeros. The zeros also overwrite what the piece
        // before left in the buffer, without which the checksum would depend on earlier reads.
        if (!source.ReadAt(at, out)) {
            for (std::size_t s = 0; s < n; s += sectorBytes) {
                const auto sector = out.subspan(s, std::min<std::size_t>(sectorBytes, n - s));
                if (!source.ReadAt(at + s, sector)) std::fill(sector.begin(), sector.end(), 0);
            }
        }
        hasher.Update(out);
        at += n;
    }
    return hasher.Finish();
}

// Gives a directory the form that Walk stores, "\" for an empty path. The parameter may share the
// namespace's name because a lookup before :: passes over variables.
std::string ShownDirectory(const std::string& cp437) {
    return "\\" + cp437::ToUtf8(cp437);
}

// The health of the disk into its record, each damaged file's count onto its entry.
void NoteHealth(const DiskHealth& health, DiskRecord& disk) {
    HealthRecord& h = disk.health.emplace();
    // The counts in the record's order, which is the reports' order.
    static_assert(ReportOrder.size() == HealthStatusNames.size());
    // Counts are indexed by status, the record's sectors by place in ReportOrder, so each number
    // is moved and not copied straight across.
    const auto counts = health.surface.Counts();
    for (std::size_t k = 0; k < ReportOrder.size(); ++k)
        h.sectors[k] = counts[static_cast<std::size_t>(ReportOrder[k])];
    h.bootBadSectors = health.bootBadSectors;
    h.fatBadSectors = health.fatBadSectors;
    h.fatCopiesDiffer = health.fatCopiesDiffer;
    for (const DamagedDirectory& d : health.directories)
        h.directories.push_back({ShownDirectory(d.directory), d.badSectors, d.unlistedEntries});
    std::map<std::pair<std::string, std::string>, std::uint32_t> damaged;
    for (const DamagedFile& f : health.files)
        damaged[{ShownDirectory(f.directory), cp437::ToUtf8(f.name)}] = f.badSectors;
    if (damaged.empty()) return;
    // Files are matched by directory and name as shown, which needs the walk to have filled
    // disk.files already. Records that share both get the same count.
    for (FileRecord& f : disk.files) {
        if (const auto it = damaged.find({f.directory, f.name}); it != damaged.end())
            f.badSectors = it->second;
    }
}

ReadOutcome ReadFat(const std::shared_ptr<ByteSource>& bytes, std::uint64_t size, DiskRecord disk,
                    const Digests* whole, bool rawFile) {
    std::array<std::uint8_t, BootSectorSize> boot{};
    const bool haveBoot = bytes->ReadAt(0, boot);
    auto volume = FatVolume::Mount(
        bytes, haveBoot ? std::optional(std::span<const std::uint8_t, BootSectorSize>(boot))
                        : std::nullopt);
    if (!volume) return {std::nullopt, "no FAT12 or FAT16 volume can be read from it"};
    const FatGeometry& g = volume->Geometry();
    disk.geometry = GeometryText(g, boot);
    // The volume may be shorter than its source, or claim more sectors than the source holds; the
    // smaller size is hashed. Only when that is the whole source can the digests passed in `whole`
    // be taken over without a second pass.
    const std::uint64_t extent =
        std::min<std::uint64_t>(size, std::uint64_t{g.totalSectors} * g.bytesPerSector);
    disk.imageBytes = extent;
    disk.imageDigests = whole != nullptr && extent == size
                            ? *whole
                            : ImageDigests(*bytes, extent, g.bytesPerSector);
    if (haveBoot) {
        if (const auto facts = ReadBootFacts(boot)) {
            disk.oemName = cp437::ToUtf8(facts->oemName);
            disk.serial = facts->serial;
        }
    }
    NoteVolumeFacts(*volume, disk);
    TreeReader reader(*volume, volume.get(), disk);
    if (!reader.Run()) return {std::nullopt, "its root directory cannot be read"};
    if (const auto health = SurveyHealth(bytes, disk.source, rawFile, {}))
        NoteHealth(*health, disk);
    return {std::move(disk), {}};
}

// A source decoded to a sector image: an archive or a flux image.
ReadOutcome ReadDecoded(const ImageFormat& format, const std::string& path, int fd,
                        DiskRecord disk) {
    OpenedImage decoded = OpenSectorImage(format, path, fd);
    if (!decoded.source)
        return {std::nullopt, decoded.problem.empty() ? "no disk can be read from it"
                                                      : std::move(decoded.problem)};
    disk.kind = format.route == ImageRoute::Flux ? SourceKind::FluxImage : SourceKind::ArchiveImage;
    // The name is empty when ReadImage sends on a file in which no raw volume was found.
    disk.format = format.name.empty() ? "archive" : std::string(format.name);
    return ReadFat(std::shared_ptr<ByteSource>(std::move(decoded.source)), decoded.bytes,
                   std::move(disk), nullptr, false);
}

ReadOutcome ReadImage(const std::string& path, bool regularFile, DiskRecord disk) {
    // O_NONBLOCK keeps open itself from waiting, as it would on a FIFO without a writer.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) return {std::nullopt, std::strerror(errno)};
    thread_local std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!ReadAll(fd.Get(), bytes, problem)) return {std::nullopt, problem};
    disk.sourceBytes = bytes.size();
    disk.sourceDigests = DigestsOf(bytes);
    const ImageFormat format =
        regularFile
            ? ImageFormatOf(path, std::span(bytes).first(std::min(bytes.size(), ImageHeadBytes)))
            : ImageFormat{};
    if (format.route == ImageRoute::Raw) {
        disk.kind = regularFile ? SourceKind::RawImage : SourceKind::BlockDevice;
        disk.format = regularFile ? "raw" : "device";
        const Digests whole = disk.sourceDigests;
        const std::uint64_t size = bytes.size();
        // This source only views the thread's buffer, which the next image read on the thread
        // overwrites, so nothing that outlives this call may keep it.
        auto source = std::make_shared<ViewByteSource>(bytes);
        // The record is passed as a copy here: if the raw reading fails, the decoder below needs
        // it as it was, without half a walk in it.
        ReadOutcome raw = ReadFat(source, size, disk, &whole, regularFile);
        // A device has no other way to be read, so its raw result is final, failure included. A
        // regular file goes on to the decoders.
        if (raw.disk || !regularFile) return raw;
    }
    // A flux image is decoded here, by our own decoder. An archive, or a file that holds no FAT
    // volume of its own, goes to libdsk in a child.
    const bool flux = format.route == ImageRoute::Flux;
    if (!flux && disk.sourceBytes > MaxArchiveFileBytes)
        return {std::nullopt, "no disk can be read from it"};
    const ImageFormat route =
        format.route == ImageRoute::Raw ? ImageFormat{ImageRoute::Archive, {}, nullptr} : format;
    return ReadDecoded(route, path, fd.Get(), std::move(disk));
}

// A folder that is a flux image (a KryoFlux stream set): its source checksums are of its
// files' bytes one after another, in the order of their names.
ReadOutcome ReadFluxFolder(const std::string& path, const ImageFormat& format, DiskRecord disk) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // Stepped with an error code: the range-for's step would throw.
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
         it.increment(error)) {
        // An error of its own: an entry whose type cannot be told is skipped and does not end the
        // loop. Links are not followed here, so they are left out, as subfolders are.
        std::error_code typeError;
        if (it->symlink_status(typeError).type() == std::filesystem::file_type::regular)
            files.push_back(it->path());
    }
    if (error) return {std::nullopt, "the folder cannot be read"};
    // Directory iteration has no set order; without the sort the same folder could give different
    // checksums.
    std::sort(files.begin(), files.end());
    Hasher hasher;
    thread_local std::vector<std::uint8_t> bytes;
    for (const std::filesystem::path& file : files) {
        const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        std::string problem;
        if (!fd.Valid() || !ReadAll(fd.Get(), bytes, problem)) {
            // An empty problem means that open failed, with the reason still in errno; ReadAll
            // sets its own text.
            if (problem.empty()) problem = std::strerror(errno);
            return {std::nullopt, file.filename().string().append(": ").append(problem)};
        }
        disk.sourceBytes += bytes.size();
        // ReadAll limits each file by itself; this limits their sum.
        if (disk.sourceBytes > MaxSourceBytes) return {std::nullopt, "larger than any floppy disk"};
        hasher.Update(bytes);
    }
    disk.sourceDigests = hasher.Finish();
    return ReadDecoded(format, path, -1, std::move(disk));
}

// A folder's manifest: the entries with their checksums, one line each, in the walk's order.
Digests ManifestDigests(const DiskRecord& disk) {
    Hasher hasher;
    for (const FileRecord& f : disk.files) {
        // A file of 12 bytes in the root gives "\", its name, "12" and its SHA-1 in hex, with tabs
        // between. Directories have lines too, with size 0. Dates and attributes are left out, so
        // a change to them alone keeps the checksum.
        const std::string line = f.directory + "\t" + f.name + "\t" + std::to_string(f.size) +
                                 "\t" + Hex(f.digests.sha1) + "\n";
        hasher.Update(std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
    }
    return hasher.Finish();
}

ReadOutcome ReadFolder(const std::string& path, DiskRecord disk) {
    const auto volume = HostVolume::Open(path);
    if (!volume) return {std::nullopt, "the folder cannot be read"};
    disk.kind = SourceKind::Folder;
    disk.format = "folder";
    NoteVolumeFacts(*volume, disk);
    TreeReader reader(*volume, nullptr, disk);
    if (!reader.Run()) return {std::nullopt, "the folder cannot be read"};
    // Must follow Run, which fills the list that the manifest is made from. A folder has no sector
    // image, so both digests are the same.
    disk.sourceDigests = disk.imageDigests = ManifestDigests(disk);
    return {std::move(disk), {}};
}

}  // namespace

// Works on the text alone: "/disks/old/../a.img" becomes "/disks/a.img", and symbolic links are
// not resolved. If the absolute path cannot be made, the path comes back as given.
std::string SourcePath(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

ReadOutcome ReadDisk(const std::string& source) {
    if (auto problem = SourceProblem(source)) return {std::nullopt, *problem};
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0) return {std::nullopt, std::strerror(errno)};
    DiskRecord disk;
    disk.source = SourcePath(source);
    ReadOutcome outcome;
    if (!S_ISDIR(st.st_mode)) {
        outcome = ReadImage(source, S_ISREG(st.st_mode), std::move(disk));
    } else if (const ImageFormat format = ImageFormatOf(source, {});
               format.route == ImageRoute::Flux) {
        outcome = ReadFluxFolder(source, format, std::move(disk));
    } else {
        outcome = ReadFolder(source, std::move(disk));
    }
    // A volume label alone is enough to keep a disk; one with neither entries nor a label is
    // refused.
    if (outcome.disk && outcome.disk->files.empty() && !outcome.disk->volumeLabel)
        return {std::nullopt, "it holds no files, no directories and no volume label"};
    return outcome;
}

std::uint32_t HealthRecord::BadSectors() const {
    std::uint32_t bad = 0;
    // Position 0 holds the sectors that read well, so the sum starts at 1: 2870, 6, 0, 4 and 0
    // give 10.
    for (std::size_t k = 1; k < sectors.size(); ++k) bad += sectors[k];
    return bad;
}

// FAT copies that differ count as damage even when no sector is bad.
bool HealthRecord::Damaged() const {
    return BadSectors() > 0 || fatCopiesDiffer;
}

bool FileRecord::IsDirectory() const {
    return attributes & attr::Directory;
}

// The tenth item of the notes, or an empty string when there are fewer.
std::string DiskRecord::LibraryCode() const {
    constexpr std::size_t LibraryCodeLine = 10;
    return notes.size() >= LibraryCodeLine ? notes[LibraryCodeLine - 1] : std::string();
}

std::string KindName(SourceKind kind) {
    switch (kind) {
        case SourceKind::RawImage:
            return "raw image";
        case SourceKind::ArchiveImage:
            return "archive image";
        case SourceKind::FluxImage:
            return "flux image";
        case SourceKind::BlockDevice:
            return "block device";
        case SourceKind::Folder:
            return "folder";
    }
    // Reached only by a value that is none of the enumerators above. With no default case, a
    // compiler can warn when a new kind is not handled.
    return {};
}

}  // namespace tabry::collection
