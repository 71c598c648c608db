/*
 * Makes flux images for tests. A FluxDump holds, for each track, its revolutions as intervals
 * between flux reversals in nanoseconds; it comes from an MFI file or from a raw sector image
 * encoded as MFM, may be altered by the chained methods, and is then written as MFI, SCP or
 * KryoFlux streams. WriteHfe skips the dump and packs the MFM cells of the raw image itself.
 * Tracks are ordered by cylinder and then head, so track c * heads + h is the one for cylinder c,
 * head h, and the writers rely on that.
 */
#include "support/flux_fixture.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "support/fat_fixture.h"

namespace tabry::test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Put16 and Put32 append the low byte first, as the MFI, SCP and KryoFlux fields written with them
// need.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Overwrites four bytes that must already exist. It fills in offsets, lengths and the checksum,
// which are known only after later data has been appended.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    // Reads from the highest byte down, as the value is stored low byte first. The checked at()
    // throws on a file that is too short.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(s.at(at + i));
    return v;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Times in nanoseconds as ticks of `tickNs`, the remainder carried so no time is lost.
std::vector<std::uint64_t> Ticks(const Revolution& rev, double tickNs) {
    std::vector<std::uint64_t> ticks;
    double carry = 0;
    for (const std::uint32_t t : rev) {
        // With 25 ns ticks, two intervals of 4010 ns are 160.4 ticks each: the first gives 160 and
        // carries 0.4, the second 160.8 gives 161 and carries -0.2. The error therefore stays
        // within half a tick however long the revolution is.
        const double exact = t / tickNs + carry;
        const auto whole = static_cast<std::uint64_t>(std::llround(exact));
        carry = exact - static_cast<double>(whole);
        ticks.push_back(whole);
    }
    return ticks;
}

}  // namespace

bool FloptoolAvailable() {
    // Run once and remembered. An exit status of 0 or more counts, so floptool need only have run,
    // not succeeded.
    static const bool available = RunProgram({"floptool", "version"}) >= 0;
    return available;
}

void Floptool(const std::string& from, const std::string& to, const std::string& in,
              const std::string& out) {
    if (RunProgram({"floptool", "flopconvert", from, to, in, out}) != 0)
        throw std::runtime_error("floptool flopconvert " + from + " " + to + " " + in + " failed");
}

FluxDump FluxDump::FromMfi(const std::string& path) {
    const std::string file = ReadWholeFile(path);
    // The length is given because the signature's sixteenth byte is a zero, at which a plain
    // string literal would end.
    if (file.compare(0, 16, std::string("MAMEFLOPPYIMAGE\0", 16)) != 0)
        throw std::runtime_error(path + " is no MFI");
    FluxDump dump;
    dump.cylinders = Get32(file, 16);
    dump.heads = Get32(file, 20);
    for (std::uint32_t t = 0; t < dump.cylinders * dump.heads; ++t) {
        // The track table starts at byte 32 with 16 bytes a track: offset, packed size and
        // unpacked size, then a field not read here. The entry of track 3 is at 32 + 48 = 80.
        const std::uint32_t offset = Get32(file, 32 + 16 * t);
        const std::uint32_t compressed = Get32(file, 36 + 16 * t);
        const std::uint32_t size = Get32(file, 40 + 16 * t);
        Bytes cells(size);
        uLongf got = size;
        // A track of size 0 has nothing to inflate and becomes an empty revolution.
        if (size != 0 &&
            ::uncompress(cells.data(), &got, reinterpret_cast<const Bytef*>(file.data() + offset),
                         compressed) != Z_OK)
            throw std::runtime_error(path + ": a track does not inflate");
        Revolution rev;
        std::uint32_t since = 0;
        for (std::size_t at = 0; at + 4 <= got; at += 4) {
            std::uint32_t cell = 0;
            std::memcpy(&cell, cells.data() + at, 4);
            // The low 28 bits are a length of time and the top four the kind of cell. Only kind 0
            // ends an interval; the time of another kind is added to the next reversal, so 3000 of
            // kind 1 and then 1000 of kind 0 give one interval of 4000. Time after the last
            // reversal is dropped.
            since += cell & 0x0FFFFFFF;
            if ((cell >> 28) != 0) continue;
            rev.push_back(since);
            since = 0;
        }
        dump.tracks.push_back({rev});
    }
    return dump;
}

FluxDump& FluxDump::Repeat(int n) {
    for (auto& track : tracks) track.assign(static_cast<std::size_t>(n), track.front());
    return *this;
}

// Stretches or shrinks time as a drive of another speed would: a factor of 1.02 turns 4000 ns into
// 4080. Each interval is rounded by itself.
FluxDump& FluxDump::Scale(double factor) {
    for (auto& track : tracks)
        for (auto& rev : track)
            for (auto& t : rev) t = static_cast<std::uint32_t>(std::lround(t * factor));
    return *this;
}

// The same seed gives the same shifts. An interval can shrink by up to twice `ns`, so the shortest
// must be longer than that, or the unsigned result wraps.
FluxDump& FluxDump::Jitter(std::uint32_t ns, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> shift(-static_cast<int>(ns), static_cast<int>(ns));
    for (auto& track : tracks) {
        for (auto& rev : track) {
            // Each reversal moves, so an interval grows by what the next one loses.
            int last = 0;
            for (std::size_t i = 0; i + 1 < rev.size(); ++i) {
                const int now = shift(random);
                // Shifts of +50 and then -30 change the first interval by +50 and the second by
                // -80. The last interval is left alone, so the revolution's length changes by the
                // last shift only.
                rev[i] = static_cast<std::uint32_t>(static_cast<int>(rev[i]) + now - last);
                last = now;
            }
        }
    }
    return *this;
}

// `from` and `to` are fractions of the number of intervals, not of time: 0.25 to 0.5 of 40000
// replaces 10000 to 19999. A negative `revolution` disturbs each one, with different noise, as the
// generator runs on between them. The track number is the seed, so a run can be repeated.
FluxDump& FluxDump::Disturb(std::uint32_t track, double from, double to, int revolution) {
    std::mt19937 random(track);
    for (std::size_t r = 0; r < tracks[track].size(); ++r) {
        if (revolution >= 0 && static_cast<int>(r) != revolution) continue;
        Revolution& rev = tracks[track][r];
        const auto begin = static_cast<std::size_t>(from * static_cast<double>(rev.size()));
        const auto end = static_cast<std::size_t>(to * static_cast<double>(rev.size()));
        // Each interval 2.5 cells on average, never a whole number of them for long.
        const std::uint32_t shortest = *std::min_element(rev.begin(), rev.end());
        // A shortest interval of 4000 ns, two cells of 2000, gives noise from 2000 to 8000 with a
        // mean of 5000.
        std::uniform_int_distribution<std::uint32_t> noise(shortest / 2, shortest * 2);
        for (std::size_t i = begin; i < end && i < rev.size(); ++i) rev[i] = noise(random);
    }
    return *this;
}

// Writes each cylinder twice, as an 80-track drive reads a 40-track disk: cylinder c lands at 2c
// and 2c + 1. The head loop is the inner one, which keeps the track order.
FluxDump& FluxDump::DoubleStep() {
    std::vector<std::vector<Revolution>> doubled;
    for (std::uint32_t c = 0; c < cylinders; ++c) {
        for (int copy = 0; copy < 2; ++copy)
            for (std::uint32_t h = 0; h < heads; ++h) doubled.push_back(tracks[c * heads + h]);
    }
    tracks = std::move(doubled);
    cylinders *= 2;
    return *this;
}

// Stores the first revolution of each track and ignores the others, in the layout that FromMfi
// reads.
void WriteMfi(const FluxDump& dump, const std::string& path) {
    Bytes header;
    const std::string magic("MAMEFLOPPYIMAGE\0", 16);
    header.insert(header.end(), magic.begin(), magic.end());
    Put32(header, dump.cylinders);
    Put32(header, dump.heads);
    for (const char c : std::string("35  DSHD")) header.push_back(static_cast<std::uint8_t>(c));
    Bytes body;
    // Offsets in the table count from the start of the file, so the size of the header and the
    // whole table must be known before the first track is packed: 160 tracks put the body at 32 +
    // 2560 = 2592.
    const std::size_t bodyAt = header.size() + 16 * dump.tracks.size();
    Bytes table;
    for (const auto& track : dump.tracks) {
        Bytes cells;
        // Clearing the top four bits makes the cell kind 0, a reversal.
        for (const std::uint32_t t : track.front()) Put32(cells, t & 0x0FFFFFFF);
        uLongf packed = compressBound(cells.size());
        Bytes out(packed);
        ::compress(out.data(), &packed, cells.data(), cells.size());
        Put32(table, static_cast<std::uint32_t>(bodyAt + body.size()));
        Put32(table, static_cast<std::uint32_t>(packed));
        Put32(table, static_cast<std::uint32_t>(cells.size()));
        Put32(table, 1000);
        body.insert(body.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(packed));
    }
    header.insert(header.end(), table.begin(), table.end());
    header.insert(header.end(), body.begin(), body.end());
    WriteFile(path, header);
}

void WriteScp(const FluxDump& dump, const std::string& path) {
    constexpr double TickNs = 25.0;
    // The header has one revolution count for the whole file, so each track must have as many as
    // the first.
    const auto revolutions = static_cast<std::uint8_t>(dump.tracks.front().size());
    Bytes file = {'S',
                  'C',
                  'P',
                  0x19,
                  0x80,
                  revolutions,
                  0,
                  static_cast<std::uint8_t>(dump.cylinders * 2 - 1),
                  0x01,
                  0,
                  static_cast<std::uint8_t>(dump.heads == 1 ? 1 : 0),
                  0};
    Put32(file, 0);  // checksum, stamped last
    // The track table has 168 offsets from byte 16 on. An entry left at 0 means that the track is
    // absent.
    file.resize(16 + 168 * 4, 0);
    for (std::uint32_t c = 0; c < dump.cylinders; ++c) {
        for (std::uint32_t h = 0; h < dump.heads; ++h) {
            const auto& track = dump.tracks[c * dump.heads + h];
            // Numbers go up by two a cylinder even for a one-sided disk, whose odd entries stay 0.
            const std::uint32_t number = c * 2 + h;
            const std::size_t start = file.size();
            Set32(file, 16 + 4 * number, static_cast<std::uint32_t>(start));
            file.insert(file.end(), {'T', 'R', 'K', static_cast<std::uint8_t>(number)});
            const std::size_t entries = file.size();
            // Room for 12 bytes a revolution: duration in ticks, number of words, and data offset
            // counted from the "TRK" mark. They are filled in once the data is written.
            file.resize(entries + 12 * track.size(), 0);
            for (std::size_t r = 0; r < track.size(); ++r) {
                const std::size_t dataAt = file.size();
                std::uint64_t duration = 0;
                std::uint32_t words = 0;
                for (std::uint64_t ticks : Ticks(track[r], TickNs)) {
                    duration += ticks;
                    // Words are 16 bits, high byte first, and a zero word stands for 65536 ticks
                    // that run on into the next word. 70000 ticks become one zero word and then
                    // 4464.
                    for (; ticks >= 65536; ticks -= 65536, ++words) file.insert(file.end(), {0, 0});
                    // A remainder of 0 would read as another overflow, so it is written as 1.
                    if (ticks == 0) ticks = 1;
                    file.push_back(static_cast<std::uint8_t>(ticks >> 8));
                    file.push_back(static_cast<std::uint8_t>(ticks));
                    ++words;
                }
                Set32(file, entries + 12 * r, static_cast<std::uint32_t>(duration));
                Set32(file, entries + 12 * r + 4, words);
                Set32(file, entries + 12 * r + 8, static_cast<std::uint32_t>(dataAt - start));
            }
        }
    }
    // Sums the bytes after the 16-byte header, so it must come after the last change to the table
    // and the tracks.
    std::uint32_t sum = 0;
    for (std::size_t i = 16; i < file.size(); ++i) sum += file[i];
    Set32(file, 12, sum);
    WriteFile(path, file);
}

void WriteKryoFlux(const FluxDump& dump, const std::string& dir) {
    constexpr double SampleHz = 18432000.0 * 73 / 14 / 2;
    constexpr double TickNs = 1e9 / SampleHz;
    std::filesystem::create_directories(dir);
    for (std::uint32_t c = 0; c < dump.cylinders; ++c) {
        for (std::uint32_t h = 0; h < dump.heads; ++h) {
            Bytes stream;
            std::uint32_t position = 0;  // bytes of flux so far, out-of-band blocks not counted
            std::uint32_t index = 0;
            // An index block carries the stream position of the flux that follows it. Being out of
            // band, it does not advance `position` itself.
            const auto indexBlock = [&] {
                stream.insert(stream.end(), {0x0D, 0x02});
                Put16(stream, 12);
                Put32(stream, position);
                Put32(stream, 0);
                Put32(stream, index++);
            };
            // Picks the shortest code. 96 is one byte; 13 takes two, 00 0D, because first bytes
            // from 08 to 0D have other meanings; 300 is 01 2C; 4096 is 0C 10 00. Each 0B adds
            // 65536, so 70000 is 0B 0C 11 70. `position` must grow by exactly the bytes pushed,
            // since the index and end blocks quote it.
            const auto flux = [&](std::uint64_t v) {
                for (; v > 0xFFFF; v -= 0x10000, ++position) stream.push_back(0x0B);
                if (v >= 0x0E && v <= 0xFF) {
                    stream.push_back(static_cast<std::uint8_t>(v));
                    position += 1;
                } else if (v <= 0x7FF) {
                    stream.push_back(static_cast<std::uint8_t>(v >> 8));
                    stream.push_back(static_cast<std::uint8_t>(v));
                    position += 2;
                } else {
                    stream.insert(stream.end(), {0x0C, static_cast<std::uint8_t>(v >> 8),
                                                 static_cast<std::uint8_t>(v)});
                    position += 3;
                }
            };
            for (const Revolution& rev : dump.tracks[c * dump.heads + h]) {
                indexBlock();
                for (const std::uint64_t v : Ticks(rev, TickNs)) flux(v);
            }
            // A closing index, so that n revolutions lie between n + 1 index marks. The short flux
            // after it gives this last mark a position inside the stream.
            indexBlock();
            flux(100);
            stream.insert(stream.end(), {0x0D, 0x03});
            Put16(stream, 8);
            Put32(stream, position);
            Put32(stream, 0);
            stream.insert(stream.end(), {0x0D, 0x0D, 0x0D, 0x0D});
            char name[32];
            std::snprintf(name, sizeof name, "track%02u.%u.raw", c, h);
            WriteFile(dir + "/" + name, stream);
        }
    }
}

namespace {

// The CRC of IBM MFM fields: polynomial 0x1021, start value 0xFFFF, highest bit first.
std::uint16_t Crc(const Bytes& bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t b : bytes) {
        crc ^= static_cast<std::uint16_t>(b << 8);
        for (int i = 0; i < 8; ++i)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// MFM cells, one per element (1 a reversal).
class MfmTrack {
  public:
    // A clock cell goes before each data bit and is 1 only between two 0 bits. After a 0 bit, 0x4E
    // gives the cells 0x9254. `last_` carries the rule over from one byte to the next.
    void Byte(std::uint8_t b) {
        for (int i = 7; i >= 0; --i) {
            const bool bit = (b >> i) & 1;
            cells_.push_back(!last_ && !bit);
            cells_.push_back(bit);
            last_ = bit;
        }
    }
    void Fill(std::uint8_t b, int n) {
        for (int i = 0; i < n; ++i) Byte(b);
    }
    // A1 with its missing clock, three times.
    void Sync() {
        // Pushed as raw cells because Byte(0xA1) would add the clock and give 0x44A9, which
        // ordinary data can contain.
        for (int k = 0; k < 3; ++k) {
            for (int i = 15; i >= 0; --i) cells_.push_back((0x4489 >> i) & 1);
        }
        // A1 ends in a 1 bit, so the next byte must start without a clock.
        last_ = true;
    }
    // Call it right after Sync: the CRC also covers the three A1 bytes, which are not written
    // here. The CRC goes out high byte first.
    void Field(const Bytes& bytes) {
        Bytes crcd = {0xA1, 0xA1, 0xA1};
        crcd.insert(crcd.end(), bytes.begin(), bytes.end());
        const std::uint16_t crc = Crc(crcd);
        for (const std::uint8_t b : bytes) Byte(b);
        Byte(static_cast<std::uint8_t>(crc >> 8));
        Byte(static_cast<std::uint8_t>(crc));
    }
    const std::vector<bool>& Cells() const { return cells_; }
    // The cells as HFE keeps them: least significant bit first, `bytes` long.
    Bytes Packed(std::size_t bytes) {
        while (cells_.size() < bytes * 8) Byte(0x4E);
        // The track was first filled up with gap bytes; cells beyond `bytes` are left out.
        Bytes out(bytes, 0);
        for (std::size_t i = 0; i < bytes * 8; ++i)
            if (cells_[i]) out[i / 8] = static_cast<std::uint8_t>(out[i / 8] | (1 << (i % 8)));
        return out;
    }

  private:
    std::vector<bool> cells_;
    bool last_ = false;
};

// One side of one cylinder of `image` in IBM MFM: gap, then each sector's ID and data fields
// with their syncs and CRCs (a side the image lacks: the gap alone).
MfmTrack EncodeTrack(const std::string& image, std::uint32_t c, std::uint32_t h,
                     std::uint32_t sectorsPerTrack, std::uint32_t heads, std::uint32_t kbps) {
    MfmTrack t;
    t.Fill(0x4E, 80);
    if (h >= heads) return t;
    for (std::uint32_t s = 0; s < sectorsPerTrack; ++s) {
        t.Fill(0x00, 12);
        t.Sync();
        // The ID field: address mark, cylinder, head, sector counted from 1, and size code 2 for
        // 512 bytes.
        t.Field({0xFE, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(h),
                 static_cast<std::uint8_t>(s + 1), 2});
        t.Fill(0x4E, 22);
        t.Fill(0x00, 12);
        t.Sync();
        // With 2 heads and 9 sectors, cylinder 1, head 0 and s = 2 give (18 + 2) * 512 = 10240.
        const std::size_t at = ((c * heads + h) * sectorsPerTrack + s) * 512;
        // 513 bytes, as the first stays 0xFB, the data mark, and the sector is copied in after it.
        Bytes data(513, 0xFB);
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(at), 512, data.begin() + 1);
        t.Field(data);
        t.Fill(0x4E, kbps >= 500 ? 54 : 80);
    }
    return t;
}

}  // namespace

FluxDump FluxDump::FromImage(const std::string& raw, std::uint32_t sectorsPerTrack,
                             std::uint32_t heads, std::uint32_t kbps) {
    const std::string image = ReadWholeFile(raw);
    FluxDump dump;
    dump.cylinders = static_cast<std::uint32_t>(image.size() / 512 / sectorsPerTrack / heads);
    dump.heads = heads;
    // A bit takes two cells, so 250 kbps gives cells of 2000 ns and 500 kbps cells of 1000.
    const std::uint32_t cellNs = 500000 / kbps;
    for (std::uint32_t c = 0; c < dump.cylinders; ++c) {
        for (std::uint32_t h = 0; h < heads; ++h) {
            const MfmTrack t = EncodeTrack(image, c, h, sectorsPerTrack, heads, kbps);
            Revolution rev;
            std::uint32_t since = 0;
            for (const bool cell : t.Cells()) {
                // Empty cells add up until a reversal: the cells 1, 0, 0, 1 at 2000 ns make an
                // interval of 6000. The gap after the last reversal is dropped.
                since += cellNs;
                if (!cell) continue;
                rev.push_back(since);
                since = 0;
            }
            dump.tracks.push_back({rev});
        }
    }
    return dump;
}

// Writes a header block, a track list block and then the tracks, in blocks of 512 bytes.
void WriteHfe(const std::string& raw, std::uint32_t sectorsPerTrack, std::uint32_t heads,
              std::uint32_t kbps, const std::string& path) {
    const std::string image = ReadWholeFile(raw);
    const std::uint32_t cylinders =
        static_cast<std::uint32_t>(image.size() / 512 / sectorsPerTrack / heads);
    // 300 rpm is five turns a second: 250 kbps gives 50000 bits a turn, 100000 cells, 12500 bytes
    // a side. Both sides take 25000 bytes, rounded up to 49 blocks.
    const std::size_t sideBytes = kbps * 1000 / 5 * 2 / 8;  // cells of one revolution
    const std::size_t trackBlocks = (2 * sideBytes + 511) / 512;
    Bytes file(512, 0xFF);
    std::memcpy(file.data(), "HXCPICFE", 8);
    file[8] = 0;
    file[9] = static_cast<std::uint8_t>(cylinders);
    file[10] = static_cast<std::uint8_t>(heads);
    file[11] = 0;  // IBM MFM
    file[12] = static_cast<std::uint8_t>(kbps);
    file[13] = static_cast<std::uint8_t>(kbps >> 8);
    file[14] = 0x2C;  // 300 rpm
    file[15] = 0x01;
    file[16] = 0x07;  // a generic Shugart drive
    file[17] = 0x01;
    file[18] = 1;  // the track list in block 1
    file[19] = 0;
    file[20] = 0xFF;
    file[21] = 0xFF;
    Bytes list(512, 0xFF);
    for (std::uint32_t c = 0; c < cylinders; ++c) {
        // Blocks 0 and 1 are the header and this list, so with 49 blocks a track cylinder 3 starts
        // at block 149. At four bytes an entry, the list has room for 128 cylinders.
        const auto at = static_cast<std::uint32_t>(2 + c * trackBlocks);
        list[4 * c] = static_cast<std::uint8_t>(at);
        list[4 * c + 1] = static_cast<std::uint8_t>(at >> 8);
        list[4 * c + 2] = static_cast<std::uint8_t>(2 * sideBytes);
        list[4 * c + 3] = static_cast<std::uint8_t>((2 * sideBytes) >> 8);
    }
    file.insert(file.end(), list.begin(), list.end());
    for (std::uint32_t c = 0; c < cylinders; ++c) {
        std::vector<Bytes> sides;
        // Both sides are written even for one head, as each block has a half for either; the side
        // the image lacks is gap.
        for (std::uint32_t h = 0; h < 2; ++h) {
            MfmTrack t = EncodeTrack(image, c, h, sectorsPerTrack, heads, kbps);
            // Packed to whole half blocks, more than the length in the list, so that the copy
            // below stays within each side.
            sides.push_back(t.Packed(trackBlocks * 256));
        }
        for (std::size_t b = 0; b < trackBlocks; ++b) {
            // Each block holds 256 bytes of side 0 and then 256 of side 1.
            for (const Bytes& side : sides)
                file.insert(file.end(), side.begin() + static_cast<std::ptrdiff_t>(b * 256),
                            side.begin() + static_cast<std::ptrdiff_t>(b * 256 + 256));
        }
    }
    WriteFile(path, file);
}

}  // namespace tabry::test
