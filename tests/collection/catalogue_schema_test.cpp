// A catalogue of the first schema, made before disks kept their health, is taken forward: its
// disks and files stay as they were, without health, and `health` has nothing to tell of them.
// Numbers of 32 bits with the top bit set, which the columns keep signed, come back as stored
// on either backend and sort as the numbers they are.

#include <gtest/gtest.h>

#include <cstdio>

#include "collection/catalogue_rig.h"
#include "collection/commands.h"
#include "collection/schema.h"
#include "collection/store.h"
#include "support/fat_fixture.h"

namespace tabry::collection {
namespace {

// The first schema's words as SQLite has them (it names no index of its own kind).
SchemaTypes SqliteWords() {
    // The braces value-initialize the struct, so a member not set below starts out empty rather
    // than undefined.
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
    // The script builds the old catalogue by hand: the tables of migration 0, one disk with one
    // file, and version 1 as the mark from which the store must go on. The file's stamp,
    // 4288659325, is 0xFF9FBF7D, with the date in the upper 16 bits and the time in the lower.
    const std::string sql =
        Migration(0, SqliteWords()) +
        "INSERT INTO disks(id, image_bytes, image_crc32, image_md5, image_sha1, geometry, oem, "
        "file_count, directory_count, free_bytes, total_bytes, notes, added_at) VALUES(1, 368640, "
        "0, x'00', x'00', '360 KB FAT12', 'mkfs.fat', 1, 0, 1000, 362496, '', "
        "'2026-12-01T00:00:00Z');"
        "INSERT INTO directories(id, disk_id, path) VALUES(1, 1, '\\');"
        "INSERT INTO files(disk_id, seq, directory_id, name, folded, stamp, attributes, "
        "first_cluster, readable) VALUES(1, 0, 1, 'OLD.TXT', 'old.txt', 4288659325, 32, 2, 1);"
        "PRAGMA user_version = 1;";
    const std::string script = scratch.Write("old.sql", sql);
    // The sqlite3 shell makes the file, so the store's own code first meets it as a finished
    // database. /bin/sh is needed for the redirection.
    ASSERT_EQ(test::RunProgram({"/bin/sh", "-c", "sqlite3 '" + db + "' < '" + script + "'"}), 0);

    // Opening the store is what takes the schema forward; everything read below comes from the
    // upgraded tables.
    const auto store = OpenStore(db);
    const auto disks = store->Disks();
    ASSERT_EQ(disks.size(), 1u);
    // An absent value, not a health of zero faults: nothing is known about this disk.
    EXPECT_FALSE(disks[0].facts.health);
    const auto files = store->Files(1);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "OLD.TXT");
    EXPECT_EQ(files[0].badSectors, 0u);
    // In FAT's packing 0xFF9F is 31 December 2107 and 0xBF7D is 23:59:58. The stamp is above
    // 0x7FFFFFFF, so it also shows that the top bit survives the upgrade.
    EXPECT_EQ(files[0].date, 0xFF9F);
    EXPECT_EQ(files[0].time, 0xBF7D);

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(HealthCommand(*store, false, {out, stderr}), AllDone);
    // The position in the stream counts what has been written to it, buffered bytes included, so
    // zero means that the command printed nothing.
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
}

// The serial goes into the path and the image digests, which makes each serial a disk of its own.
// The two files are the same for every serial, so two such disks hold two pairs of duplicates.
DiskRecord DiskOfTwoFiles(std::uint8_t serial) {
    DiskRecord d;
    d.source = "/box/disk" + std::to_string(serial) + ".img";
    d.format = "raw";
    d.imageBytes = d.sourceBytes = 368640;
    d.imageDigests.sha1[0] = d.sourceDigests.sha1[0] = serial;
    d.oemName = "MSDOS5.0";
    d.fileCount = 2;
    FileRecord big;
    big.directory = "\\";
    big.name = "BIG.DAT";
    big.size = 0xFFFFFFFF;
    big.date = 0xFFFF;
    big.time = 0xFFFE;
    big.attributes = 0xEF;  // every bit but the directory's
    big.firstCluster = 0xFFFFFFF0;
    big.digests.crc32 = 0xFEDCBA98;
    big.digests.sha1[0] = 1;
    // The small file starts as a copy of the big one and so shares its date, time, attributes and
    // first cluster. Name, size and digests are then replaced, which makes it different content.
    FileRecord small = big;
    small.name = "SMALL.DAT";
    small.size = 10;
    small.digests.crc32 = 7;
    small.digests.sha1[0] = 2;
    d.files = {big, small};
    return d;
}

class CatalogueColumns : public ::testing::TestWithParam<test::Backend> {};

TEST_P(CatalogueColumns, TopBitNumbersComeBackAsStoredAndSortUnsigned) {
    const test::CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    const auto store = OpenStore(rig.Db());
    const DiskRecord disk = DiskOfTwoFiles(1);
    ASSERT_EQ(store->Add(disk, "2027-01-01T00:00:00Z"), AddOutcome::Added);
    ASSERT_EQ(store->Add(DiskOfTwoFiles(2), "2027-01-01T00:00:00Z"), AddOutcome::Added);

    // Which disk comes first does not matter, as both hold the same two files. Their order within
    // the disk does, because the loop compares by position.
    const auto files = store->Files(store->Disks().at(0).id);
    ASSERT_EQ(files.size(), 2u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileRecord& want = disk.files[i];
        EXPECT_EQ(files[i].name, want.name);
        EXPECT_EQ(files[i].size, want.size);
        EXPECT_EQ(files[i].date, want.date);
        EXPECT_EQ(files[i].time, want.time);
        EXPECT_EQ(files[i].attributes, want.attributes);
        EXPECT_EQ(files[i].firstCluster, want.firstCluster);
        EXPECT_EQ(files[i].digests, want.digests);
    }
    const auto groups = store->Duplicates();
    ASSERT_EQ(groups.size(), 2u);
    // The larger size comes first. Read as a signed 32-bit number 0xFFFFFFFF is -1, which would
    // sort it behind 10.
    EXPECT_EQ(groups[0].size, 0xFFFFFFFFu);
    EXPECT_EQ(groups[1].size, 10u);

    // A key is a size with a SHA-1 or a CRC-32. Each of the first two finds the big file on both
    // disks. 0x1FFFFFFFF has the same low 32 bits as the stored size and must not be cut down to
    // match it. The last pairs the small file's size with the big file's checksum, so it must find
    // nothing.
    const struct {
        ContentKey key;
        std::size_t hits;
    } keys[] = {
        {{0xFFFFFFFF, std::nullopt, 0xFEDCBA98}, 2},
        {{0xFFFFFFFF, disk.files[0].digests.sha1, std::nullopt}, 2},
        {{0x1FFFFFFFF, std::nullopt, 0xFEDCBA98}, 0},
        {{10, std::nullopt, 0xFEDCBA98}, 0},
    };
    for (const auto& k : keys) EXPECT_EQ(store->FilesWithContent(k.key).size(), k.hits);
    std::size_t found = 0;
    // The pattern is in lower case and the stored name is BIG.DAT, so this also checks that case
    // is ignored; there is one hit for each disk.
    store->Find("big.*", [&found](const FileHit&) { ++found; });
    EXPECT_EQ(found, 2u);
}

INSTANTIATE_TEST_SUITE_P(Backends, CatalogueColumns,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         test::BackendNamer());

}  // namespace
}  // namespace tabry::collection
