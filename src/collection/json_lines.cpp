/*
 * Turns stored disks, files, health records and groups of duplicates into JSON, one line for each.
 * Every public function sets a rapidjson writer on a buffer of its own, opens one object, lets the
 * small helpers append fields in a fixed order, closes the object and passes the buffer to Finish,
 * which escapes what the writer left raw and adds the newline. The helpers share nothing but the
 * writer, and those that write a key need an object to be open already. A value that is missing is
 * mostly written as null, while the fields about damage are left out where they do not apply.
 */
#include "collection/json_lines.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

#include "collection/shown_text.h"
#include "disk/fat_boot_facts.h"

namespace tabry::collection {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The length goes along with the pointer because a string_view need not end in a NUL, and a NUL
// inside the text is then escaped and does not cut it short.
void String(Writer& out, std::string_view text) {
    out.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void Key(Writer& out, std::string_view key) {
    out.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

void Text(Writer& out, std::string_view key, std::string_view text) {
    Key(out, key);
    String(out, text);
}

// Empty text counts as a missing value: a source never verified gives "verified":null, not
// "verified":"". The key is written in both cases, so a reader can rely on it.
void TextOrNull(Writer& out, std::string_view key, std::string_view text) {
    Key(out, key);
    if (text.empty()) {
        out.Null();
    } else {
        String(out, text);
    }
}

void Number(Writer& out, std::string_view key, std::uint64_t n) {
    Key(out, key);
    out.Uint64(n);
}

// Opens no object of its own: the three keys land among the caller's fields, so one object can
// take them only once.
void Checksums(Writer& out, const Digests& d) {
    Text(out, "crc32", Crc32Hex(d.crc32));
    Text(out, "md5", Hex(d.md5));
    Text(out, "sha1", Hex(d.sha1));
}

// With `whole` each source is an object with its own size and checksums, as a line about a disk
// needs. Without it a source is only its path, so two sources give an array of two strings.
void Sources(Writer& out, const StoredDisk& disk, bool whole) {
    Key(out, "sources");
    out.StartArray();
    for (const StoredSource& s : disk.sources) {
        if (!whole) {
            String(out, s.path);
            continue;
        }
        out.StartObject();
        Text(out, "source", s.path);
        Text(out, "format", s.format);
        Number(out, "bytes", s.bytes);
        Checksums(out, s.digests);
        Text(out, "added", s.addedAt);
        TextOrNull(out, "verified", s.verifiedAt);
        out.EndObject();
    }
    out.EndArray();
}

void DiskPlace(Writer& out, const StoredDisk& disk) {
    Key(out, "disk");
    out.Int64(disk.id);
    Key(out, "volume");
    // The label is tested for being there, not for being empty: a label that is present but empty
    // comes out as "", and only an absent one as null.
    if (disk.facts.volumeLabel) {
        String(out, *disk.facts.volumeLabel);
    } else {
        out.Null();
    }
    TextOrNull(out, "library_code", disk.facts.LibraryCode());
}

void FileFields(Writer& out, const FileRecord& f) {
    Text(out, "directory", f.directory);
    Text(out, "name", f.name);
    TextOrNull(out, "long_name", f.longName);
    Number(out, "size", f.size);
    TextOrNull(out, "date", DosStamp(f.date, f.time));
    Key(out, "attributes");
    out.StartArray();
    for (const std::string_view name : AttributeNames(f.attributes)) String(out, name);
    out.EndArray();
    Number(out, "first_cluster", f.firstCluster);
    // Directories and unreadable files have no checksums to show. They get the same keys as
    // Checksums writes, each null, so the two lists of names must be kept alike.
    if (f.IsDirectory() || !f.readable) {
        for (const char* key : {"crc32", "md5", "sha1"}) {
            Key(out, key);
            out.Null();
        }
    } else {
        Checksums(out, f.digests);
    }
}

// The health of a damaged disk, named as tabry --list names it.
void HealthFields(Writer& out, const HealthRecord& h) {
    Key(out, "sectors");
    out.StartObject();
    // The count and its name are read at the same index, so HealthStatusNames needs a name for
    // every element of `sectors`, in the same order.
    for (std::size_t k = 0; k < h.sectors.size(); ++k)
        Number(out, HealthStatusNames[k], h.sectors[k]);
    out.EndObject();
    Number(out, "bad_sectors", h.BadSectors());
    Number(out, "boot_bad_sectors", h.bootBadSectors);
    Key(out, "fat_bad_sectors");
    out.StartArray();
    for (const std::uint32_t n : h.fatBadSectors) out.Uint(n);
    out.EndArray();
    Key(out, "fat_copies_differ");
    out.Bool(h.fatCopiesDiffer);
    Key(out, "damaged_directories");
    out.StartArray();
    for (const DamagedDirectoryRecord& d : h.directories) {
        out.StartObject();
        Text(out, "directory", d.path);
        Number(out, "bad_sectors", d.badSectors);
        Number(out, "unlisted_entries", d.unlistedEntries);
        out.EndObject();
    }
    out.EndArray();
}

// A health record may be present and still report no damage, so both are asked. The first test
// guards the second, and a true result tells DiskLine that it may dereference `health`.
bool DiskDamaged(const StoredDisk& disk) {
    return disk.facts.health && disk.facts.health->Damaged();
}

// On a damaged disk every file tells whether it is damaged too.
void FileDamage(Writer& out, const StoredDisk& disk, const FileRecord& f) {
    // On an undamaged disk both keys are left out altogether, so a reader must take their absence
    // as no damage and not expect false or 0.
    if (!DiskDamaged(disk)) return;
    Key(out, "damaged");
    out.Bool(f.badSectors > 0);
    Number(out, "bad_sectors", f.badSectors);
}

// DEL and the C1 controls, which the writer leaves as they are, escaped.
std::string Finish(const rapidjson::StringBuffer& buffer) {
    // Works on the finished JSON and not on each value. That is enough because JSON's own
    // punctuation is plain ASCII without DEL, so the bytes looked for occur only inside strings.
    const std::string_view text(buffer.GetString(), buffer.GetSize());
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        // The C1 controls U+0080 to U+009F are the byte C2 and then 80 to 9F in UTF-8. At the end
        // of the text `next` is 0, which fails the range test, so the byte is copied and nothing
        // past the end is read.
        const auto next = i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) : 0;
        char escape[8];
        if (b == 0x7F) {
            out += "\\u007f";
        } else if (b == 0xC2 && next >= 0x80 && next < 0xA0) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(next));
            out += escape;
            // Both bytes are spent on the escape; without this step the second would be copied
            // after it and leave broken UTF-8.
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    out.push_back('\n');
    return out;
}

}  // namespace

std::string DiskLine(const StoredDisk& disk) {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    const DiskRecord& d = disk.facts;
    out.StartObject();
    DiskPlace(out, disk);
    Text(out, "source", d.source);
    Sources(out, disk, true);
    Text(out, "format", d.format);
    Text(out, "geometry", d.geometry);
    TextOrNull(out, "serial", d.serial ? SerialText(*d.serial) : std::string());
    Text(out, "oem_name", d.oemName);
    Number(out, "file_count", static_cast<std::uint64_t>(d.fileCount));
    Number(out, "directory_count", static_cast<std::uint64_t>(d.directoryCount));
    Number(out, "free_bytes", d.freeBytes);
    Number(out, "total_bytes", d.totalBytes);
    Key(out, "notes");
    out.StartArray();
    for (const std::string& line : d.notes) String(out, line);
    out.EndArray();
    Number(out, "image_bytes", d.imageBytes);
    Checksums(out, d.imageDigests);
    Text(out, "added", disk.addedAt);
    TextOrNull(out, "verified", disk.verifiedAt);
    // Health appears here as a nested object and only for a damaged disk; other disks have no
    // "health" key.
    if (DiskDamaged(disk)) {
        Key(out, "health");
        out.StartObject();
        HealthFields(out, *d.health);
        out.EndObject();
    }
    out.EndObject();
    return Finish(buffer);
}

std::string FileLine(const StoredDisk& disk, const FileRecord& file) {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    DiskPlace(out, disk);
    Sources(out, disk, false);
    FileFields(out, file);
    FileDamage(out, disk, file);
    out.EndObject();
    return Finish(buffer);
}

std::string HealthLine(const StoredDisk& disk, const std::vector<FileRecord>& lost) {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    DiskPlace(out, disk);
    Sources(out, disk, false);
    // The health fields stand directly in the line's object, unlike in DiskLine, and they are
    // written whenever a record exists, with no test of whether it reports damage.
    if (disk.facts.health) HealthFields(out, *disk.facts.health);
    Key(out, "damaged_files");
    out.StartArray();
    for (const FileRecord& f : lost) {
        out.StartObject();
        Text(out, "directory", f.directory);
        Text(out, "name", f.name);
        TextOrNull(out, "long_name", f.longName);
        Number(out, "bad_sectors", f.badSectors);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    return Finish(buffer);
}

// Size and checksums are written once for the group since its copies share them; each copy then
// adds only its disk and its place there.
std::string DuplicateLine(const DuplicateGroup& group, const DiskLookup& disk) {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    Number(out, "size", group.size);
    Checksums(out, group.digests);
    Key(out, "copies");
    out.StartArray();
    for (const FileHit& hit : group.copies) {
        out.StartObject();
        // The lookup hands out a reference, which has to stay valid until DiskPlace and Sources
        // have both read it.
        const StoredDisk& d = disk(hit.disk);
        DiskPlace(out, d);
        Sources(out, d, false);
        Text(out, "directory", hit.file.directory);
        Text(out, "name", hit.file.name);
        TextOrNull(out, "long_name", hit.file.longName);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    return Finish(buffer);
}

}  // namespace tabry::collection
