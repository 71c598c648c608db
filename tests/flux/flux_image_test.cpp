// Flux images: MAME's floppy images written by floptool decode to the raw image they came
// from, byte for byte; so does the same flux in other containers (SuperCard Pro, KryoFlux
// streams) and changed as drives change it (jitter, a slow or fast drive, a damaged stretch,
// a 40-track disk in an 80-track drive), and an HFE that floptool itself reads back. Hostile
// files give an empty drive or a partial disk, never a crash.
#include <gtest/gtest.h>

#include <filesystem>

#include "disk/dos_disk.h"
#include "flux/flux_crc.h"
#include "flux/flux_decode.h"
#include "flux/flux_format.h"
#include "platform/sector_status.h"
#include "support/fat_fixture.h"
#include "support/flux_decoded.h"
#include "support/flux_fixture.h"

namespace tabry {
namespace {

using namespace test;
namespace fs = std::filesystem;

constexpr std::uint32_t SectorBytes = 512;

// A few files and a folder, one file of several tracks.
void Fill(FatImage& image) {
    image.Label("FLUXDISK").File("README.TXT", "Read me\r\n").Dir("SUB");
    std::string big;
    for (int i = 0; big.size() < 40000; ++i) big += "line " + std::to_string(i) + "\r\n";
    image.File("SUB/BIG.TXT", big).File("SUB/LAST.DAT", "the end");
}

// The raw image of `kilobytes` and its MFI from floptool, in a scratch folder.
struct Fixture {
    explicit Fixture(int kilobytes) : image(kilobytes) {
        Fill(image);
        Floptool("pc", "mfi", image.Path(), Mfi());
    }
    std::string Mfi() const { return scratch.Path() + "/disk.mfi"; }
    std::string Raw() const { return ReadWholeFile(image.Path()); }
    std::string In(const std::string& name) const { return scratch.Path() + "/" + name; }
    FatImage image;
    ScratchDir scratch;
};

// The first sector of a damaged one: a difference elsewhere fails too.
void ExpectSameBut(const DecodedFlux& d, const std::string& raw, std::size_t unreadable) {
    ASSERT_EQ(d.bytes.size(), raw.size());
    ASSERT_EQ(d.unreadable.size(), unreadable) << ::testing::PrintToString(d.unreadable);
    std::string expected = raw;
    for (const std::uint32_t s : d.unreadable) {
        std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(s) * SectorBytes, SectorBytes,
                    '\0');
    }
    EXPECT_TRUE(d.bytes == expected);
}

class MfiFromFloptool : public ::testing::TestWithParam<int> {};

TEST_P(MfiFromFloptool, DecodesToTheRawImageByteForByte) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_FLOPTOOL();
    const Fixture f(GetParam());
    const auto d = DecodeFluxFile(f.Mfi());
    ASSERT_TRUE(d);
    ExpectSameBut(*d, f.Raw(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MfiFromFloptool, ::testing::Values(160, 360, 720, 1200, 1440),
                         [](const auto& p) { return std::to_string(p.param) + "K"; });

// The same flux in another container after a change, and how many sectors it loses.
struct Change {
    const char* name;
    int kilobytes;
    void (*change)(FluxDump&);
    std::size_t unreadable;
};
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

constexpr Change Changes[] = {
    {"ThreeRevolutions", 1440, [](FluxDump& d) { d.Repeat(3); }, 0},
    {"JitterSlowDrive", 1440, [](FluxDump& d) { d.Repeat(2).Scale(1.03).Jitter(120, 1); }, 0},
    {"JitterFastDrive", 1440, [](FluxDump& d) { d.Repeat(2).Scale(0.97).Jitter(120, 2); }, 0},
    {"JitterDoubleDensity", 360, [](FluxDump& d) { d.Repeat(2).Scale(1.03).Jitter(250, 3); }, 0},
    {"DamagedOnEveryRevolution", 1440,
     [](FluxDump& d) { d.Repeat(3).Disturb(0, DamageFrom, DamageTo, -1); }, 1},
    {"DamagedOnOneRevolution", 1440,
     [](FluxDump& d) { d.Repeat(3).Disturb(0, DamageFrom, DamageTo, 0); }, 0},
    {"FortyTracksDoubleStepped", 360, [](FluxDump& d) { d.DoubleStep().Repeat(2); }, 0},
};

class ChangedFlux : public ::testing::TestWithParam<Change> {};

TEST_P(ChangedFlux, DecodesFromSuperCardProAndKryoFluxStreams) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_FLOPTOOL();
    const Change& c = GetParam();
    const Fixture f(c.kilobytes);
    FluxDump dump = FluxDump::FromMfi(f.Mfi());
    c.change(dump);
    WriteScp(dump, f.In("disk.scp"));
    WriteKryoFlux(dump, f.In("streams"));
    for (const std::string& path :
         {f.In("disk.scp"), f.In("streams"), f.In("streams/track00.0.raw")}) {
        SCOPED_TRACE(path);
        const auto d = DecodeFluxFile(path);
        ASSERT_TRUE(d);
        ExpectSameBut(*d, f.Raw(), c.unreadable);
    }
}

INSTANTIATE_TEST_SUITE_P(Flux, ChangedFlux, ::testing::ValuesIn(Changes),
                         [](const auto& p) { return std::string(p.param.name); });

// A read of the whole disk decodes its tracks a few at a time; what it leaves is what reads of
// one sector at a time find.
TEST(FluxDisk, AWholeReadDecodesAsReadsOfOneSectorDo) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_FLOPTOOL();
    for (const Change& c : {Changes[4], Changes[6]}) {
        SCOPED_TRACE(c.name);
        const Fixture f(c.kilobytes);
        FluxDump dump = FluxDump::FromMfi(f.Mfi());
        c.change(dump);
        WriteScp(dump, f.In("disk.scp"));
        const auto bySector = DecodeFluxFile(f.In("disk.scp"));
        ASSERT_TRUE(bySector);
        const std::string head = ReadWholeFile(f.In("disk.scp")).substr(0, SectorBytes);
        const FluxFormat* format = DetectFlux(
            f.In("disk.scp"), {reinterpret_cast<const std::uint8_t*>(head.data()), head.size()});
        ASSERT_NE(format, nullptr);
        auto source = DecodeFlux(*format, f.In("disk.scp"));
        ASSERT_TRUE(source);
        std::vector<std::uint8_t> whole(bySector->bytes.size());
        EXPECT_EQ(source->ReadAt(0, whole), bySector->unreadable.empty());
        std::vector<std::uint8_t> sector(SectorBytes);
        for (std::size_t s = 0; s * SectorBytes < whole.size(); ++s) {
            const bool readable = source->ReadAt(s * SectorBytes, sector);
            EXPECT_EQ(readable, std::find(bySector->unreadable.begin(), bySector->unreadable.end(),
                                          s) == bySector->unreadable.end());
            if (!readable) sector.assign(SectorBytes, 0);
            ASSERT_EQ(std::string(sector.begin(), sector.end()),
                      bySector->bytes.substr(s * SectorBytes, SectorBytes))
                << "sector " << s;
        }
    }
}

// What a flux disk gives for each sector: its status and its bytes (zeros where unreadable).
struct SectorsSeen {
    std::vector<SectorStatus> statuses;
    std::string bytes;
    bool operator==(const SectorsSeen&) const = default;
};

// The disk in `path` read one of three ways: a sector at a time, each track decoded alone as a
// listing's reads decode them; its statuses first, as a survey asks them, which decodes every
// track on every core; or one read of the whole disk, on every core too.
enum class Order : std::uint8_t { BySector, StatusesFirst, WholeRead };

SectorsSeen ReadFlux(const std::string& path, Order order) {
    const std::string head = ReadWholeFile(path).substr(0, SectorBytes);
    const FluxFormat* format =
        DetectFlux(path, {reinterpret_cast<const std::uint8_t*>(head.data()), head.size()});
    auto source = format ? DecodeFlux(*format, path) : nullptr;
    auto* known = dynamic_cast<SectorStatusSource*>(source.get());
    if (known == nullptr) return {};
    const std::uint32_t count = known->StatusSectorCount();
    SectorsSeen seen;
    if (order == Order::StatusesFirst) {
        for (std::uint32_t s = 0; s < count; ++s) seen.statuses.push_back(known->StatusOf(s));
    } else if (order == Order::WholeRead) {
        std::vector<std::uint8_t> whole(std::size_t{count} * SectorBytes);
        (void)source->ReadAt(0, whole);
    }
    std::vector<std::uint8_t> sector(SectorBytes);
    for (std::uint32_t s = 0; s < count; ++s) {
        if (!source->ReadAt(std::uint64_t{s} * SectorBytes, sector)) sector.assign(SectorBytes, 0);
        seen.bytes.append(sector.begin(), sector.end());
        if (order != Order::StatusesFirst) seen.statuses.push_back(known->StatusOf(s));
    }
    return seen;
}

// A damaged disk decoded on every core gives what it gives a track at a time: the same
// statuses (a data field lost on every revolution, IDs lost, a track of noise), the same
// bytes, the same good copy where only one revolution was damaged.
TEST(FluxDisk, DecodedOnEveryCoreAsOneTrackAtATime) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_FLOPTOOL();
    const Fixture f(1440);
    FluxDump dump = FluxDump::FromMfi(f.Mfi());
    dump.Repeat(3)
        .Disturb(37, DamageFrom, DamageTo, -1)
        .Disturb(50, DamageFrom, DamageTo, 1)
        .Disturb(101, 0.5, 0.65, -1)
        .Disturb(150, 0.0, 1.0, -1);
    WriteScp(dump, f.In("disk.scp"));
    const SectorsSeen bySector = ReadFlux(f.In("disk.scp"), Order::BySector);
    ASSERT_EQ(bySector.statuses.size(), 2880u);
    const auto count = [&](SectorStatus status) {
        return std::count(bySector.statuses.begin(), bySector.statuses.end(), status);
    };
    EXPECT_GE(count(SectorStatus::Unreadable), 1);
    EXPECT_GT(count(SectorStatus::Missing), 18);
    for (const Order order : {Order::StatusesFirst, Order::WholeRead}) {
        SCOPED_TRACE(static_cast<int>(order));
        const SectorsSeen seen = ReadFlux(f.In("disk.scp"), order);
        EXPECT_EQ(seen.statuses, bySector.statuses);
        EXPECT_TRUE(seen.bytes == bySector.bytes);
    }
    // The track damaged on one revolution lost nothing.
    for (std::uint32_t s = 50 * 18; s < 51 * 18; ++s)
        EXPECT_EQ(bySector.statuses[s], SectorStatus::Read) << "sector " << s;
}

TEST(HfeImage, WrittenByTheTestsEncoderReadsAsFloptoolReadsIt) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_FLOPTOOL();
    const struct {
        int kilobytes;
        std::uint32_t sectors;
        std::uint32_t kbps;
    } cases[] = {{720, 9, 250}, {1440, 18, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kilobytes);
        const Fixture f(c.kilobytes);
        WriteHfe(f.image.Path(), c.sectors, 2, c.kbps, f.In("disk.hfe"));
        Floptool("hfe", "pc", f.In("disk.hfe"), f.In("back.img"));
        ASSERT_TRUE(ReadWholeFile(f.In("back.img")) == f.Raw());
        const auto d = DecodeFluxFile(f.In("disk.hfe"));
        ASSERT_TRUE(d);
        ExpectSameBut(*d, f.Raw(), 0);
    }
}

// A single-density track: each data bit after a clock bit, the marks under the clock C7.
std::vector<std::uint32_t> FmTrack(const std::vector<std::vector<std::uint8_t>>& sectors) {
    std::vector<bool> cells;
    const auto put = [&](std::uint8_t data, std::uint8_t clock) {
        for (int i = 7; i >= 0; --i) {
            cells.push_back((clock >> i) & 1);
            cells.push_back((data >> i) & 1);
        }
    };
    const auto field = [&](std::uint8_t mark, const std::vector<std::uint8_t>& bytes) {
        for (int i = 0; i < 6; ++i) put(0x00, 0xFF);
        put(mark, 0xC7);
        std::vector<std::uint8_t> all = {mark};
        all.insert(all.end(), bytes.begin(), bytes.end());
        const std::uint16_t crc = FloppyCrc(all);
        for (const std::uint8_t b : bytes) put(b, 0xFF);
        put(static_cast<std::uint8_t>(crc >> 8), 0xFF);
        put(static_cast<std::uint8_t>(crc), 0xFF);
        for (int i = 0; i < 11; ++i) put(0xFF, 0xFF);
    };
    for (int i = 0; i < 40; ++i) put(0xFF, 0xFF);
    for (std::size_t s = 0; s < sectors.size(); ++s) {
        field(0xFE, {0, 0, static_cast<std::uint8_t>(s + 1), 0});
        field(0xFB, sectors[s]);
    }
    // Cells of 4 us, a drive 2 % slow.
    std::vector<std::uint32_t> flux;
    std::uint32_t since = 0;
    for (const bool c : cells) {
        since += 4080;
        if (c) {
            flux.push_back(since);
            since = 0;
        }
    }
    return flux;
}

TEST(FmTrack, SingleDensitySectorsDecode) {
    std::vector<std::vector<std::uint8_t>> sectors;
    for (int s = 0; s < 16; ++s) {
        std::vector<std::uint8_t> data(128);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(s * 7 + i * i);
        sectors.push_back(data);
    }
    FluxTrack track;
    for (const std::uint32_t t : FmTrack(sectors)) track.Add(t);
    track.EndRevolution();
    const auto found = DecodeTrack(track);
    ASSERT_EQ(found.size(), sectors.size());
    for (std::size_t s = 0; s < found.size(); ++s) {
        EXPECT_EQ(found[s].id.sector, s + 1);
        EXPECT_EQ(found[s].data, sectors[s]);
    }
}

// 2.88 MB: floptool writes no MFI of it that it can read back, so the flux is the tests' own.
TEST(ExtraDensity, ReadsFromSuperCardPro) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage image(2880);
    Fill(image);
    const ScratchDir scratch;
    const std::string scp = scratch.Path() + "/disk.scp";
    WriteScp(FluxDump::FromImage(image.Path(), 36, 2, 1000).Repeat(2).Jitter(40, 4), scp);
    const auto d = DecodeFluxFile(scp);
    ASSERT_TRUE(d);
    ExpectSameBut(*d, ReadWholeFile(image.Path()), 0);
}

// ---- Hostile files ----

void Patch32(const std::string& path, std::uint64_t at, std::uint32_t v) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(v >> (8 * i));
    WriteAt(path, at, bytes);
}

std::uint32_t Read32(const std::string& path, std::size_t at) {
    const std::string bytes = ReadWholeFile(path).substr(at, 4);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[i]);
    return v;
}

// Whatever a hostile file holds, it decodes to nothing or to a disk of which some sectors read.
struct Hostile {
    const char* name;
    void (*make)(const Fixture&, FluxDump&, const std::string& path);
    bool readable;  // the disk still decodes (with sectors lost)
};
void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

constexpr Hostile HostileCases[] = {
    {"TruncatedScp",
     [](const Fixture&, FluxDump& d, const std::string& path) {
         WriteScp(d.Repeat(2), path);
         fs::resize_file(path, fs::file_size(path) * 3 / 5);
     },
     true},
    {"ScpOfAbsurdRevolutionsAndFluxCounts",
     [](const Fixture&, FluxDump& d, const std::string& path) {
         WriteScp(d.Repeat(1), path);
         WriteAt(path, 5, "\xFF");
         // The second track's first revolution.
         const std::uint32_t second = Read32(path, 16 + 4 * 2);
         Patch32(path, second + 8, 0xFFFFFFFF);   // flux count
         Patch32(path, second + 12, 0xFFFFFFF0);  // place of the flux
     },
     true},
    {"MfiOfZeroFlux",
     [](const Fixture&, FluxDump& d, const std::string& path) {
         for (auto& track : d.tracks)
             for (auto& t : track.front()) t = 0;
         WriteMfi(d, path);
     },
     false},
    {"MfiOfAbsurdTrackSizes",
     [](const Fixture& f, FluxDump&, const std::string& path) {
         fs::copy_file(f.Mfi(), path);
         for (int t = 1; t < 160; ++t) Patch32(path, 32 + 16 * t + 8, 0xFFFFFFFC);
         Patch32(path, 32 + 16 * 2 + 4, 0xFFFFFFFF);
     },
     true},
    {"MfiCutShort",
     [](const Fixture& f, FluxDump&, const std::string& path) {
         fs::copy_file(f.Mfi(), path);
         fs::resize_file(path, fs::file_size(path) / 3);
     },
     true},
    {"KryoFluxOfBrokenBlocks",
     [](const Fixture&, FluxDump& d, const std::string& path) {
         WriteKryoFlux(d.Repeat(2), path);
         const std::string t1 = path + "/track01.0.raw";
         WriteAt(t1, 0, std::string("\x0D\x02\xFF\xFF", 4));
         fs::resize_file(path + "/track02.0.raw", 1001);
         const std::string t3 = path + "/track03.0.raw";
         fs::resize_file(t3, 0);
         WriteAt(t3, 0, std::string(70000, '\x0B'));
     },
     true},
};

class HostileFlux : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileFlux, GivesNothingOrAPartialDiskNeverACrash) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_FLOPTOOL();
    const Hostile& h = GetParam();
    const Fixture f(1440);
    FluxDump dump = FluxDump::FromMfi(f.Mfi());
    const std::string path =
        std::string(h.name) == "KryoFluxOfBrokenBlocks" ? f.In("streams") : f.In("hostile");
    h.make(f, dump, path);
    const auto d = DecodeFluxFile(path);
    ASSERT_EQ(d.has_value(), h.readable);
    if (d) {
        EXPECT_GT(d->unreadable.size(), 0u);
        EXPECT_LT(d->unreadable.size(), d->bytes.size() / SectorBytes);
    }
    // Through the drive as the program reads it.
    DosDisk disk({{'A', path}}, 'A');
    SearchRecord r;
    disk.FindFirst("A:\\*.*", attr::Directory, r);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFlux, ::testing::ValuesIn(HostileCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tabry
