/*
 * Builds the longer catalogue statements from shared column lists and joins, and packs lists into
 * text columns and back. Rows are read by column position, so the SELECT lists here have to change
 * together with ReadDisk and ReadHit. NumberedParameters rewrites finished statements for a
 * database that wants `$N`. After a query, DuplicateGroups gathers the rows of DuplicateFiles, and
 * NameBySources completes a disk once its sources are loaded.
 */
#include "collection/store_sql.h"

#include <algorithm>
#include <charconv>

#include "collection/schema.h"

namespace tabry::collection {

// Takes the schema step at index `from` and puts the backend's own words in place of the braced
// ones; at() throws when there is no such step.
std::string Migration(int from, const SchemaTypes& types) {
    const std::pair<std::string_view, std::string_view> words[] = {
        {"{int}", types.integer},         {"{key}", types.key},
        {"{blob}", types.blob},           {"{keyed}", types.keyedTable},
        {"{prefix}", types.prefixIndex},  {"{names}", types.nameIndex},
        {"{int32}", types.integer32},     {"{int16}", types.integer16},
        {"{ascii}", types.asciiOnly},     {"{filesKey}", types.filesKey},
        {"{server}", types.serverOnly},   {"{fileNames}", types.fileNames},
        {"{asciiFold}", types.asciiFold},
    };
    std::string sql = Migrations.at(static_cast<std::size_t>(from));
    for (const auto& [word, type] : words) {
        // The search goes on after the inserted text, so a replacement that holds its own word
        // cannot loop. The closing brace keeps {int} from matching {int32}.
        for (std::size_t at = sql.find(word); at != std::string::npos;
             at = sql.find(word, at + type.size()))
            sql.replace(at, word.size(), type);
    }
    return sql;
}

namespace sql {

namespace {

constexpr char NoteSeparator = '\n';

// ReadDisk counts on these places: id is 0, verified_at 15 and read_sectors 16, which is
// HealthColumn. The LEFT JOIN keeps a disk that has no health row.
constexpr const char* DiskColumns =
    "SELECT disks.id, image_bytes, image_crc32, image_md5, image_sha1, geometry, volume, serial, "
    "oem, file_count, directory_count, free_bytes, total_bytes, notes, added_at, verified_at, "
    "h.read_sectors, h.unreadable_sectors, h.missing_sectors, h.filled_sectors, "
    "h.deleted_sectors, h.boot_bad_sectors, h.fat_bad_sectors, h.fat_copies_differ, "
    "h.damaged_directories FROM disks LEFT JOIN disk_health h ON h.disk_id = disks.id ";
constexpr char ListSeparator = ',';
constexpr char FieldSeparator = '\t';
constexpr const char* FileColumns =
    "f.disk_id, d.path, f.name, f.long_name, f.stamp, f.attributes, f.first_cluster, f.readable, "
    "c.size, c.crc32, c.md5, c.sha1, f.bad_sectors";
// A file with no stored content still gives a row; its c. columns are null, and ReadHit tests
// c.size before it reads them.
constexpr const char* FileJoins =
    " FROM files f JOIN directories d ON d.id = f.directory_id"
    " LEFT JOIN contents c ON c.id = f.content_id";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The test of a file's folded names: the stored fold, or where none is stored, lower case in
// ASCII (as the indexes of names have them); the long name's only where it has one (its index
// holds no others).
std::string NamesMatch(std::string_view matches, std::string_view ascii) {
    const std::string m(matches);
    const std::string a(ascii);
    return "(coalesce(f.folded, lower(f.name" + a + ")) " + m +
           " ?1 OR (f.long_name IS NOT NULL AND coalesce(f.folded_long, lower(f.long_name" + a +
           ")) " + m + " ?1))";
}

}  // namespace

std::string AllDisks() {
    return std::string(DiskColumns) + "ORDER BY disks.id";
}

std::string DiskWithId() {
    return std::string(DiskColumns) + "WHERE disks.id = ?";
}

std::string FilesOfDisk() {
    return std::string("SELECT ") + FileColumns + FileJoins + " WHERE f.disk_id = ? ORDER BY f.seq";
}

std::string FilesMatching(std::string_view matches, std::string_view ascii) {
    return std::string("SELECT ") + FileColumns + FileJoins + " WHERE " +
           NamesMatch(matches, ascii) + " ORDER BY f.disk_id, f.seq";
}

std::string FilesMatchingAmong(std::string_view matches, std::string_view ascii,
                               std::string_view candidates) {
    // A rowid of 12884901893 is 3 << 32 | 5: the shift gives disk 3, the mask seq 5. The names are
    // tested again here, so the candidates may include files that do not match.
    return std::string("SELECT ") + FileColumns + " FROM " + std::string(candidates) +
           " n JOIN files f ON f.disk_id = n.rowid >> 32 AND f.seq = (n.rowid & 4294967295)"
           " JOIN directories d ON d.id = f.directory_id"
           " LEFT JOIN contents c ON c.id = f.content_id WHERE " +
           NamesMatch(matches, ascii) + " ORDER BY f.disk_id, f.seq";
}

std::string DuplicateFiles() {
    // Copies on one disk alone are no duplicate, hence DISTINCT. Sizes are stored signed:
    // 3000000000 is held as -1294967296, and without the mask it would sort after the small files.
    return std::string("SELECT f.content_id, ") + FileColumns + FileJoins +
           " WHERE f.content_id IN (SELECT content_id FROM files"
           " WHERE content_id IS NOT NULL GROUP BY content_id"
           " HAVING count(DISTINCT disk_id) > 1)"
           " ORDER BY c.size & 4294967295 DESC, c.sha1, f.disk_id, f.seq";
}

std::string FilesWithContent(const ContentKey& key) {
    return std::string("SELECT ") + FileColumns +
           " FROM contents c JOIN files f ON f.content_id = c.id"
           " JOIN directories d ON d.id = f.directory_id" +
           (key.sha1 ? " WHERE c.sha1 = ? AND c.size = ?" : " WHERE c.crc32 = ? AND c.size = ?") +
           " ORDER BY f.disk_id, f.seq";
}

const char* DisksWithImage(const ContentKey& key) {
    return key.sha1 ? DiskOfImage : DisksOfImageCrc32;
}

// A null fold makes NamesMatch fall back on lower() of the name, which is enough only for ASCII; a
// name with a byte of 0x80 or above gets its fold stored.
std::optional<std::string> StoredFold(std::string_view name, bool keepAscii) {
    const bool ascii =
        std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii && !keepAscii) return std::nullopt;
    return FoldName(name);
}

// `a = ? AND b = ?` becomes `a = $1 AND b = $2`. `?1` becomes `$1` without moving the counter, so
// a statement must keep to one form: `?1` and then `?` would both give `$1`.
std::string NumberedParameters(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    int next = 1;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] != '?') {
            out.push_back(sql[i]);
            continue;
        }
        out.push_back('$');
        if (i + 1 < sql.size() && IsDigit(sql[i + 1])) continue;  // ?N keeps its number
        out += std::to_string(next++);
    }
    return out;
}

std::string JoinNotes(const std::vector<std::string>& notes) {
    std::string out;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The index decides, not whether `out` is empty, so that an empty first note keeps its
        // line.
        if (i > 0) out.push_back(NoteSeparator);
        out += notes[i];
    }
    return out;
}

std::vector<std::string> SplitNotes(const std::string& text) {
    std::vector<std::string> notes;
    if (text.empty()) return notes;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(NoteSeparator, at);
        notes.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return notes;
}

std::string JoinCounts(const std::vector<std::uint32_t>& counts) {
    std::string out;
    for (const std::uint32_t n : counts) {
        if (!out.empty()) out.push_back(ListSeparator);
        out += std::to_string(n);
    }
    return out;
}

// Reads `3,0,12` as 3, 0 and 12. Text that is not a number ends the list, and the counts before it
// are kept.
std::vector<std::uint32_t> SplitCounts(const std::string& text) {
    std::vector<std::uint32_t> counts;
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t n = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), n);
        if (error != std::errc{}) break;
        counts.push_back(n);
        at = static_cast<std::size_t>(end - text.data()) + 1;
    }
    return counts;
}

// One line a directory: bad sectors, unlisted entries, path. The path comes last, so
// SplitDirectories keeps a tab inside it.
std::string JoinDirectories(const std::vector<DamagedDirectoryRecord>& dirs) {
    std::string out;
    for (const DamagedDirectoryRecord& d : dirs) {
        if (!out.empty()) out.push_back(NoteSeparator);
        out += std::to_string(d.badSectors) + FieldSeparator + std::to_string(d.unlistedEntries) +
               FieldSeparator + d.path;
    }
    return out;
}

std::vector<DamagedDirectoryRecord> SplitDirectories(const std::string& text) {
    std::vector<DamagedDirectoryRecord> dirs;
    for (const std::string& line : SplitNotes(text)) {
        DamagedDirectoryRecord d;
        const char* end = line.data() + line.size();
        const auto bad = std::from_chars(line.data(), end, d.badSectors);
        // A malformed line is skipped alone, and the lines after it are still read.
        if (bad.ec != std::errc{} || bad.ptr == end || *bad.ptr != FieldSeparator) continue;
        const auto unlisted = std::from_chars(bad.ptr + 1, end, d.unlistedEntries);
        if (unlisted.ec != std::errc{} || unlisted.ptr == end || *unlisted.ptr != FieldSeparator)
            continue;
        d.path.assign(unlisted.ptr + 1, end);
        dirs.push_back(std::move(d));
    }
    return dirs;
}

void DuplicateGroups::Add(std::int64_t content, FileHit hit) {
    // The map holds an index, not a pointer, since groups_ may move its elements as it grows.
    auto [it, fresh] = byContent_.try_emplace(content, groups_.size());
    if (fresh) groups_.push_back({hit.file.size, hit.file.digests, {}});
    groups_[it->second].copies.push_back(std::move(hit));
}

// A disk's row has no source or format column, so this has to run after the sources are loaded;
// with none, both fields stay as they were.
void NameBySources(StoredDisk& d) {
    if (d.sources.empty()) return;
    d.facts.source = d.sources.front().path;
    d.facts.format = d.sources.front().format;
}

}  // namespace sql

}  // namespace tabry::collection
