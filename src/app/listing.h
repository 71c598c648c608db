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

#include "catalogue/walk_directory.h"

namespace tabry {

struct CommandLine;
struct Context;

// The exit status: 0 when every source was listed, 1 when one was skipped or the output could
// not be written.
[[nodiscard]] int RunListing(const CommandLine& line);

// The state a listing scans with: no sorting (the walk's order is listed), and note lines
// kept whole rather than cut to a label's width.
void SettleForListing(Context& ctx);

// Collects the files of a walk and makes the JSON line of the disk.
class DiskListing : public WalkObserver {
  public:
    void File(std::string_view directory, const SearchRecord& record) override;
    // The JSON line (without line end) of the disk the catalogue holds, read from `source`,
    // with the files seen since the last line.
    [[nodiscard]] std::string Line(Context& ctx, std::string_view source);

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
