// Archive images through libdsk: every format libdsk reads here gives the drive the raw image
// gives, known by its content; the archive is never written; damaged and hostile archives are
// empty drives or partial listings; the child that decodes is held to its limits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <thread>
#include <utility>

#include "catalogue/catalogue_rig.h"
#include "disk/archive_decoder.h"
#include "disk/archive_format.h"
#include "disk/dos_disk.h"
#include "disk/isolated_decode.h"
#include "disk/libdsk_decoder.h"
#include "label/disk_directory.h"
#include "label/walk_directory.h"
#include "support/archive_fixture.h"
#include "support/fat_fixture.h"

namespace tabry {
namespace {

using namespace test;
namespace fs = std::filesystem;

constexpr std::uint8_t Everything = attr::Hidden | attr::System | attr::Directory;

// What a drive shows through the disk services: label, free space, every entry of the tree
// with its attribute, and the contents of one file.
std::string Survey(DiskServices& disk, const std::string& dir = "A:\\") {
    std::string out;
    if (dir == "A:\\") {
        out += "label " + disk.GetVolumeLabel('A').value_or("(none)") + "\n";
        if (const auto free = disk.GetDiskFreeSpace('A')) {
            out += "free " + std::to_string(free->availableClusters) + "/" +
                   std::to_string(free->totalClusters) + "\n";
        }
        if (auto file = disk.OpenTextFile("A:\\README.TXT")) {
            out += "readme ";
            while (const auto b = file->Get()) out.push_back(static_cast<char>(*b));
            out += "\n";
        }
    }
    SearchRecord r;
    std::vector<std::string> subdirs;
    for (bool ok = disk.FindFirst(dir + "*.*", Everything, r); ok; ok = disk.FindNext(r)) {
        out += dir + r.name.String() + " " + std::to_string(r.attribute) + "\n";
        if ((r.attribute & attr::Directory) && r.name[0] != '.') subdirs.push_back(r.name.String());
    }
    for (const auto& sub : subdirs) out += Survey(disk, dir + sub + "\\");
    return out;
}

std::string SurveyOf(const std::string& image) {
    DosDisk disk({{'A', image}}, 'A');
    return Survey(disk);
}

struct FileState {
    std::string bytes;
    timespec modified{};
};

FileState StateOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return {ReadWholeFile(path), st.st_mtim};
}

class ArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!FatToolsAvailable()) GTEST_SKIP() << "mkfs.fat or mtools missing";
        if (!DsktransAvailable()) GTEST_SKIP() << "dsktrans missing (libdsk-utils)";
        // libdsk's temporary files would go here; the test checks that none is left.
        const char* before = std::getenv("TMPDIR");
        if (before != nullptr) savedTmp_ = before;
        ::setenv("TMPDIR", tmp_.Path().c_str(), 1);
    }
    void TearDown() override {
        if (savedTmp_) {
            ::setenv("TMPDIR", savedTmp_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    // No directory of a decoding child and no temporary file of libdsk is left (the fixtures
    // keep their own scratch directories there too).
    bool TempDirEmpty() const {
        for (const auto& entry : fs::directory_iterator(tmp_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("tabry-dsk-") || name.starts_with("libdsk")) return false;
        }
        return true;
    }
    // A 360 KB working disk: label, files in the root and two levels of directories, a
    // hidden file, a file of several clusters.
    static std::unique_ptr<FatImage> WorkDisk() {
        auto made = std::make_unique<FatImage>(360);
        FatImage& img = *made;
        img.Label("ARCHIVED").File("README.TXT", "Read me\r\nsecond line\r\n");
        img.File("BIG.DAT", std::string(5000, 'b')).File("HID.SYS").Attrib("HID.SYS", "+h");
        img.Dir("UTILS").File("UTILS/ZIP.EXE", "zip").Dir("UTILS/OLD").File("UTILS/OLD/V1.DOC");
        return made;
    }
    std::string Archive(const FatImage& raw, const ArchiveType& format, const std::string& name,
                        const std::vector<std::string>& extra = {}) const {
        const std::string out = work_.Path() + "/" + name;
        ConvertImage(raw.Path(), format, out, extra);
        return out;
    }

    ScratchDir work_;
    ScratchDir tmp_;
    std::optional<std::string> savedTmp_;
};

// A file of a format with a signature is named as a raw image would be: its name never
// decides. One without is named by its rule.
std::string FileNameFor(const ArchiveFormat& format) {
    if (format.nameSuffix.empty()) return "disk.img";
    std::string name = "DISK" + std::string(format.nameSuffix);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

class EveryFormat : public ArchiveTest, public ::testing::WithParamInterface<const ArchiveFormat*> {
  protected:
    std::string ArchiveOfParam(const FatImage& raw) const {
        return Archive(raw, {GetParam()->name.data(), GetParam()->key.data()},
                       FileNameFor(*GetParam()));
    }
};

TEST_P(EveryFormat, ShowsWhatTheRawImageShowsAndIsNeverWritten) {
    const auto raw = WorkDisk();
    const std::string archive = ArchiveOfParam(*raw);
    const FileState before = StateOf(archive);
    const std::string expected = SurveyOf(raw->Path());
    ASSERT_NE(expected.find("V1.DOC"), std::string::npos);
    EXPECT_EQ(SurveyOf(archive), expected);
    const FileState after = StateOf(archive);
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
    EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
    EXPECT_TRUE(TempDirEmpty());
}

std::vector<const ArchiveFormat*> EveryArchiveFormat() {
    std::vector<const ArchiveFormat*> all;
    for (const ArchiveFormat& format : ArchiveFormats()) all.push_back(&format);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Archives, EveryFormat, ::testing::ValuesIn(EveryArchiveFormat()),
                         [](const auto& row) { return std::string(row.param->key); });

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Cut in the middle, an archive of any format shows nothing that the disk does not hold: an
// empty drive, or a part of what the raw image shows.
TEST_P(EveryFormat, CutInHalfShowsAPartOfTheDiskOrNothing) {
    const auto raw = WorkDisk();
    const std::string archive = ArchiveOfParam(*raw);
    ::truncate(archive.c_str(), static_cast<off_t>(fs::file_size(archive) / 2));
    const std::vector<std::string> whole = Lines(SurveyOf(raw->Path()));
    for (const std::string& line : Lines(SurveyOf(archive))) {
        if (line.starts_with("label ") || line.starts_with("free ")) continue;
        EXPECT_NE(std::find(whole.begin(), whole.end(), line), whole.end()) << line;
    }
}

TEST_F(ArchiveTest, CfiIsTakenOnlyByItsNameAndItsNameNeverOverridesASignature) {
    const auto raw = WorkDisk();
    const std::string archive = Archive(*raw, Cfi, "disk.img");
    EXPECT_EQ(SurveyOf(archive), "label (none)\n");
    // A file of a format with a signature is read by it, whatever its name says.
    const std::string imd = Archive(*raw, ImageDisk, "disk.cfi");
    EXPECT_EQ(SurveyOf(imd), SurveyOf(raw->Path()));
}

TEST_F(ArchiveTest, ADos1DiskWithoutParameterBlockIsLaidOutByItsMediaByte) {
    FatImage raw(160, {"-r", "64", "-s", "1", "-f", "2", "-M", "0xFE"});
    raw.Label("DOS1").File("README.TXT", "early").Dir("SUB").File("SUB/X.TXT");
    const std::string expected = SurveyOf(raw.Path());
    WriteAt(raw.Path(), 11, std::string(62 - 11, '\0'));
    ASSERT_EQ(SurveyOf(raw.Path()), expected);
    const std::string archive = Archive(raw, ImageDisk, "dos1.bin", {"-format", "ibm160"});
    EXPECT_EQ(SurveyOf(archive), expected);
}

// A 1.2 MB disk whose directory LATE lies beyond cylinder 30, after a large file.
std::unique_ptr<FatImage> LateDirectoryDisk() {
    auto made = std::make_unique<FatImage>(1200);
    FatImage& img = *made;
    img.Label("PARTIAL").File("README.TXT", "early").Dir("EARLY").File("EARLY/E.TXT");
    img.File("FILL.DAT", std::string(700 * 1024, 'f')).Dir("LATE").File("LATE/L.TXT");
    return made;
}

class MissingTracks : public ArchiveTest, public ::testing::WithParamInterface<ArchiveType> {};

// The archive ends after cylinder 20: what lies there is read, the directory beyond is counted
// and not walked, as on a raw image with bad sectors there.
TEST_P(MissingTracks, ListTheDirectoriesThatCanBeReadAndCountTheOthers) {
    const auto raw = LateDirectoryDisk();
    const std::string archive = Archive(*raw, GetParam(), "partial.bin", {"-last", "20"});
    CatalogueRig rig(archive);
    SelectDefaultDrive(rig.ctx.platform.disk, "A");
    ChangeDirectory(rig.ctx.platform.disk, "\\");
    rig.ctx.screen.Locate(7, 1);
    WalkDirectory(rig.ctx.platform.disk, rig.ctx.catalogue, RootDepth);
    EXPECT_EQ(rig.Names(), (std::vector<std::string>{"README.TXT", "FILL.DAT", "E.TXT"}));
    EXPECT_EQ(rig.ctx.catalogue.dirCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Archives, MissingTracks, ::testing::Values(ImageDisk, TeleDisk),
                         [](const auto& row) { return std::string(row.param.name); });

// A directory sector that ImageDisk recorded with a data error reads as unreadable.
TEST_F(ArchiveTest, ASectorMarkedBadIsUnreadable) {
    FatImage raw(360);
    raw.File("README.TXT", "ok").Dir("SUB").File("SUB/MARKER.TXT").Dir("GOOD").File("GOOD/G.TXT");
    const std::string archive = Archive(raw, ImageDisk, "bad.bin");
    std::string bytes = ReadWholeFile(archive);
    // MARKER.TXT is the third entry of SUB's only sector, after "." and "..".
    const std::size_t entry = bytes.find("MARKER  TXT");
    ASSERT_NE(entry, std::string::npos);
    const std::size_t type = entry - 2 * 32 - 1;
    ASSERT_EQ(bytes[type], '\x01');  // normal data
    WriteAt(archive, type, "\x05");  // normal data with a data error
    DosDisk disk({{'A', archive}}, 'A');
    SearchRecord r;
    EXPECT_TRUE(disk.FindFirst("A:\\README.TXT", 0, r));
    EXPECT_TRUE(disk.FindFirst("A:\\GOOD\\*.*", 0, r));
    EXPECT_FALSE(disk.FindFirst("A:\\SUB\\*.*", attr::Directory, r));
}

struct Hostile {
    const char* name;
    std::string bytes;
};

void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

class HostileArchive : public ArchiveTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileArchive, IsAnEmptyDrive) {
    const std::string path = work_.Write("hostile.bin", GetParam().bytes);
    EXPECT_EQ(SurveyOf(path), "label (none)\n");
    EXPECT_TRUE(TempDirEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Archives, HostileArchive,
    ::testing::Values(
        Hostile{"ImdHeaderOnly", "IMD 1.18: 01/01/2000 00:00:00\r\n\x1a"},
        Hostile{"ImdHugeSectors",
                std::string("IMD x\x1a\x03\x00\x00\x09\x07", 11) + std::string(600, '\x01')},
        Hostile{"TeleDiskGarbage", std::string("TD\0\x15\x00\x00", 6) + std::string(3000, '\xff')},
        Hostile{"AdvancedTeleDiskGarbage",
                std::string("td\0\x15\x00\x00", 6) + std::string(3000, '\x5a')},
        Hostile{"CopyQmHeaderOnly", std::string("CQ\x14", 3) + std::string(130, '\0')},
        Hostile{"EdskHeaderOnly", "EXTENDED CPC DSK File\r\nDisk-Info\r\n"},
        Hostile{"AprDiskSignatureOnly", "ACT Apricot disk image\x1a\x04"},
        Hostile{"NoFormatAtAll", std::string(4096, '\x13')}),
    [](const auto& row) { return std::string(row.param.name); });

// A process killed while its child unpacked an archive leaves its private directory: the next
// archive that needs one removes it (and only that of a process that has ended).
TEST_F(ArchiveTest, APrivateDirectoryLeftByAKilledProcessIsRemovedLater) {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = tmp_.Path() + "/tabry-dsk-" + std::to_string(gone) + "-AbCdEf";
    const std::string mine = tmp_.Path() + "/tabry-dsk-" + std::to_string(::getppid()) + "-AbCdEf";
    tmp_.Write("tabry-dsk-" + std::to_string(gone) + "-AbCdEf/libdskdXXXX", "unpacked");
    fs::create_directory(mine);
    const std::string packed =
        work_.Write("packed.td0", std::string("td\0\x15\0\0", 6) + std::string(3000, '\x5a'));
    EXPECT_EQ(SurveyOf(packed), "label (none)\n");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(mine));
    fs::remove(mine);
}

TEST_F(ArchiveTest, AnUnreadableArchiveThatChangesIsReadAgain) {
    const auto raw = WorkDisk();
    const std::string archive = Archive(*raw, ImageDisk, "disk.bin");
    const std::string good = ReadWholeFile(archive);
    work_.Write("disk.bin", "IMD junk\x1a");
    DosDisk disk({{'A', archive}}, 'A');
    EXPECT_EQ(Survey(disk), "label (none)\n");
    work_.Write("disk.bin", good);
    EXPECT_EQ(Survey(disk), SurveyOf(raw->Path()));
}

// The child's limits, on an archive that decodes well without them: a 1.2 MB disk, which
// libdsk holds unpacked in memory.
class Limits : public ArchiveTest {
  protected:
    std::unique_ptr<SectorImageSource> Decode(const DecodeLimits& limits,
                                              const ReadingHook& serve = {}) {
        const auto raw = LateDirectoryDisk();
        const std::string archive = Archive(*raw, TeleDisk, "disk.td0");
        const int fd = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
        auto source = DecodeIsolated(fd, Libdsk, nullptr, limits, serve);
        ::close(fd);
        return source;
    }
};

TEST_F(Limits, WithinThemTheDiskIsDecoded) {
    const auto source = Decode({});
    ASSERT_TRUE(source);
    EXPECT_EQ(source->SectorBytes(), 512u);
    EXPECT_EQ(source->SectorCount(), 2400u);
}

// A function key's screen (help) that the user reads while the child works takes none of the
// child's time.
TEST_F(Limits, TimeSpentServingKeysIsNotTheChilds) {
    bool helped = false;
    const auto help = [&helped] {
        if (!std::exchange(helped, true)) std::this_thread::sleep_for(std::chrono::seconds(1));
    };
    EXPECT_TRUE(Decode({.wall = std::chrono::milliseconds(500)}, help));
}

TEST_F(Limits, AChildOutOfTimeIsEndedAndLeavesNothing) {
    EXPECT_FALSE(Decode({.wall = std::chrono::milliseconds(0)}));
    EXPECT_TRUE(TempDirEmpty());
}

// What a key that unwinds throws out of the wait, in these tests.
struct Abandoned {};

bool NoChildLeft() {
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// A child that never ends, as libdsk on an archive that makes it loop.
bool Spin(const ArchiveCopy&, SectorImageWriter&) {
    for (;;) (void)::getpid();
}

// While the child works the keys are served; a key that unwinds (Esc, F9, F10) ends the
// child at once, and it is reaped.
class SpinningChild : public ArchiveTest {
  protected:
    std::unique_ptr<SectorImageSource> Decode(const DecodeLimits& limits,
                                              const ReadingHook& serve) {
        const std::string archive = work_.Write("spins.imd", "IMD 1.18\x1a");
        const int fd = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
        auto source = DecodeIsolatedWith(fd, Spin, limits, serve);
        ::close(fd);
        return source;
    }
};

TEST_F(SpinningChild, AKeyThatUnwindsEndsTheDecodeAndLeavesNoChild) {
    int served = 0;
    const auto serve = [&served] {
        if (++served == 20) throw Abandoned{};
    };
    EXPECT_THROW(Decode({}, serve), Abandoned);
    EXPECT_EQ(served, 20);
    EXPECT_TRUE(NoChildLeft());
    EXPECT_TRUE(TempDirEmpty());
}

TEST_F(SpinningChild, KeysAreServedUntilTheTimeIsUp) {
    int served = 0;
    EXPECT_FALSE(Decode({.wall = std::chrono::milliseconds(100)}, [&served] { ++served; }));
    EXPECT_GT(served, 1);
    EXPECT_TRUE(NoChildLeft());
}

// Without libdsk an archive is not decoded and no child is made; the reason names the library
// and the package that provides it.
TEST_F(ArchiveTest, WithoutLibdskNoArchiveIsDecodedAndTheReasonSaysWhy) {
    const LibdskDecoder missing("libdsk-missing.so.4");
    const auto problem = missing.Load();
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("libdsk-missing.so.4"), std::string::npos) << *problem;
    EXPECT_NE(problem->find("package libdsk4"), std::string::npos) << *problem;
    EXPECT_FALSE(Libdsk.Load());
    const auto raw = WorkDisk();
    const std::string archive = Archive(*raw, ImageDisk, "disk.imd");
    const int fd = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_FALSE(DecodeIsolated(fd, missing, ArchiveFormatNamed("imd")));
    ::close(fd);
    EXPECT_TRUE(NoChildLeft());
    EXPECT_TRUE(TempDirEmpty());
}

// The drive a key abandoned is read afresh by the next operation.
TEST_F(ArchiveTest, AnAbandonedDecodeLeavesTheDriveToBeReadAgain) {
    const auto raw = WorkDisk();
    const std::string archive = Archive(*raw, ImageDisk, "disk.bin");
    DosDisk disk({{'A', archive}}, 'A');
    disk.SetReadingHook([] { throw Abandoned{}; });
    SearchRecord r;
    EXPECT_THROW((void)disk.FindFirst("A:*.*", 0, r), Abandoned);
    EXPECT_TRUE(NoChildLeft());
    disk.SetReadingHook({});
    EXPECT_EQ(Survey(disk), SurveyOf(raw->Path()));
}

}  // namespace
}  // namespace tabry
