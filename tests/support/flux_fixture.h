#pragma once
// Flux images for tests: MFI written by MAME's floptool from raw FAT images (MAME's own MFM
// encoder), read here with zlib and written again as other containers (SuperCard Pro,
// KryoFlux streams, MFI) after the flux is changed as a test asks: more revolutions, a drive
// slower or faster, jitter, a stretch of a revolution disturbed. And HFE, written from a raw
// image by an MFM encoder of the tests' own, which floptool reads back.

#include <cstdint>
#include <string>
#include <vector>

namespace tabry::test {

bool FloptoolAvailable();
#define TABRY_REQUIRE_FLOPTOOL()                                                                  \
    do {                                                                                          \
        if (!::tabry::test::FloptoolAvailable()) GTEST_SKIP() << "floptool missing (mame-tools)"; \
    } while (0)

// floptool flopconvert FROM TO in out; a failing conversion throws std::runtime_error.
void Floptool(const std::string& from, const std::string& to, const std::string& in,
              const std::string& out);

// A track's revolutions, each the times between reversals in nanoseconds (MFI's units: a
// revolution of 200 ms).
using Revolution = std::vector<std::uint32_t>;
struct FluxDump {
    std::uint32_t cylinders = 0;
    std::uint32_t heads = 0;
    std::vector<std::vector<Revolution>> tracks;  // cylinder * heads + head

    static FluxDump FromMfi(const std::string& path);
    // The raw PC image `raw` in IBM MFM tracks of the tests' own encoder (one revolution at
    // `kbps` kbit/s), with `sectorsPerTrack` and `heads` of the image.
    static FluxDump FromImage(const std::string& raw, std::uint32_t sectorsPerTrack,
                              std::uint32_t heads, std::uint32_t kbps);
    // Every track's first revolution `n` times over.
    FluxDump& Repeat(int n);
    // Every time times `factor` (a drive slower by 3 %: 1.03).
    FluxDump& Scale(double factor);
    // Every time moved by up to `ns` either way (a fixed seed).
    FluxDump& Jitter(std::uint32_t ns, unsigned seed);
    // The reversals from `from` to `to` (fractions of the revolution) of one track made into
    // noise, on revolution `revolution` or (-1) on all.
    FluxDump& Disturb(std::uint32_t track, double from, double to, int revolution);
    // Every track doubled: track 2k and 2k + 1 hold cylinder k, as an 80-track drive reads a
    // 40-track disk.
    FluxDump& DoubleStep();
};

void WriteMfi(const FluxDump& dump, const std::string& path);
void WriteScp(const FluxDump& dump, const std::string& path);
// trackNN.S.raw files into the folder `dir`.
void WriteKryoFlux(const FluxDump& dump, const std::string& dir);

// An HFE of the raw PC image `raw`: its sectors laid out in IBM MFM tracks (one revolution of
// `kbps` kbit/s at 300 rpm), with `sectorsPerTrack` and `heads` of the image.
void WriteHfe(const std::string& raw, std::uint32_t sectorsPerTrack, std::uint32_t heads,
              std::uint32_t kbps, const std::string& path);

// Sector 4's data field on cylinder 0, head 0 of a 1.44 MB disk (and the sector at the same
// place on any track) lies in this stretch of the revolution.
inline constexpr double DamageFrom = 0.30;
inline constexpr double DamageTo = 0.31;

}  // namespace tabry::test
