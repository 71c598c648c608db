/*
 * Builds a small FAT floppy image with known files and marks chosen sectors of it, or of archives
 * made from it, as damaged. SectorOf turns a path into a sector number, which the other functions
 * take. The raw image and the mapfile are addressed by that number directly, while the ImageDisk
 * and TeleDisk patches convert it with PlaceOf and walk the archive's records until cylinder, head
 * and sector match.
 */
#include "support/damaged_disk.h"

#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace tabry::test {

namespace {

// The layout of the 360 KB image. PlaceOf and SectorOf rest on these values, so they must agree
// with what mkfs.fat makes for that size.
constexpr std::uint32_t SectorsPerTrack = 9;
constexpr std::uint32_t Heads = 2;
constexpr std::uint32_t SectorBytes = 512;
constexpr std::uint32_t DataFirst = 12;  // 1 boot, 2 x 2 FAT, 7 root directory sectors
constexpr std::uint32_t SectorsPerCluster = 2;

struct Place {
    std::uint32_t cylinder, head, sector;
};
// Cylinders and heads count from 0 and sectors from 1. Sector 12 is cylinder 0, head 1, sector 4:
// 12 / 9 is 1, and 12 % 9 + 1 is 4.
Place PlaceOf(std::uint32_t lba) {
    return {lba / (SectorsPerTrack * Heads), (lba / SectorsPerTrack) % Heads,
            lba % SectorsPerTrack + 1};
}

// The numbered lines make the sectors of the file differ from one another. The last line is cut so
// that the size is exactly 3000.
std::string Alpha() {
    std::string text;
    for (int i = 0; text.size() < 3000; ++i) text += "alpha line " + std::to_string(i) + "\r\n";
    return text.substr(0, 3000);
}

void WriteWhole(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

bool DdrescueAvailable() {
    return RunProgram({"ddrescuelog", "--version"}) == 0;
}

// The volume serial is given to mkfs.fat so that it is the same on every run.
DamagedDisk::DamagedDisk() : image_(360, {"-i", "12345600"}) {
    image_.Label("DAMAGED").File("ALPHA.DAT", Alpha()).File("BETA.TXT", "beta\r\n");
    image_.Dir("SUB").File("SUB/GAMMA.TXT", "gamma\r\n");
}

std::uint32_t DamagedDisk::SectorOf(const std::string& path, std::uint32_t k) const {
    ScratchDir scratch;
    const std::string out = scratch.Path() + "/fat";
    // Output without a cluster number, as from a failed run, ends in the throw below, which
    // carries the text.
    RunProgram({"mshowfat", "-i", Path(), "::/" + path}, out);
    std::smatch m;
    const std::string text = ReadWholeFile(out);
    if (!std::regex_search(text, m, std::regex("<([0-9]+)")))
        throw std::runtime_error("mshowfat: " + text);
    // Clusters are numbered from 2, so cluster 2 starts at sector 12, and cluster 5 with k = 1
    // gives 12 + 3 * 2 + 1 = 19. Only the first cluster is read from the output, so k counts on
    // the chain being contiguous.
    return DataFirst + (std::stoul(m[1]) - 2) * SectorsPerCluster + k;
}

void WriteRescueMap(const std::string& map, std::uint32_t sectors,
                    const std::vector<std::uint32_t>& bad) {
    ScratchDir scratch;
    std::string list;
    for (const std::uint32_t s : bad) list += std::to_string(s) + "\n";
    // One block number a line, in units of the size given with -b. The option -c-+ marks the
    // listed blocks as bad and the rest as finished.
    const std::string blocks = scratch.Write("blocks", list);
    // ddrescuelog reads the list on its standard input: the shell hands it over.
    const std::string command = "ddrescuelog -b" + std::to_string(SectorBytes) + " -s " +
                                std::to_string(std::uint64_t{sectors} * SectorBytes) + " -c-+ '" +
                                map + "' < '" + blocks + "'";
    if (RunProgram({"/bin/sh", "-c", command}) != 0)
        throw std::runtime_error("ddrescuelog failed for " + map);
}

void FillBadSector(const std::string& image, std::uint32_t sector) {
    std::string fill;
    while (fill.size() < SectorBytes) fill += "-=[BAD SECTOR]=-";
    // The pattern is 16 bytes long, so 32 copies make exactly 512 and the next sector is not
    // touched.
    WriteAt(image, std::uint64_t{sector} * SectorBytes, fill);
}

void PatchImageDiskType(const std::string& imd, std::uint32_t sector, std::uint8_t type) {
    std::string bytes = ReadWholeFile(imd);
    const Place want = PlaceOf(sector);
    // The text header ends with 0x1A. Each track then has five bytes (the cylinder, head, sector
    // count and size code are the last four), the list of its sector numbers, and one record a
    // sector in the order of that list.
    std::size_t at = bytes.find('\x1A') + 1;
    while (at + 5 <= bytes.size()) {
        const auto cylinder = static_cast<std::uint8_t>(bytes[at + 1]);
        const auto head = static_cast<std::uint8_t>(bytes[at + 2]);
        const auto count = static_cast<std::uint8_t>(bytes[at + 3]);
        const std::size_t size = std::size_t{128} << static_cast<std::uint8_t>(bytes[at + 4]);
        const std::size_t numbers = at + 5;
        at = numbers + count;
        for (std::size_t i = 0; i < count; ++i) {
            const auto old = static_cast<std::uint8_t>(bytes[at]);
            // Type 0 stores nothing, an odd type the whole sector, and another even type one byte
            // that fills the sector.
            const std::size_t stored = old == 0 ? 0 : (old % 2 == 1 ? size : 1);
            if (cylinder == want.cylinder && (head & 1) == want.head &&
                static_cast<std::uint8_t>(bytes[numbers + i]) == want.sector) {
                const std::string data = bytes.substr(at + 1, stored);
                const std::size_t keep = type == 0 ? 0 : (type % 2 == 1 ? size : 1);
                std::string fresh = keep == stored ? data : data.substr(0, 1);
                // Going from one byte to a whole sector repeats that byte; the other way keeps the
                // first byte. Changing type 2 to 5 thus turns a record of 2 bytes into one of 513.
                if (keep == size && stored == 1) fresh.assign(size, data[0]);
                if (keep == 0) fresh.clear();
                bytes.replace(at, 1 + stored, std::string(1, static_cast<char>(type)) + fresh);
                WriteWhole(imd, bytes);
                return;
            }
            at += 1 + stored;
        }
    }
    throw std::runtime_error("no ImageDisk record for sector " + std::to_string(sector));
}

void PatchTeleDiskFlags(const std::string& td, std::uint32_t sector, std::uint8_t flags) {
    std::string bytes = ReadWholeFile(td);
    const Place want = PlaceOf(sector);
    // The file header has 12 bytes. The top bit of byte 7 announces a comment block, whose own
    // 10-byte header holds the text length in its third and fourth bytes.
    std::size_t at = 12;
    if (static_cast<std::uint8_t>(bytes[7]) & 0x80)
        at += 10 + (static_cast<std::uint8_t>(bytes[at + 2]) |
                    (static_cast<std::uint8_t>(bytes[at + 3]) << 8));
    // A sector count of 0xFF marks the end of the tracks.
    while (at + 4 <= bytes.size() && static_cast<std::uint8_t>(bytes[at]) != 0xFF) {
        const auto count = static_cast<std::uint8_t>(bytes[at]);
        const auto cylinder = static_cast<std::uint8_t>(bytes[at + 1]);
        const auto head = static_cast<std::uint8_t>(bytes[at + 2]);
        at += 4;
        for (std::size_t i = 0; i < count; ++i) {
            const auto number = static_cast<std::uint8_t>(bytes[at + 2]);
            const auto sizeCode = static_cast<std::uint8_t>(bytes[at + 3]);
            const auto old = static_cast<std::uint8_t>(bytes[at + 4]);
            if (cylinder == want.cylinder && (head & 1) == want.head && number == want.sector) {
                // Bits are added and none cleared, and the file keeps its length.
                bytes[at + 4] = static_cast<char>(old | flags);
                WriteWhole(td, bytes);
                return;
            }
            at += 6;
            // A data block, led by its two-byte length, follows the six-byte header only for these
            // size codes and when neither bit of 0x30 is set.
            if (sizeCode <= 6 && !(old & 0x30))
                at += 2 + (static_cast<std::uint8_t>(bytes[at]) |
                           (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
        }
    }
    throw std::runtime_error("no TeleDisk header for sector " + std::to_string(sector));
}

}  // namespace tabry::test
