/*
 * Holds SQL text only: an array of scripts in which the index is the schema version a script
 * starts from, so the one at index 0 builds the tables in an empty database. Order matters both
 * among the scripts and among the statements within one.
 */
#pragma once
// The catalogue's PostgreSQL schema, as the migration from each version to the next, beside
// the SQLite one (sqlite_schema.h) and of the same version numbers.

#include <array>

namespace tabry::collection {

// `disks` comes before `sources`, which refers to it. The UNIQUE pairs of SHA-1 and size keep one
// row for each image and each content. Checksums of 32 bits are BIGINT because PostgreSQL's
// INTEGER is signed and ends at 2147483647. `directories` and `files` carry disk_id without a
// foreign key, so the server does not check that the disk exists.
inline constexpr std::array<const char*, 1> PgMigrations = {
    R"sql(
CREATE TABLE disks(
    id BIGSERIAL PRIMARY KEY,
    image_bytes BIGINT NOT NULL,
    image_crc32 BIGINT NOT NULL,
    image_md5 BYTEA NOT NULL,
    image_sha1 BYTEA NOT NULL,
    geometry TEXT NOT NULL,
    volume TEXT,
    serial BIGINT,
    oem TEXT NOT NULL,
    file_count BIGINT NOT NULL,
    directory_count BIGINT NOT NULL,
    free_bytes BIGINT NOT NULL,
    total_bytes BIGINT NOT NULL,
    notes TEXT NOT NULL,
    added_at TEXT NOT NULL,
    verified_at TEXT,
    UNIQUE(image_sha1, image_bytes));
CREATE TABLE sources(
    id BIGSERIAL PRIMARY KEY,
    disk_id BIGINT NOT NULL REFERENCES disks(id),
    path TEXT NOT NULL UNIQUE,
    format TEXT NOT NULL,
    bytes BIGINT NOT NULL,
    crc32 BIGINT NOT NULL,
    md5 BYTEA NOT NULL,
    sha1 BYTEA NOT NULL,
    added_at TEXT NOT NULL,
    verified_at TEXT);
CREATE INDEX sources_disk ON sources(disk_id);
CREATE TABLE contents(
    id BIGSERIAL PRIMARY KEY,
    size BIGINT NOT NULL,
    crc32 BIGINT NOT NULL,
    md5 BYTEA NOT NULL,
    sha1 BYTEA NOT NULL,
    UNIQUE(sha1, size));
CREATE INDEX contents_crc32 ON contents(crc32);
CREATE TABLE directories(
    id BIGSERIAL PRIMARY KEY,
    disk_id BIGINT NOT NULL,
    path TEXT NOT NULL,
    UNIQUE(disk_id, path));
CREATE TABLE files(
    disk_id BIGINT NOT NULL,
    seq BIGINT NOT NULL,
    directory_id BIGINT NOT NULL,
    name TEXT NOT NULL,
    long_name TEXT,
    folded TEXT NOT NULL,
    folded_long TEXT,
    stamp BIGINT NOT NULL,
    attributes BIGINT NOT NULL,
    first_cluster BIGINT NOT NULL,
    readable BIGINT NOT NULL,
    content_id BIGINT,
    PRIMARY KEY(disk_id, seq));
CREATE INDEX files_folded ON files(folded text_pattern_ops);
CREATE INDEX files_folded_long ON files(folded_long text_pattern_ops);
CREATE INDEX files_content ON files(content_id);
)sql",
};

}  // namespace tabry::collection
