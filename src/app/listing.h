#pragma once
// tabry --list: one JSON object a line on standard output for every source that can be read:
// what the scan finds (volume label, counts, free and total bytes, whether the tree was too
// deep, the notes) and every file with its directory, size and attributes in the walk's order.
// Names go from the code page to UTF-8; no control character is written unescaped.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "label/volume_observer.h"

namespace tabry {

struct CommandLine;
struct DiskCatalogue;
struct ReadChoices;

// The exit status: 0 when every source was listed, 1 when one was skipped or the output could
// not be written.
[[nodiscard]] int RunListing(const CommandLine& line);

// What a listing reads of a disk: the names in the walk's order, no label lines; the notes
// whole, as the core reads them.
ReadChoices ListingReadChoices();

// Collects the files of a walk and makes the JSON line of the disk.
class DiskListing : public VolumeObserver {
  public:
    bool SeesFiles() const override { return true; }
    void File(std::string_view directory, const SearchRecord& record) override;
    // The JSON line (without line end) of the disk the catalogue holds, read from `source`
    // through `disk`, with the files seen since the last line.
    [[nodiscard]] std::string Line(const DiskCatalogue& catalogue, DiskServices& disk,
                                   std::string_view source);

  private:
    using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

    // The array of the files' objects, written as the walk meets them: a listing never holds
    // a document of all its files.
    rapidjson::StringBuffer files_;
    Writer filesWriter_{files_};
    bool started_ = false;
    std::string lastDirectory_;
    std::string directory_ = "\\";
};

}  // namespace tabry
