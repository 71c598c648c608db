#include "support/archive_fixture.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/fat_fixture.h"

namespace tabry::test {

namespace {

constexpr std::size_t SectorBytes = 512;
constexpr std::size_t AprHeaderBytes = 128;
constexpr std::string_view AprSignature = "ACT Apricot disk image\x1a\x04";
constexpr std::uint32_t AprSectorItem = 0xE31D0001;
constexpr std::uint16_t AprUncompressed = 0x9E90;
constexpr std::uint16_t AprRecordHeaderBytes = 16;

void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t BootWord(const std::string& raw, std::size_t at) {
    return static_cast<std::uint8_t>(raw[at]) | (static_cast<std::uint8_t>(raw[at + 1]) << 8);
}

// APRIDISK: a 128-byte header that opens with the signature, then one record a sector, each a
// 16-byte header (item type, compression, header size, data size, head, sector, cylinder)
// followed by the sector's bytes. The track size and sides come from the boot sector.
void WriteAprDisk(const std::string& rawPath, const std::string& out) {
    const std::string raw = ReadWholeFile(rawPath);
    const std::uint32_t perTrack = BootWord(raw, 24);
    const std::uint32_t heads = BootWord(raw, 26);
    if (raw.size() % SectorBytes != 0 || perTrack == 0 || heads == 0)
        throw std::runtime_error("no track layout in " + rawPath);
    std::string image(AprSignature);
    image.resize(AprHeaderBytes, '\0');
    for (std::size_t lba = 0; lba < raw.size() / SectorBytes; ++lba) {
        Put(image, AprSectorItem, 4);
        Put(image, AprUncompressed, 2);
        Put(image, AprRecordHeaderBytes, 2);
        Put(image, SectorBytes, 4);
        Put(image, (lba / perTrack) % heads, 1);
        Put(image, lba % perTrack + 1, 1);
        Put(image, lba / (perTrack * heads), 2);
        image += raw.substr(lba * SectorBytes, SectorBytes);
    }
    std::ofstream(out, std::ios::binary) << image;
}

}  // namespace

bool DsktransAvailable() {
    static const bool available = [] {
        std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
        std::string dir;
        while (std::getline(path, dir, ':')) {
            if (::access((dir + "/dsktrans").c_str(), X_OK) == 0) return true;
        }
        return false;
    }();
    return available;
}

void ConvertImage(const std::string& raw, std::string_view type, const std::string& out,
                  const std::vector<std::string>& extra) {
    if (type == "apridisk") {
        WriteAprDisk(raw, out);
        return;
    }
    std::vector<std::string> argv{"dsktrans", "-itype", "raw", "-otype", std::string(type)};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back(raw);
    argv.push_back(out);
    // dsktrans prints a line for every sector: its output is discarded.
    if (RunProgram(argv) != 0) throw std::runtime_error("dsktrans failed for " + out);
}

}  // namespace tabry::test
