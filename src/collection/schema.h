#pragma once
// The catalogue's schema, as the migration from each version to the next, written once for
// both backends: the words in braces are the column types and table and index options, which
// each backend names in its own way (SchemaTypes).

#include <array>
#include <string>
#include <string_view>

namespace tabry::collection {

struct SchemaTypes {
    std::string_view integer;      // {int}
    std::string_view key;          // {key}: a table's own row number, its primary key
    std::string_view blob;         // {blob}
    std::string_view keyedTable;   // {keyed}: after a table whose primary key is its columns
    std::string_view prefixIndex;  // {prefix}: after an index's column searched by its start
    // {names}: what finds the folded names by any part of them (the statements that make it and
    // fill it from the files there are).
    std::string_view nameIndex;
    std::string_view integer32;  // {int32}: a number that fits in 32 bits, signed
    std::string_view integer16;  // {int16}: a number that fits in 16 bits, signed
    // {ascii}: after a text that lower() is to fold in ASCII alone, whatever the locale.
    std::string_view asciiOnly;
    // {filesKey}: after the files' last column, the key of their table where the backend keeps
    // the rows in its order.
    std::string_view filesKey;
    // {server}: before a statement that only a backend with fixed-size columns and its own
    // kinds of index runs (SQLite passes over it).
    std::string_view serverOnly;
    // {fileNames}: what finds the names of the files' table as step 3 -> 4 made it.
    std::string_view fileNames;
    // {asciiFold}: of (fold, lower(name{ascii})), gives the fold kept in step 3 -> 4: NULLIF
    // keeps none where lower case in ASCII gives it, coalesce keeps every one.
    std::string_view asciiFold;
    // Whether the files keep the folds that lower case in ASCII gives (a backend that reads
    // every name for some patterns reads them quicker stored than made).
    bool keepsAsciiFolds = false;
};

// Migrations[v] takes a database from version v to v + 1.
inline constexpr std::array<const char*, 4> Migrations = {
    // 0 -> 1: the first schema. Contents are kept once however many files share them; the
    // names are kept folded to lower case as well, indexed, so that a search costs its hits.
    R"sql(
CREATE TABLE disks(
    id {key},
    image_bytes {int} NOT NULL,
    image_crc32 {int} NOT NULL,
    image_md5 {blob} NOT NULL,
    image_sha1 {blob} NOT NULL,
    geometry TEXT NOT NULL,
    volume TEXT,
    serial {int},
    oem TEXT NOT NULL,
    file_count {int} NOT NULL,
    directory_count {int} NOT NULL,
    free_bytes {int} NOT NULL,
    total_bytes {int} NOT NULL,
    notes TEXT NOT NULL,
    added_at TEXT NOT NULL,
    verified_at TEXT,
    UNIQUE(image_sha1, image_bytes));
CREATE TABLE sources(
    id {key},
    disk_id {int} NOT NULL REFERENCES disks(id),
    path TEXT NOT NULL UNIQUE,
    format TEXT NOT NULL,
    bytes {int} NOT NULL,
    crc32 {int} NOT NULL,
    md5 {blob} NOT NULL,
    sha1 {blob} NOT NULL,
    added_at TEXT NOT NULL,
    verified_at TEXT);
CREATE INDEX sources_disk ON sources(disk_id);
CREATE TABLE contents(
    id {key},
    size {int} NOT NULL,
    crc32 {int} NOT NULL,
    md5 {blob} NOT NULL,
    sha1 {blob} NOT NULL,
    UNIQUE(sha1, size));
CREATE INDEX contents_crc32 ON contents(crc32);
CREATE TABLE directories(
    id {key},
    disk_id {int} NOT NULL,
    path TEXT NOT NULL,
    UNIQUE(disk_id, path));
CREATE TABLE files(
    disk_id {int} NOT NULL,
    seq {int} NOT NULL,
    directory_id {int} NOT NULL,
    name TEXT NOT NULL,
    long_name TEXT,
    folded TEXT NOT NULL,
    folded_long TEXT,
    stamp {int} NOT NULL,
    attributes {int} NOT NULL,
    first_cluster {int} NOT NULL,
    readable {int} NOT NULL,
    content_id {int},
    PRIMARY KEY(disk_id, seq)){keyed};
CREATE INDEX files_folded ON files(folded{prefix});
CREATE INDEX files_folded_long ON files(folded_long{prefix});
CREATE INDEX files_content ON files(content_id);
)sql",
    // 1 -> 2: names found by any part of them, not only by their start: the index of the names'
    // trigrams serves every pattern with three letters in a row (the start and the end of a
    // name counted as letters), and so takes the place of the indexes of their starts.
    R"sql(
DROP INDEX files_folded;
DROP INDEX files_folded_long;
{names}
)sql",
    // 2 -> 3: the health of each disk read from sectors: its sectors by status, the system
    // areas and directories its bad sectors hit (lines of bad sectors, unlisted entries and
    // path, a tab between), and each file's bad sectors. Disks stored before have none.
    R"sql(
CREATE TABLE disk_health(
    disk_id {int} NOT NULL PRIMARY KEY,
    read_sectors {int} NOT NULL,
    unreadable_sectors {int} NOT NULL,
    missing_sectors {int} NOT NULL,
    filled_sectors {int} NOT NULL,
    deleted_sectors {int} NOT NULL,
    boot_bad_sectors {int} NOT NULL,
    fat_bad_sectors TEXT NOT NULL,
    fat_copies_differ {int} NOT NULL,
    damaged_directories TEXT NOT NULL);
ALTER TABLE files ADD COLUMN bad_sectors {int} NOT NULL DEFAULT 0;
)sql",
    // 3 -> 4: smaller rows. A file's columns go by size (the 64-bit numbers, then the 32- and
    // 16-bit ones, then the texts) and numbers of 32 bits are kept signed, as 32-bit columns
    // hold them; on the server a folded name is kept only where lower case in ASCII does not
    // give it, which the index of names and find then take in its place. The server finds a
    // content by a hash
    // of its SHA-1 in place of a unique index of SHA-1 and size (writers take turns, so each is
    // stored once all the same), and a disk's files by the disk alone; its index of contents
    // leaves out the files without contents, and the indexes that grow at their end (new
    // contents, new disks) fill their pages whole.
    R"sql(
UPDATE contents SET size = size - 4294967296 WHERE size > 2147483647;
UPDATE contents SET crc32 = crc32 - 4294967296 WHERE crc32 > 2147483647;
{server}ALTER TABLE contents DROP CONSTRAINT contents_sha1_size_key, ALTER COLUMN size TYPE {int32}, ALTER COLUMN crc32 TYPE {int32};
{server}CREATE INDEX contents_sha1 ON contents USING hash(sha1);
CREATE TABLE files_sized(
    disk_id {int} NOT NULL,
    directory_id {int} NOT NULL,
    content_id {int},
    stamp {int32} NOT NULL,
    first_cluster {int32} NOT NULL,
    seq {int32} NOT NULL,
    bad_sectors {int32} NOT NULL,
    attributes {int16} NOT NULL,
    readable {int16} NOT NULL,
    name TEXT NOT NULL,
    long_name TEXT,
    folded TEXT,
    folded_long TEXT{filesKey}){keyed};
INSERT INTO files_sized(disk_id, directory_id, content_id, stamp, first_cluster, seq,
    bad_sectors, attributes, readable, name, long_name, folded, folded_long)
SELECT disk_id, directory_id, content_id,
    CASE WHEN stamp > 2147483647 THEN stamp - 4294967296 ELSE stamp END,
    CASE WHEN first_cluster > 2147483647 THEN first_cluster - 4294967296 ELSE first_cluster END,
    seq, bad_sectors, attributes, readable, name, long_name,
    {asciiFold}(folded, lower(name{ascii})),
    {asciiFold}(folded_long, lower(long_name{ascii}))
FROM files;
DROP TABLE files;
ALTER TABLE files_sized RENAME TO files;
{server}CREATE INDEX files_disk ON files(disk_id) WITH (fillfactor = 100);
CREATE INDEX files_content ON files(content_id) WHERE content_id IS NOT NULL;
{server}ALTER INDEX files_content SET (fillfactor = 100);
{server}ALTER INDEX contents_pkey SET (fillfactor = 100);
{fileNames}
)sql",
};

// The schema this program writes.
inline constexpr int SchemaVersion = static_cast<int>(Migrations.size());

// Migrations[from] in the words of one backend.
[[nodiscard]] std::string Migration(int from, const SchemaTypes& types);

}  // namespace tabry::collection
