// Flux images: MAME's floppy images written by floptool decode to the raw image they came
// from, byte for byte; so does the same flux in other containers (SuperCard Pro, KryoFlux
// streams) and changed as drives change it (jitter, a slow or fast drive, a damaged stretch,
// a 40-track disk in an 80-track drive), and an HFE that floptool itself reads back. Hostile
// files give an empty drive or a partial disk, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/dos_disk.h"
#include "platform/flux_format.h"
#include "support/fat_fixture.h"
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

// What a flux file decodes to: the bytes, with the numbers of the sectors that cannot be read.
struct Decoded {
    std::string bytes;
    std::vector<std::uint32_t> unreadable;
};

std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::optional<Decoded> Decode(const std::string& path) {
    const std::string head = fs::is_directory(path) ? "" : ReadWholeFile(path).substr(0, 512);
    const FluxFormat* format = DetectFlux(path, AsBytes(head));
    if (format == nullptr) return std::nullopt;
    auto source = DecodeFlux(*format, path);
    if (!source) return std::nullopt;
    Decoded d;
    std::vector<std::uint8_t> sector(SectorBytes);
    // The disk ends where a read of nothing just past a sector fails.
    for (std::uint32_t s = 0; source->ReadAt(std::uint64_t{s + 1} * SectorBytes, {}); ++s) {
        if (!source->ReadAt(std::uint64_t{s} * SectorBytes, sector)) {
            d.unreadable.push_back(s);
            sector.assign(SectorBytes, 0);
        }
        d.bytes.append(sector.begin(), sector.end());
    }
    return d;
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
void ExpectSameBut(const Decoded& d, const std::string& raw, std::size_t unreadable) {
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
    const auto d = Decode(f.Mfi());
    ASSERT_TRUE(d);
    ExpectSameBut(*d, f.Raw(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MfiFromFloptool, ::testing::Values(160, 360, 720, 1200, 1440),
                         [](const auto& p) { return std::to_string(p.param) + "K"; });

// The same flux in another container after a change, and how many sectors it loses.
struct Change {
    const char* name;
    int kilobytes;
    std::function<void(FluxDump&)> change;
    std::size_t unreadable;
};
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

// Sector 4's data field on cylinder 0, head 0 of a 1.44 MB disk lies in this stretch.
constexpr double DamageFrom = 0.30;
constexpr double DamageTo = 0.31;

const Change Changes[] = {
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
        const auto d = Decode(path);
        ASSERT_TRUE(d);
        ExpectSameBut(*d, f.Raw(), c.unreadable);
    }
}

INSTANTIATE_TEST_SUITE_P(Flux, ChangedFlux, ::testing::ValuesIn(Changes),
                         [](const auto& p) { return std::string(p.param.name); });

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
        const auto d = Decode(f.In("disk.hfe"));
        ASSERT_TRUE(d);
        ExpectSameBut(*d, f.Raw(), 0);
    }
}

}  // namespace
}  // namespace tabry
