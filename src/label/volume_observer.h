#pragma once
// What sees a volume being read into its catalogue: the stages of the read in order, every file
// the walk meets, and the moments at which a front end may serve its keys. The full-screen scan
// paints its stage messages, sounds its tones and polls the keys here; a run without a terminal
// passes another observer, or none.

#include <string_view>

#include "platform/platform.h"

namespace tabry {

// The stages of a read, in the order they are reached. Each is reported once its work is done.
enum class ReadStage {
    Searching,     // the read is about to walk the tree
    Sorted,        // the names were sorted
    Unsorted,      // the names were left in walk order
    Arranging,     // the rows were counted
    Stacked,       // the name slots were made; the lines run down the columns
    NotStacked,    // the same; the lines run across
    ReadingNotes,  // the notes file is there and is read next
    NoNotes,       // the root holds no notes file
    Read,          // names, lines and notes are in the catalogue; the drive is put back next
    Summed,        // the drive was put back and its sizes are in the catalogue
};

class VolumeObserver {
  public:
    virtual ~VolumeObserver() = default;
    virtual void Stage(ReadStage) {}
    // True when the observer looks at the files (the walk then keeps their directory's path).
    [[nodiscard]] virtual bool SeesFiles() const { return false; }
    // True when it looks at every file the disk holds, not only those of the label: hidden and
    // system files, and the files of the directories the label does not enter (read-only,
    // hidden, system or archived ones). Those are neither counted nor named in the catalogue.
    [[nodiscard]] virtual bool SeesEveryFile() const { return false; }
    // A file the walk met: its directory (the path from the root, without leading backslash;
    // empty for the root), its search record, and whether it is one of the label's files.
    virtual void File(std::string_view /*directory*/, const SearchRecord& /*record*/,
                      bool /*onLabel*/) {}
    // After each file, and every while a long directory is read. It may throw to abandon the
    // read: the drive and its directory are put back first.
    virtual void Poll() {}
    // A directory lay too deep to be read.
    virtual void TooDeep() {}
};

}  // namespace tabry
