#pragma once
// How tabry --list writes a disk: one JSON object on one line. First the disk's own fields
// (source, volume label, counts, free and total bytes, whether the tree was too deep, the
// notes), then `files`, every file in the walk's order with its directory, name, size,
// attributes, long name and date. Each file's object is made as the walk meets it and kept in
// a buffer of bounded size that overflows into a temporary file, so a disk of any size takes
// the same memory; the line is written once the walk is over, since the disk's fields come
// first. Names go from the code page to UTF-8; no control character is written unescaped.
//
// A field added to a disk goes in DiskListing::DiskFields, one added to each file in
// DiskListing::FileFields (listing_writer.cpp): after the fields that are there, which keep
// their order. A damaged disk has its health there, and each of its files its damage.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/overflow_buffer.h"
#include "disk/sector_health.h"
#include "label/volume_observer.h"

namespace tabry {

struct DiskCatalogue;
class DiskServices;

class DiskListing : public VolumeObserver {
  public:
    // The files' objects kept in memory before they go to the temporary file.
    static constexpr std::size_t MemoryBytes = 64 * 1024;

    // `disk` (may be null) gives each file's details beyond its search record.
    explicit DiskListing(DiskServices* disk, std::size_t memoryBytes = MemoryBytes);

    // How the health of the disk being listed is had, once it has been opened (asked once a
    // disk): a disk with damage gets its health, and each file its damage, in its line.
    using HealthSurvey = std::function<std::optional<DiskHealth>()>;
    void WatchHealth(HealthSurvey survey) { survey_ = std::move(survey); }

    [[nodiscard]] bool SeesFiles() const override { return true; }
    [[nodiscard]] bool SeesEveryFile() const override { return true; }
    void File(std::string_view directory, const SearchRecord& record, bool onLabel) override;
    // Writes the line of the disk the catalogue holds, read from `source` through `disk`, line
    // end included, with the files seen since the last line; false when some of those files
    // were lost (the temporary file could not be read back), the line then without them.
    [[nodiscard]] bool Write(const DiskCatalogue& catalogue, DiskServices& disk,
                             std::string_view source, const TextSink& sink);
    // Forgets the files seen since the last line (a source that is skipped).
    void Clear();

  private:
    using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

    void DiskFields(Writer& out, const DiskCatalogue& catalogue);
    char* FileFields(char* out, const std::optional<FoundEntryDetails>& details,
                     std::string_view directory, const SearchRecord& record);
    // The damaged disk's health, surveyed at its first file or at its line; null when healthy.
    const DiskHealth* Damage();

    HealthSurvey survey_;
    std::optional<DiskHealth> health_;  // only a damaged disk's
    bool surveyed_ = false;

    DiskServices* disk_;
    OverflowBuffer files_;
    bool first_ = true;
    std::string lastDirectory_;
    std::string directoryText_;  // the JSON string of the directory of the last file
    std::string longNameText_;   // the JSON string of the file's long name, or empty
    rapidjson::StringBuffer scratch_;
};

}  // namespace tabry
