// match: disks named by the DAT files the user supplies, by the checksum of their image, and
// where no image matches, the sets whose files a disk holds.

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "collection/commands.h"
#include "collection/dat_file.h"
#include "collection/disk_cache.h"
#include "collection/shown_text.h"

namespace tabry::collection {

namespace {

// The largest DAT file read (the big ones of whole platforms are tens of megabytes).
constexpr std::uintmax_t MaxDatBytes = std::uintmax_t{512} << 20;

// The key by which the store is asked, for whole images and for single files alike.
ContentKey KeyOf(const DatRom& rom) {
    return {rom.size, rom.sha1, rom.crc32};
}

// Gives for example "Disk 1" of Some Collection, with the quotes around the set's name alone. The
// text comes from a DAT file, so the whole of it is made fit for a terminal.
std::string SetName(const DatFile& dat, const DatSet& set) {
    std::string name = "\"" + set.name + "\"";
    if (!dat.name.empty()) name += " of " + dat.name;
    return TerminalSafe(name);
}

// One object serves all DAT files of a run, so the disks it has looked up stay cached from one
// file to the next. It keeps references to the store and the streams, which must outlive it.
class Matcher {
  public:
    Matcher(Store& store, const Streams& io) : store_(store), disks_(store), io_(io) {}

    void Match(const DatFile& dat) {
        for (const DatSet& set : dat.sets) MatchSet(dat, set);
    }

  private:
    void MatchSet(const DatFile& dat, const DatSet& set) {
        std::set<std::int64_t> images;
        // Indices are kept in a set so that a rom counts once per disk. In a set of three roms, a
        // disk with rom 0 in two directories and rom 2 in one has {0, 2} and is told to hold 2 of
        // the 3.
        std::map<std::int64_t, std::set<std::size_t>> filesOn;  // disk: the roms it holds
        for (std::size_t r = 0; r < set.roms.size(); ++r) {
            const DatRom& rom = set.roms[r];
            for (const std::int64_t disk : store_.DisksWithImage(KeyOf(rom))) {
                images.insert(disk);
                Say(WhereToFind(disks_.Get(disk)) + "\n    is " +
                    TerminalSafe("\"" + rom.name + "\"") + " of set " + SetName(dat, set));
            }
            for (const FileHit& hit : store_.FilesWithContent(KeyOf(rom)))
                filesOn[hit.disk].insert(r);
        }
        // Runs only after every rom has been looked up, since a later rom may still match the
        // image of a disk whose files matched earlier. Such a disk has been named already and is
        // passed over.
        for (const auto& [disk, roms] : filesOn) {
            if (images.contains(disk)) continue;
            Say(WhereToFind(disks_.Get(disk)) + "\n    holds " + std::to_string(roms.size()) +
                " of the " + std::to_string(set.roms.size()) + " files of set " +
                SetName(dat, set));
        }
    }

    void Say(const std::string& text) { std::fprintf(io_.out, "%s\n", text.c_str()); }

    Store& store_;
    DiskCache disks_;
    const Streams& io_;
};

// Gives no value on failure and leaves the reason in `problem`, which MatchCommand prints after
// the path.
std::optional<DatFile> Load(const std::string& path, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be opened";
        return std::nullopt;
    }
    std::string bytes;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.size() > MaxDatBytes) {
        problem = "cannot be read";
        return std::nullopt;
    }
    return ReadDat(bytes, problem);
}

}  // namespace

// A DAT file that fails is reported and the rest are still matched, but the status stays
// SomeFailed. A file that loads and matches no disk is no failure.
int MatchCommand(Store& store, const std::vector<std::string>& dats, const Streams& io) {
    Matcher matcher(store, io);
    int status = AllDone;
    for (const std::string& path : dats) {
        std::string problem;
        const auto dat = Load(path, problem);
        if (!dat) {
            std::fprintf(io.err, "tabry-catalogue: %s: %s\n", TerminalSafe(path).c_str(),
                         problem.c_str());
            status = SomeFailed;
            continue;
        }
        matcher.Match(*dat);
    }
    return status;
}

}  // namespace tabry::collection
