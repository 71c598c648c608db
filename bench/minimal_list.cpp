// The floor of tabry --list: a program that walks a FAT image as the minimal walk does
// (minimal_walk.h: the same reads with pread) and writes the JSON line tabry --list writes for
// it: the disk's fields, then the files' objects as the walk made them in one string, in one
// write. It trusts the image and knows only what the
// benchmark's disks hold: 8.3 names of ASCII letters, digits and '_' with no long names, no
// hidden or system entries, and a notes file of short plain lines. The benchmark checks that the
// two lines are the same bytes. With --survey it also reads the whole image, as the listing's
// health survey does, and looks at every sector for the fill pattern that an imager writes
// where it could not read (failing when it finds one: a damaged disk's line it does not write).
//   tabry_minimal_list [--survey] IMAGE
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "minimal_fat.h"

namespace {

using namespace tabry::bench;
using tabry::FatGeometry;

constexpr std::uint8_t LabelOnly = 0x08;
constexpr std::size_t ObjectsRoom = 16 << 20;

std::uint32_t Le16(const std::uint8_t* b) {
    return b[0] | (b[1] << 8);
}

void Number(std::string& out, std::uint64_t n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void Digits(std::string& out, unsigned value, int count) {
    char d[4];
    for (int i = count - 1; i >= 0; --i, value /= 10) d[i] = static_cast<char>('0' + value % 10);
    out.append(d, static_cast<std::size_t>(count));
}

// The 8.3 name of an entry: base and extension without their blanks.
std::string_view Name(const std::uint8_t* e, char (&room)[13]) {
    std::size_t n = 0;
    for (int i = 0; i < 8 && e[i] != ' '; ++i) room[n++] = static_cast<char>(e[i]);
    if (e[8] != ' ') {
        room[n++] = '.';
        for (int i = 8; i < 11 && e[i] != ' '; ++i) room[n++] = static_cast<char>(e[i]);
    }
    return {room, n};
}

class Lister : public MinimalFat {
  public:
    Lister(int fd, const FatGeometry& g) : MinimalFat(fd, g) {
        // Room for the largest disk's objects at once: the pages are touched only as they fill,
        // and never copied on the way.
        objects_.reserve(ObjectsRoom);
    }

    void Root() {
        std::vector<std::uint8_t> piece(RootPiece);
        std::vector<std::pair<std::uint16_t, std::string>> subdirectories;
        for (std::uint32_t at = 0; at < g_.rootBytes; at += RootPiece) {
            const std::size_t size = std::min<std::size_t>(RootPiece, g_.rootBytes - at);
            if (!Read(g_.rootOffset + at, piece.data(), size) ||
                !Take(piece.data(), size, "", subdirectories, true))
                break;
        }
        Enter(subdirectories, 1);
        ReadNotes();
    }

    std::string Head(std::string_view source) const {
        std::string line = "{\"source\":\"";
        line += source;
        line += "\",\"volume\":";
        line += label_.empty() ? "null" : "\"" + label_ + "\"";
        line += ",\"file_count\":";
        Number(line, files_);
        line += ",\"directory_count\":";
        Number(line, directories_);
        line += ",\"free_bytes\":";
        Number(line, FreeClusters() * g_.clusterBytes);
        line += ",\"total_bytes\":";
        Number(line, std::uint64_t{g_.clusterCount} * g_.clusterBytes);
        line += ",\"too_deep\":false,\"notes\":[";
        for (std::size_t i = 0; i < notes_.size(); ++i)
            line += (i ? ",\"" : "\"") + notes_[i] + "\"";
        line += "],\"files\":[";
        return line;
    }
    const std::string& Objects() const { return objects_; }

  private:
    std::uint64_t FreeClusters() const {
        std::uint64_t free = 0;
        for (std::uint32_t c = 2; InData(c); ++c) free += Next(c) == 0;
        return free;
    }

    void File(const std::uint8_t* e, const std::string& directory) {
        char room[13];
        objects_ += files_++ ? ",{\"directory\":\"\\\\" : "{\"directory\":\"\\\\";
        objects_ += directory;
        objects_ += "\",\"name\":\"";
        objects_ += Name(e, room);
        objects_ += "\",\"size\":";
        Number(objects_, e[28] | (e[29] << 8) | (e[30] << 16) | (std::uint32_t{e[31]} << 24));
        objects_ += ",\"attributes\":";
        const bool readOnly = e[11] & 0x01, archive = e[11] & 0x20;
        objects_ += readOnly ? (archive ? "[\"read-only\",\"archive\"]" : "[\"read-only\"]")
                             : (archive ? "[\"archive\"]" : "[]");
        objects_ += ",\"long_name\":null,\"date\":";
        const std::uint32_t date = Le16(e + 24), time = Le16(e + 22);
        if (date == 0) {
            objects_ += "null,\"on_label\":true}";
            return;
        }
        objects_ += '"';
        Digits(objects_, 1980 + (date >> 9), 4);
        objects_ += '-';
        Digits(objects_, (date >> 5) & 15, 2);
        objects_ += '-';
        Digits(objects_, date & 31, 2);
        objects_ += 'T';
        Digits(objects_, time >> 11, 2);
        objects_ += ':';
        Digits(objects_, (time >> 5) & 63, 2);
        objects_ += ':';
        Digits(objects_, (time & 31) * 2, 2);
        objects_ += "\",\"on_label\":true}";
    }

    // Takes the entries of a block; false at the end mark.
    bool Take(const std::uint8_t* block, std::size_t size, const std::string& directory,
              std::vector<std::pair<std::uint16_t, std::string>>& dirs, bool root) {
        for (std::size_t at = 0; at + EntryBytes <= size; at += EntryBytes) {
            const std::uint8_t* e = block + at;
            const std::uint8_t attribute = e[11];
            if (e[0] == 0) return false;
            if (e[0] == 0xE5 || (attribute & 0x3F) == 0x0F) continue;
            if ((attribute & NotPlain) == 0) {
                File(e, directory);
                if (root && std::memcmp(e, NotesKey, 11) == 0) {
                    notesCluster_ = static_cast<std::uint16_t>(Le16(e + 26));
                    notesSize_ =
                        e[28] | (e[29] << 8) | (e[30] << 16) | (std::uint32_t{e[31]} << 24);
                }
            } else if (attribute == DirectoryOnly && e[0] != '.') {
                ++directories_;
                char room[13];
                const std::string name(Name(e, room));
                dirs.emplace_back(static_cast<std::uint16_t>(Le16(e + 26)),
                                  directory.empty() ? name : directory + "\\\\" + name);
            } else if (root && (attribute & 0x3F) == LabelOnly) {
                label_.assign(reinterpret_cast<const char*>(e), 11);
                label_.erase(label_.find_last_not_of(' ') + 1);
            }
        }
        return true;
    }

    void Enter(const std::vector<std::pair<std::uint16_t, std::string>>& dirs, int level) {
        if (level > DeepestLevel) return;
        for (const auto& [first, path] : dirs) {
            std::vector<std::pair<std::uint16_t, std::string>> inside;
            for (std::uint32_t c = first; InData(c); c = Next(c)) {
                if (!ReadCluster(c) || !Take(block_.data(), block_.size(), path, inside, false))
                    break;
                if (Next(c) >= EndMark()) break;
            }
            Enter(inside, level + 1);
        }
    }

    // The notes: its lines, split at commas, without leading blanks.
    void ReadNotes() {
        std::string text;
        std::uint32_t left = notesSize_;
        for (std::uint32_t c = notesCluster_; left > 0 && InData(c); c = Next(c)) {
            if (!ReadCluster(c)) break;
            const std::uint32_t n = std::min(left, g_.clusterBytes);
            text.append(reinterpret_cast<const char*>(block_.data()), n);
            left -= n;
            if (Next(c) >= EndMark()) break;
        }
        std::string item;
        for (const char ch : text) {
            if (ch == '\r') continue;
            if (ch == '\n' || ch == ',') {
                notes_.push_back(item);
                item.clear();
            } else if (ch != ' ' || !item.empty()) {
                item.push_back(ch);
            }
        }
        if (!item.empty()) notes_.push_back(item);
    }

    std::uint16_t notesCluster_ = 0;
    std::uint32_t notesSize_ = 0;
    std::uint64_t files_ = 0;
    std::uint64_t directories_ = 0;
    std::string label_;
    std::string objects_;
    std::vector<std::string> notes_;
};

constexpr std::size_t SectorBytes = 512;
constexpr std::size_t SurveyPiece = 64 * 1024;
constexpr char Fill[] = "-=[BAD SECTOR]=-";

// False when a sector of the image holds the fill pattern at its start.
bool NoSectorFilled(int fd) {
    static std::array<char, SurveyPiece> piece;
    for (off_t at = 0;; at += SurveyPiece) {
        const ssize_t n = ::pread(fd, piece.data(), piece.size(), at);
        if (n <= 0) return n == 0;
        for (std::size_t s = 0; s + SectorBytes <= static_cast<std::size_t>(n); s += SectorBytes)
            if (std::memcmp(piece.data() + s, Fill, sizeof Fill - 1) == 0) return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool survey = argc == 3 && std::string_view(argv[1]) == "--survey";
    if (argc != 2 + static_cast<int>(survey)) return 2;
    const char* image = argv[1 + static_cast<int>(survey)];
    const int fd = ::open(image, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 1;
    std::array<std::uint8_t, tabry::BootSectorSize> boot{};
    if (::pread(fd, boot.data(), boot.size(), 0) != static_cast<ssize_t>(boot.size())) return 1;
    const auto geometry = tabry::GeometryFromBootSector(boot);
    if (!geometry) return 1;
    Lister lister(fd, *geometry);
    if (!lister.LoadFat()) return 1;
    lister.Root();
    if (survey && !NoSectorFilled(fd)) return 3;
    const std::string head = lister.Head(image);
    const std::string& objects = lister.Objects();
    std::array<iovec, 3> pieces = {iovec{const_cast<char*>(head.data()), head.size()},
                                   iovec{const_cast<char*>(objects.data()), objects.size()},
                                   iovec{const_cast<char*>("]}\n"), 3}};
    const std::size_t total = head.size() + objects.size() + 3;
    return ::writev(STDOUT_FILENO, pieces.data(), 3) == static_cast<ssize_t>(total) ? 0 : 1;
}
