// find through the index of names: every kind of pattern finds what reading every name finds,
// a catalogue of the schema before the index is upgraded and then found through it, and a disk
// that leaves the catalogue leaves it with its names.

#include <gtest/gtest.h>

#include <set>

#include "collection/catalogue_rig.h"
#include "collection/schema.h"

namespace tabry::test {
namespace {

// The hits of a find, as "volume directory name" in the order found.
std::vector<std::string> Hits(const CatalogueRig& rig, const std::string& pattern) {
    const RunResult r = rig.Run({"find", "--json", pattern});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> hits;
    for (const auto& line : CatalogueRig::Lines(r.out))
        hits.push_back(line["volume"].get<std::string>() + " " +
                       line["directory"].get<std::string>() + " " +
                       line["name"].get<std::string>());
    return hits;
}

// The same pattern with each letter a class of its own: no run of letters is left, so the
// search reads every name.
std::string Unindexed(const std::string& pattern) {
    std::string out;
    int depth = 0;
    for (const char c : pattern) {
        if (c == '[') ++depth;
        if (depth > 0 || c == '*' || c == '?' || c == '^' || (c & 0x80) != 0) {
            out.push_back(c);
        } else {
            out += std::string("[") + c + "]";
        }
        if (c == ']') depth = 0;
    }
    return out;
}

std::unique_ptr<FatImage> NamesDisk(const std::string& label) {
    auto image = std::make_unique<FatImage>();
    image->Label(label)
        .Files("", {{"ALPHA.DAT", "1"},
                    {"ALPHABET.TXT", "2"},
                    {"BETA.DAT", "3"},
                    {"GAME1.EXE", "4"},
                    {"GAMES.BAT", "5"},
                    {"XGAME.COM", "6"},
                    {"A.C", "7"}})
        .Dir("LONG")
        .File("LONG/Long alpha name.txt", "8")
        .File("LONG/Caf\xC3\xA9 menu [1].doc", "9")
        .File("LONG/it's game over.txt", "10");
    return image;
}

class CatalogueFind : public ::testing::TestWithParam<Backend> {};

TEST_P(CatalogueFind, EveryPatternFindsWhatReadingEveryNameFinds) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    const auto one = NamesDisk("ONE");
    const auto two = NamesDisk("TWO");
    ASSERT_EQ(rig.Run({"add", rig.Keep(*one, "one.img"), rig.Keep(*two, "two.img")}).status, 0);
    const struct {
        const char* pattern;
        std::size_t hits;  // on each disk
    } cases[] = {
        {"alpha.dat", 1}, {"ALPHA*", 2},        {"*.dat", 2},        {"*alpha*", 3},
        {"*lph*", 3},     {"game?.*", 2},       {"*game*", 4},       {"*ame*.exe", 1},
        {"*a.dat", 2},    {"al*et.txt", 1},     {"*.c", 1},          {"a*", 3},
        {"?.?", 1},       {"*caf\xC3\xA9*", 1}, {"*\xC3\xA9 m*", 1}, {"*[1]*", 4},
        {"*[[]1]*", 1},   {"*]*", 1},           {"*'s game*", 1},    {"[ab]*", 4},
        {"[!ab]*", 7},    {"*[!x]game*", 1},    {"*name.txt", 1},    {"long*", 2},
        {"*ame", 0},      {"gamesx", 0},        {"*alpha[", 0},      {"*", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const auto hits = Hits(rig, c.pattern);
        EXPECT_EQ(hits.size(), 2 * c.hits);
        EXPECT_EQ(hits, Hits(rig, Unindexed(c.pattern))) << Unindexed(c.pattern);
    }
}

// The catalogue as the schema before the index made it: the files' first table (every name's
// fold kept, its numbers unsigned) with the indexes of the names' starts, the contents' unique
// key of SHA-1 and size, and none of the later schemas' tables and columns. One file's date
// and time have the top bit set, as no 32-bit signed column holds them.
void MakeSchema1(const CatalogueRig& rig, Backend backend) {
    const bool server = backend == Backend::Postgres;
    const std::string integer = server ? "BIGINT" : "INTEGER";
    const std::string ascii = server ? " COLLATE \"C\"" : "";
    const std::string sql =
        std::string(server ? "DROP INDEX contents_sha1; ALTER TABLE contents ALTER COLUMN size "
                             "TYPE BIGINT, ALTER COLUMN crc32 TYPE BIGINT, ADD UNIQUE(sha1, size); "
                           : "DROP TABLE file_names; ") +
        "UPDATE contents SET size = size & 4294967295, crc32 = crc32 & 4294967295; "
        "CREATE TABLE files_first(disk_id " +
        integer + " NOT NULL, seq " + integer + " NOT NULL, directory_id " + integer +
        " NOT NULL, name TEXT NOT NULL, long_name TEXT, folded TEXT NOT NULL, folded_long TEXT, "
        "stamp " +
        integer + " NOT NULL, attributes " + integer + " NOT NULL, first_cluster " + integer +
        " NOT NULL, readable " + integer + " NOT NULL, content_id " + integer +
        ", PRIMARY KEY(disk_id, seq))" + (server ? "" : " WITHOUT ROWID") +
        "; INSERT INTO files_first SELECT disk_id, seq, directory_id, name, long_name, "
        "coalesce(folded, lower(name" +
        ascii + ")), coalesce(folded_long, lower(long_name" + ascii +
        ")), stamp & 4294967295, attributes, first_cluster & 4294967295, readable, content_id "
        "FROM files; DROP TABLE files; ALTER TABLE files_first RENAME TO files; "
        "UPDATE files SET stamp = 4288659325 WHERE name = 'ALPHA.DAT'; "
        "CREATE INDEX files_folded ON files(folded" +
        (server ? " text_pattern_ops" : "") +
        "); CREATE INDEX files_folded_long ON files(folded_long" +
        (server ? " text_pattern_ops" : "") +
        "); CREATE INDEX files_content ON files(content_id); DROP TABLE disk_health; " +
        (server ? "UPDATE catalogue_schema SET version = 1;" : "PRAGMA user_version = 1;");
    const RunResult r =
        server ? RunCaught({"psql", "-q", "-v", "ON_ERROR_STOP=1", rig.Db(), "-c", sql})
               : RunCaught({"sqlite3", rig.Db(), sql});
    ASSERT_EQ(r.status, 0) << r.err;
}

std::string SchemaVersion(const CatalogueRig& rig, Backend backend) {
    const RunResult r =
        backend == Backend::Sqlite
            ? RunCaught({"sqlite3", rig.Db(), "PRAGMA user_version"})
            : RunCaught({"psql", "-qtA", rig.Db(), "-c", "SELECT version FROM catalogue_schema"});
    return r.out;
}

TEST_P(CatalogueFind, TheSchemaBeforeTheIndexIsUpgradedWithItsNames) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    const auto one = NamesDisk("ONE");
    ASSERT_EQ(rig.Run({"add", rig.Keep(*one, "one.img")}).status, 0);
    const auto before = Hits(rig, "*alpha*");
    ASSERT_EQ(before.size(), 3U);
    const RunResult all = rig.Run({"find", "--json", "*"});
    ASSERT_EQ(all.status, 0) << all.err;
    MakeSchema1(rig, GetParam());
    ASSERT_EQ(SchemaVersion(rig, GetParam()), "1\n");
    EXPECT_EQ(Hits(rig, "*alpha*"), before);
    EXPECT_EQ(SchemaVersion(rig, GetParam()), std::to_string(collection::SchemaVersion) + "\n");
    // Every entry's facts came through each step, the date of the top bit among them.
    auto entries = CatalogueRig::Lines(all.out);
    auto upgraded = CatalogueRig::Lines(rig.Run({"find", "--json", "*"}).out);
    ASSERT_EQ(upgraded.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]["name"] != "ALPHA.DAT") continue;
        EXPECT_EQ(upgraded[i]["date"], "2107-12-31T23:59:58");
        upgraded[i]["date"] = entries[i]["date"];
    }
    EXPECT_EQ(upgraded, entries);
    // Disks added after the step are found with those from before it.
    const auto two = NamesDisk("TWO");
    ASSERT_EQ(rig.Run({"add", rig.Keep(*two, "two.img")}).status, 0);
    EXPECT_EQ(Hits(rig, "*alpha*").size(), 6U);
}

TEST_P(CatalogueFind, ADiskThatLeavesTakesItsNamesAlong) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    const auto first = NamesDisk("ONE");
    const std::string path = rig.Keep(*first, "box.img");
    ASSERT_EQ(rig.Run({"add", path}).status, 0);
    // The same source now holds another disk: the first leaves the catalogue.
    FatImage other;
    other.Label("OTHER").Files("", {{"OMEGA.DAT", "o"}, {"ALPHAOLD.TXT", "p"}});
    rig.Keep(other, "box.img");
    const RunResult again = rig.Run({"add", path});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Hits(rig, "*alpha*"), std::vector<std::string>{"OTHER \\ ALPHAOLD.TXT"});
    EXPECT_EQ(Hits(rig, "*game*").size(), 0U);
    EXPECT_EQ(Hits(rig, "*mega*").size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Backends, CatalogueFind,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendNamer());

}  // namespace
}  // namespace tabry::test
