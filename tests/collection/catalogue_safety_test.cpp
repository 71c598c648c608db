// What keeps a catalogue whole: a disk's hostile names and notes, a file that is no catalogue
// or of a newer schema, an add killed half way, two adds at once.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "collection/catalogue_rig.h"

namespace tabry::test {
namespace {

// Copies of an image that differ in the digits after "COPY" in a file, so each is a disk of
// its own; their paths.
std::vector<std::string> DistinctCopies(const CatalogueRig& rig, const FatImage& base, int count,
                                        const std::string& stem) {
    // Copies that carry the same digits are byte for byte the same image, whatever their stem, so
    // two calls on one base give the same disks wherever their numbers overlap.
    const std::string bytes = ReadWholeFile(base.Path());
    const std::size_t at = bytes.find("COPY0000");
    EXPECT_NE(at, std::string::npos);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        // The digits are padded to exactly four, so the replacement keeps the image's length and
        // moves no byte of the file system: copy 37 reads COPY0037. The remainder holds them to
        // four digits, and would repeat them from copy 10000 on.
        const std::string number = std::to_string(i % 10000);
        std::string copy = bytes;
        copy.replace(at + 4, 4, std::string(4 - number.size(), '0') + number);
        paths.push_back(rig.Dir().Write(stem + std::to_string(i) + ".img", copy));
    }
    return paths;
}

// A disk of many small files, one of which holds the marker.
std::unique_ptr<FatImage> ManyFiles() {
    auto image = std::make_unique<FatImage>(360);
    // MARK.TXT and F0.TXT to F99.TXT make 101 files. The test of the killed add multiplies its
    // disks by that number, so the two change together.
    std::vector<std::pair<std::string, std::string>> files{{"MARK.TXT", "COPY0000"}};
    for (int i = 0; i < 100; ++i)
        files.emplace_back("F" + std::to_string(i) + ".TXT", "file " + std::to_string(i));
    image->Label("MANY").Files("", files);
    return image;
}

// Starts a program and returns at once with its process id, or -1 if it could not start. The
// caller has to collect it with waitpid. posix_spawn does not search PATH, so the first argument
// must be a path to the binary.
pid_t Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings of argv, which outlive the call. The cast only meets the
    // signature of posix_spawn, which does not write to them.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end in a null pointer; the one extra place reserved above is for it.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These opens take place in the child alone, on descriptors 1 and 2; the test's own output
    // stays where it was.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// One number a query gives, read from the database as another program would.
std::int64_t Query(const std::string& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    // A missing file, a table not made yet or a query without a row all give -1. A caller that
    // polls while an add is starting can therefore treat it as a count that is still too low.
    // Opening read-only also keeps the query from creating the file before the program does.
    std::int64_t value = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The program may hold a lock while it writes. SQLite then retries for up to five seconds
        // before it reports the database as busy.
        sqlite3_busy_timeout(handle, 5000);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int64(s, 0);
        // Finalizing a null statement does nothing, so this also serves when the prepare failed.
        sqlite3_finalize(s);
    }
    // SQLite usually hands out a handle even when opening fails, and it must be closed in that
    // case too.
    sqlite3_close(handle);
    return value;
}

// Opens the database read-write and creates it if it is missing, which is how a test puts a
// prepared database in place before the program first runs.
void Write(const std::string& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
}

// A name's UTF-8 bytes above 127 hold C1 codes for a terminal of an 8-bit character set (the
// 0x89 of U+00C9 is HTS): outside a UTF-8 locale they are written as escapes.
TEST(CatalogueSafety, OutsideAUtf8LocaleNoByteAbove127ReachesTheTerminal) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig;
    FatImage image;
    image.File("\xC3\x89T\xC3\x89.TXT", "summer");
    ASSERT_EQ(rig.Run({"add", rig.Keep(image, "accent.img")}).status, 0);
    struct Case {
        const char* locale;
        std::string shown;
    };
    for (const Case& c :
         {Case{"C", "\\\\xC3\\x89T\\xC3\\x89.TXT"}, Case{"C.UTF-8", "\xC3\x89T\xC3\x89.TXT"}}) {
        // LC_ALL outranks LANG and the other LC_ variables, so it decides the locale whatever the
        // machine has set. It is removed straight after the run, before any check, so that it does
        // not reach later runs.
        ASSERT_EQ(setenv("LC_ALL", c.locale, 1), 0);
        const RunResult r = rig.Run({"find", "*.TXT"});
        unsetenv("LC_ALL");
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.locale << ": " << r.out;
        if (std::string(c.locale) == "C") {
            // Where char is signed, the byte 0xC3 is negative and would pass as below 0x80; the
            // cast makes the comparison mean what it says.
            for (const char b : r.out) EXPECT_LT(static_cast<unsigned char>(b), 0x80) << r.out;
        }
    }
}

TEST(CatalogueSafety, HostileNamesAndNotesAreDataNeverSqlOrTerminalCodes) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig;
    FatImage image;
    const std::string drop = "x'); DROP TABLE files;--.txt";
    image.Label("EVIL")
        .File("THIS525.TXT", "\x1b]0;owned\x07\r\n'; DROP TABLE disks;--\r\n")
        .File(drop, "payload");
    // The long name's first character becomes ESC (the checksum covers only the short name).
    std::string bytes = ReadWholeFile(image.Path());
    // Long names are stored as UTF-16 with the low byte first, so x, ' and ) take six bytes, each
    // character followed by a zero. The length is given because the literal would otherwise end at
    // its first zero.
    const std::string utf16x("x\0'\0)\0", 6);
    const std::size_t at = bytes.find(utf16x);
    ASSERT_NE(at, std::string::npos);
    // Only the low byte of the x changes, from 0x78 to 0x1B. The zero after it stays, which makes
    // the character U+001B.
    WriteAt(image.Path(), at, std::string("\x1b", 1));
    const std::string path = rig.Keep(image, "evil.img");
    ASSERT_EQ(rig.Run({"add", path}).status, 0);

    // Both files and the one disk are still there, so neither the name nor the note ran as SQL.
    EXPECT_EQ(Query(rig.Db(), "SELECT count(*) FROM files"), 2);
    EXPECT_EQ(Query(rig.Db(), "SELECT count(*) FROM disks"), 1);
    const auto hits = CatalogueRig::Lines(rig.Run({"find", "--json", "*drop*"}).out);
    ASSERT_EQ(hits.size(), 1U);
    // The parser has already undone the JSON escapes, so the stored name holds a real ESC. The
    // loop below checks that the raw output does not.
    EXPECT_EQ(hits[0]["long_name"], "\x1b'); DROP TABLE files;--.txt");
    for (const auto& args : std::vector<std::vector<std::string>>{{"disks"},
                                                                  {"disks", "--json"},
                                                                  {"find", "*"},
                                                                  {"find", "--json", "*"},
                                                                  {"export", "--format=jsonl"},
                                                                  {"export", "--format=csv"},
                                                                  {"export", "--format=dfxml"},
                                                                  {"duplicates"}}) {
        const RunResult r = rig.Run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << args[0] << ": " << r.out;
        EXPECT_EQ(r.out.find('\x07'), std::string::npos) << args[0] << ": " << r.out;
    }
    EXPECT_NE(rig.Run({"find", "*drop*"}).out.find("\\x1B'); DROP TABLE"), std::string::npos);
    // The notes' control bytes are code page 437 glyphs: ESC is the arrow U+2190.
    const auto disk = CatalogueRig::Lines(rig.Run({"disks", "--json"}).out);
    // The CR LF in THIS525.TXT parts the text into two notes. The BEL that ended the first one,
    // byte 0x07, comes out as the bullet U+2022.
    EXPECT_EQ(disk[0]["notes"][0], "\u2190]0;owned\u2022");
    EXPECT_EQ(disk[0]["notes"][1], "'; DROP TABLE disks;--");
}

TEST(CatalogueSafety, AFileThatIsNoCatalogueIsReportedAndLeftAlone) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage image;
    image.File("A.TXT", "a");
    // The three cases are bytes that are no database, a database whose version number is too high,
    // and a valid SQLite database with unrelated tables. Each must fail with its own message.
    const struct {
        const char* name;
        std::string setup;  // SQL for a database, else the file's bytes
        bool sql;
        const char* message;
    } cases[] = {
        {"garbage", std::string(8192, 'g'), false, "cannot be used: file is not a database"},
        {"newer", "PRAGMA user_version = 99; CREATE TABLE disks(id);", true,
         "was made by a newer tabry-catalogue (schema 99"},
        {"foreign", "CREATE TABLE recipes(name);", true, "an SQLite database of something else"},
    };
    for (const auto& c : cases) {
        CatalogueRig rig;
        if (c.sql) {
            Write(rig.Db(), c.setup);
        } else {
            // The name has to be the one the rig's database path ends in, or the program would not
            // meet these bytes.
            rig.Dir().Write("catalogue.sqlite", c.setup);
        }
        const std::string before = ReadWholeFile(rig.Db());
        const RunResult r = rig.Run({"add", rig.Keep(image, "a.img")});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        // Comparing whole files shows that the refusal came before anything was written, a changed
        // version number or a new table included.
        EXPECT_EQ(ReadWholeFile(rig.Db()), before) << c.name;
    }
}

TEST(CatalogueSafety, AKilledAddLeavesEveryStoredDiskWhole) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig;
    // With 150 disks of 101 files each, the add should still be at work when the loop below sees
    // its fifth source.
    const auto sources = DistinctCopies(rig, *ManyFiles(), 150, "many");
    std::vector<std::string> argv{TABRY_CATALOGUE_BINARY, "--db=" + rig.Db(), "add"};
    argv.insert(argv.end(), sources.begin(), sources.end());
    const pid_t pid = Spawn(argv);
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits until some disks are stored, so that the kill falls in the middle of the work. The
    // deadline keeps an add that stores nothing from hanging the test.
    while (Query(rig.Db(), "SELECT count(*) FROM sources") < 5 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // True only if the signal ended the process. An add that had already finished would have
    // exited normally, and the checks below would then prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the add ended before it could be killed";

    const std::int64_t stored = Query(rig.Db(), "SELECT count(*) FROM disks");
    EXPECT_GE(stored, 5);
    EXPECT_LT(stored, 150);
    // Every disk stored has all its entries and a source; no entry lies without its disk.
    EXPECT_EQ(Query(rig.Db(),
                    "SELECT count(*) FROM disks WHERE file_count + directory_count <> "
                    "(SELECT count(*) FROM files WHERE files.disk_id = disks.id)"),
              0);
    EXPECT_EQ(
        Query(rig.Db(), "SELECT count(*) FROM files WHERE disk_id NOT IN (SELECT id FROM disks)"),
        0);
    EXPECT_EQ(Query(rig.Db(),
                    "SELECT count(*) FROM disks WHERE id NOT IN "
                    "(SELECT disk_id FROM sources)"),
              0);
    const RunResult again = rig.Run({"add"});
    EXPECT_EQ(again.status, 2);  // no sources: a usage error
    std::vector<std::string> rest{"add"};
    rest.insert(rest.end(), sources.begin(), sources.end());
    // Repeating the whole list takes in the disks the kill prevented. Those already stored must
    // not be stored twice, hence exactly 150 below.
    EXPECT_EQ(rig.Run(rest).status, 0);
    EXPECT_EQ(Query(rig.Db(), "SELECT count(*) FROM disks"), 150);
    EXPECT_EQ(Query(rig.Db(), "SELECT count(*) FROM files"), 150 * 101);
}

class TwoAdds : public ::testing::TestWithParam<Backend> {};

TEST_P(TwoAdds, AtOnceBothFinish) {
    TABRY_REQUIRE_FAT_TOOLS();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    const auto base = ManyFiles();
    const auto first = DistinctCopies(rig, *base, 30, "first");
    std::vector<std::string> second = DistinctCopies(rig, *base, 60, "second");
    // Copies 0 to 29 carry the same digits as those of the first list and would be the same disks.
    // Without them the lists share none, and the total must be 60.
    second.erase(second.begin(), second.begin() + 30);  // the other thirty disks
    std::vector<pid_t> runs;
    // Both adds are started before either is waited for, so that they can overlap on one database.
    for (const auto& sources : {first, second}) {
        std::vector<std::string> argv{TABRY_CATALOGUE_BINARY, "--db=" + rig.Db(), "add"};
        argv.insert(argv.end(), sources.begin(), sources.end());
        runs.push_back(Spawn(argv));
    }
    for (const pid_t pid : runs) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Both must end normally with status 0; an add that gave up because the other held the
        // database would fail here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(CatalogueRig::Lines(rig.Run({"disks", "--json"}).out).size(), 60U);
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoAdds, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendNamer());

TEST(CatalogueSafety, TheProgramLinksNoTerminalLibrary) {
    const RunResult ldd = RunCaught({"ldd", TABRY_CATALOGUE_BINARY});
    // ldd also fails on a binary that is not dynamically linked, and the test is then skipped as
    // well.
    if (ldd.status != 0) GTEST_SKIP() << "ldd cannot run";
    EXPECT_EQ(ldd.out.find("ncurses"), std::string::npos) << ldd.out;
    EXPECT_EQ(ldd.out.find("tinfo"), std::string::npos) << ldd.out;
}

}  // namespace
}  // namespace tabry::test
