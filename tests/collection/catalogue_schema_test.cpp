// A catalogue of the first schema, made before disks kept their health, is taken forward: its
// disks and files stay as they were, without health, and `health` has nothing to tell of them.

#include <gtest/gtest.h>

#include <cstdio>

#include "collection/commands.h"
#include "collection/schema.h"
#include "collection/store.h"
#include "support/fat_fixture.h"

namespace tabry::collection {
namespace {

// The first schema's words as SQLite has them (it names no index of its own kind).
SchemaTypes SqliteWords() {
    SchemaTypes words{};
    words.integer = "INTEGER";
    words.key = "INTEGER PRIMARY KEY";
    words.blob = "BLOB";
    words.keyedTable = " WITHOUT ROWID";
    return words;
}

TEST(CatalogueSchema, ACatalogueOfTheFirstSchemaIsTakenForwardWithoutHealth) {
    test::ScratchDir scratch;
    const std::string db = scratch.Path() + "/old.sqlite";
    const std::string sql =
        Migration(0, SqliteWords()) +
        "INSERT INTO disks(id, image_bytes, image_crc32, image_md5, image_sha1, geometry, oem, "
        "file_count, directory_count, free_bytes, total_bytes, notes, added_at) VALUES(1, 368640, "
        "0, x'00', x'00', '360 KB FAT12', 'mkfs.fat', 1, 0, 1000, 362496, '', "
        "'2026-12-01T00:00:00Z');"
        "INSERT INTO directories(id, disk_id, path) VALUES(1, 1, '\\');"
        "INSERT INTO files(disk_id, seq, directory_id, name, folded, stamp, attributes, "
        "first_cluster, readable) VALUES(1, 0, 1, 'OLD.TXT', 'old.txt', 0, 32, 2, 1);"
        "PRAGMA user_version = 1;";
    const std::string script = scratch.Write("old.sql", sql);
    ASSERT_EQ(test::RunProgram({"/bin/sh", "-c", "sqlite3 '" + db + "' < '" + script + "'"}), 0);

    const auto store = OpenStore(db);
    const auto disks = store->Disks();
    ASSERT_EQ(disks.size(), 1u);
    EXPECT_FALSE(disks[0].facts.health);
    const auto files = store->Files(1);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "OLD.TXT");
    EXPECT_EQ(files[0].badSectors, 0u);

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(HealthCommand(*store, false, {out, stderr}), AllDone);
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
}

}  // namespace
}  // namespace tabry::collection
