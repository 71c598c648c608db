#pragma once
// The catalogue's SQLite schema, as the migration from each version to the next: applied in
// order from the version a database has up to SchemaVersion.

#include <array>

namespace tabry::collection {

// Migrations[v] takes a database from version v to v + 1.
inline constexpr std::array<const char*, 1> Migrations = {
    // 0 -> 1: the first schema. Contents are kept once however many files share them; the
    // names are kept folded to lower case as well, indexed, so that a search costs its hits.
    R"sql(
CREATE TABLE disks(
    id INTEGER PRIMARY KEY,
    image_bytes INTEGER NOT NULL,
    image_crc32 INTEGER NOT NULL,
    image_md5 BLOB NOT NULL,
    image_sha1 BLOB NOT NULL,
    geometry TEXT NOT NULL,
    volume TEXT,
    serial INTEGER,
    oem TEXT NOT NULL,
    file_count INTEGER NOT NULL,
    directory_count INTEGER NOT NULL,
    free_bytes INTEGER NOT NULL,
    total_bytes INTEGER NOT NULL,
    notes TEXT NOT NULL,
    added_at TEXT NOT NULL,
    verified_at TEXT,
    UNIQUE(image_sha1, image_bytes));
CREATE TABLE sources(
    id INTEGER PRIMARY KEY,
    disk_id INTEGER NOT NULL REFERENCES disks(id),
    path TEXT NOT NULL UNIQUE,
    format TEXT NOT NULL,
    bytes INTEGER NOT NULL,
    crc32 INTEGER NOT NULL,
    md5 BLOB NOT NULL,
    sha1 BLOB NOT NULL,
    added_at TEXT NOT NULL,
    verified_at TEXT);
CREATE INDEX sources_disk ON sources(disk_id);
CREATE TABLE contents(
    id INTEGER PRIMARY KEY,
    size INTEGER NOT NULL,
    crc32 INTEGER NOT NULL,
    md5 BLOB NOT NULL,
    sha1 BLOB NOT NULL,
    UNIQUE(sha1, size));
CREATE INDEX contents_crc32 ON contents(crc32);
CREATE TABLE directories(
    id INTEGER PRIMARY KEY,
    disk_id INTEGER NOT NULL,
    path TEXT NOT NULL,
    UNIQUE(disk_id, path));
CREATE TABLE files(
    disk_id INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    directory_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    long_name TEXT,
    folded TEXT NOT NULL,
    folded_long TEXT,
    stamp INTEGER NOT NULL,
    attributes INTEGER NOT NULL,
    first_cluster INTEGER NOT NULL,
    readable INTEGER NOT NULL,
    content_id INTEGER,
    PRIMARY KEY(disk_id, seq)) WITHOUT ROWID;
CREATE INDEX files_folded ON files(folded);
CREATE INDEX files_folded_long ON files(folded_long);
CREATE INDEX files_content ON files(content_id);
)sql",
};

}  // namespace tabry::collection
