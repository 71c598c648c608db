/*
 * Keeps the catalogue in an SQLite file behind the Store interface. Opening checks and migrates
 * the schema before switching to WAL; afterwards the methods fetch cached statements through
 * Prepared, and the sql:: helpers supply most of the SQL, bind the records and read the rows. Add,
 * MarkVerified and Migrate write inside a Transaction, so a throw undoes the whole change. The
 * name index is filled from the files table, so its rows go in after the files' rows and come out
 * before them.
 */
#include "collection/sqlite_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>

#include "collection/name_trigrams.h"
#include "collection/schema.h"
#include "collection/sqlite_statement.h"
#include "collection/store_sql.h"

namespace tabry::collection {

namespace {

// How long a run waits for another that holds the database.
constexpr int BusyMilliseconds = 60000;

// The index of names: a full-text table of the folded names' trigrams that keeps no copy of
// them and no sizes (only which rows hold each trigram: nothing is ranked), a row a file, its
// rowid the file's disk and place.
// Its rows are written from the files' rows, and taken out with the same values before the
// files go: a table without a copy of its own must be told what it held.
// The names are those find reads (sql::FilesMatching), word for word.
#define TABRY_NAME_ROWS                                                                   \
    "SELECT (disk_id << 32) | seq, char(1) || coalesce(folded, lower(name)) || char(2), " \
    "char(1) || coalesce(folded_long, lower(long_name)) || char(2) FROM files"
// The SQL spells the two marks as char(1) and char(2); this stops the build if the constants drift
// away from them.
static_assert(NameStart == '\x01' && NameEnd == '\x02');
// The rowid packs two numbers: disk 3, seq 5 gives 3 * 4294967296 + 5 = 12884901893. A file
// without a long name gets NULL there, since joining marks to NULL yields NULL.
constexpr const char* NameIndex =
    "CREATE VIRTUAL TABLE file_names USING fts5(name, long_name, "
    "tokenize = 'trigram case_sensitive 1', content = '', detail = none, columnsize = 0);\n"
    "INSERT INTO file_names(rowid, name, long_name) " TABRY_NAME_ROWS ";";
constexpr const char* IndexNamesOfDisk =
    "INSERT INTO file_names(rowid, name, long_name) " TABRY_NAME_ROWS " WHERE disk_id = ?";
// The star expands to rowid, name and long_name, which with 'delete' fill the four columns of the
// INSERT.
constexpr const char* DropNamesOfDisk =
    "INSERT INTO file_names(file_names, rowid, name, long_name) "
    "SELECT 'delete', * FROM (" TABRY_NAME_ROWS " WHERE disk_id = ?)";
#undef TABRY_NAME_ROWS
// The number ?2 fixes the binding order in Find: the glob first, the trigram expression second.
constexpr const char* NameCandidates = "(SELECT rowid FROM file_names WHERE file_names MATCH ?2)";

// SQLite's lower() folds ASCII alone; the index of names keeps its rows across step 3 -> 4,
// whose names read the same. The files keep every fold: a pattern without three letters in a
// row reads every name, quicker stored than made.
constexpr SchemaTypes Types = {
    .integer = "INTEGER",
    .key = "INTEGER PRIMARY KEY",
    .blob = "BLOB",
    .keyedTable = " WITHOUT ROWID",
    .prefixIndex = "",
    .nameIndex = NameIndex,
    .integer32 = "INTEGER",
    .integer16 = "INTEGER",
    .asciiOnly = "",
    .filesKey = ",\n    PRIMARY KEY(disk_id, seq)",
    .serverOnly = "-- ",
    .fileNames = "",
    .asciiFold = "coalesce",
    .keepsAsciiFolds = true,
};

// A member of its own, so that the handle is closed even when the SqliteStore constructor throws
// and the store's destructor does not run.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

class SqliteStore : public Store {
  public:
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use
    // one store at the same time.
    explicit SqliteStore(const std::string& path) : path_(path) {
        const int code = sqlite3_open_v2(
            path.c_str(), &connection_.db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // SQLite usually hands back a handle even when opening fails; Fail reads the reason from
        // it and Connection closes it.
        if (code != SQLITE_OK) Fail("cannot be opened");
        // Set before Migrate, whose BEGIN IMMEDIATE may have to wait for another run.
        sqlite3_busy_timeout(connection_.db, BusyMilliseconds);
        sqlite3_extended_result_codes(connection_.db, 1);
        try {
            // The header is read here first: a file that is no database fails now.
            Execute(connection_.db, "SELECT count(*) FROM sqlite_master");
            Migrate();
            Execute(connection_.db, "PRAGMA journal_mode=WAL");
            Execute(connection_.db, "PRAGMA synchronous=NORMAL");
        } catch (const StoreError& e) {
            throw StoreError("the catalogue " + path_ + " cannot be used: " + e.what());
        }
    }

    AddOutcome Add(const DiskRecord& disk, const std::string& now) override {
        Transaction transaction(Db());
        const AddOutcome outcome = sql::AddDisk(*this, disk, now);
        transaction.Commit();
        return outcome;
    }

    std::vector<StoredDisk> Disks() override {
        std::vector<StoredDisk> disks;
        Statement& s = Prepared(sql::AllDisks());
        while (s.Step()) disks.push_back(sql::ReadDisk(s));
        // The sources are read after the disk loop has ended, with one query a disk.
        for (StoredDisk& d : disks) AddSources(d);
        return disks;
    }

    std::optional<StoredDisk> Disk(std::int64_t id) override {
        Statement& s = Prepared(sql::DiskWithId());
        s.Bind(id);
        if (!s.Step()) return std::nullopt;
        StoredDisk d = sql::ReadDisk(s);
        // One row was read and the end not reached, so the statement is still running; without the
        // Reset it would hold its read transaction open. The columns must be read before it.
        s.Reset();
        AddSources(d);
        return d;
    }

    std::optional<std::int64_t> DiskOfSource(const std::string& path) override {
        const auto row = SourceRow(path);
        return row ? std::optional(row->first) : std::nullopt;
    }

    std::optional<std::int64_t> DiskOfImage(const Digests& digests, std::uint64_t bytes) override {
        Statement& s = Prepared(sql::DiskOfImage);
        // Size and SHA-1 together identify an image, the same pair the disks table declares
        // unique.
        s.Bind(digests.sha1).Bind(static_cast<std::int64_t>(bytes));
        if (!s.Step()) return std::nullopt;
        const std::int64_t id = s.Int(0);
        s.Reset();
        return id;
    }

    std::vector<FileRecord> Files(std::int64_t disk) override {
        std::vector<FileRecord> files;
        Statement& s = Prepared(sql::FilesOfDisk());
        s.Bind(disk);
        while (s.Step()) files.push_back(sql::ReadHit(s).file);
        return files;
    }

    void Find(const std::string& foldedGlob,
              const std::function<void(const FileHit&)>& hit) override {
        // A pattern without three letters in a row reads every name.
        const std::vector<std::string> trigrams = TrigramsOfGlob(foldedGlob);
        // The two shapes are different SQL texts and are cached apart. Trigrams narrow the rows
        // through the name index, while GLOB is still passed to decide the match, as names can
        // hold all the trigrams in another order.
        Statement& s =
            Prepared(trigrams.empty() ? sql::FilesMatching("GLOB", "")
                                      : sql::FilesMatchingAmong("GLOB", "", NameCandidates));
        // The callback runs while this statement is on a row, so it must not start another Find of
        // the same shape: Prepared would reset the statement under the loop.
        s.Bind(foldedGlob);
        if (!trigrams.empty()) s.Bind(AllOf(trigrams));
        while (s.Step()) hit(sql::ReadHit(s));
    }

    std::vector<DuplicateGroup> Duplicates() override {
        sql::DuplicateGroups groups;
        Statement& s = Prepared(sql::DuplicateFiles());
        while (s.Step()) groups.Add(s.Int(0), sql::ReadHit(s, 1));
        return groups.Take();
    }

    void MarkVerified(std::int64_t disk, const std::string& path, const std::string& now) override {
        // One transaction, so the disk and the source are stamped together or not at all.
        Transaction transaction(Db());
        Prepared(sql::MarkDiskVerified).Bind(now).Bind(disk).Run();
        Prepared(sql::MarkSourceVerified).Bind(now).Bind(path).Run();
        transaction.Commit();
    }

    std::vector<std::int64_t> DisksWithImage(const ContentKey& key) override {
        Statement& s = Prepared(sql::DisksWithImage(key));
        sql::BindKey(s, key);
        std::vector<std::int64_t> ids;
        while (s.Step()) ids.push_back(s.Int(0));
        return ids;
    }

    std::vector<FileHit> FilesWithContent(const ContentKey& key) override {
        // A key that no stored content can have is answered without a query.
        if (!sql::ContentCanHave(key)) return {};
        Statement& s = Prepared(sql::FilesWithContent(key));
        sql::BindContentKey(s, key);
        std::vector<FileHit> hits;
        while (s.Step()) hits.push_back(sql::ReadHit(s));
        return hits;
    }

  private:
    // A write transaction taken at once (BEGIN IMMEDIATE, waiting out another writer), rolled
    // back unless committed.
    class Transaction {
      public:
        // Taking the write lock at the start avoids turning a read into a write midway, which
        // SQLite can refuse at once instead of waiting.
        explicit Transaction(sqlite3* db) : db_(db) { Execute(db_, "BEGIN IMMEDIATE"); }
        ~Transaction() {
            // Calls SQLite directly and ignores the result: Execute could throw, and a throw from
            // a destructor ends the program.
            if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit() {
            Execute(db_, "COMMIT");
            // Set after COMMIT has succeeded, so a failed commit is still rolled back.
            done_ = true;
        }

      private:
        sqlite3* db_;
        bool done_ = false;
    };

    sqlite3* Db() { return connection_.db; }

    [[noreturn]] void Fail(const std::string& what) {
        throw StoreError(
            "the catalogue " + path_ + " " + what + ": " +
            (connection_.db != nullptr ? sqlite3_errmsg(connection_.db) : "out of memory"));
    }

    // Hands out one shared statement per SQL text, reset and with its bindings cleared. The
    // reference stays good as the map grows, but a second call with the same text resets the
    // statement a caller may still be reading.
    Statement& Prepared(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it == statements_.end())
            it = statements_.emplace(sql, std::make_unique<Statement>(Db(), sql)).first;
        it->second->Reset();
        return *it->second;
    }

    // The first column of a statement's first row (an INSERT's RETURNING id, a count).
    static std::optional<std::int64_t> FirstValue(Statement& s) {
        std::optional<std::int64_t> value;
        if (s.Step()) value = s.Int(0);
        // Stopping after one row loses no write: SQLite makes all changes of an INSERT with
        // RETURNING before it returns the first row.
        s.Reset();
        return value;
    }

    int UserVersion() {
        Statement s(Db(), "PRAGMA user_version");
        return s.Step() ? static_cast<int>(s.Int(0)) : 0;
    }

    void Migrate() {
        // The usual case ends here without taking the write lock.
        if (UserVersion() == SchemaVersion) return;
        Transaction transaction(Db());
        // Read again under the lock, because another run may have migrated the file while this one
        // waited. The loop below then has no step left to do.
        const int version = UserVersion();
        if (version > SchemaVersion)
            throw StoreError("it was made by a newer tabry-catalogue (schema " +
                             std::to_string(version) + "; this one knows schemas up to " +
                             std::to_string(SchemaVersion) + ")");
        // Version 0 fits a new file as well as a database that never set a version; any table,
        // index or view in it means the latter.
        if (version == 0) {
            Statement tables(Db(), "SELECT count(*) FROM sqlite_master");
            if (tables.Step() && tables.Int(0) > 0)
                throw StoreError("it is an SQLite database of something else");
        }
        // Going from version 2 to 5, say, runs steps 2, 3 and 4. The steps and the new version
        // number commit together, so a failure leaves the old schema with its old number.
        for (int v = version; v < SchemaVersion; ++v) Execute(Db(), Migration(v, Types).c_str());
        Execute(Db(), ("PRAGMA user_version = " + std::to_string(SchemaVersion)).c_str());
        transaction.Commit();
    }

  public:
    // The steps of sql::AddDisk.
    std::optional<std::pair<std::int64_t, Digests>> SourceRow(const std::string& path) {
        Statement& s = Prepared(sql::SourceOfPath);
        s.Bind(path);
        if (!s.Step()) return std::nullopt;
        auto row = sql::ReadSourceOfPath(s);
        s.Reset();
        return row;
    }

    std::int64_t InsertDisk(const DiskRecord& disk, const std::string& now) {
        Statement& s = Prepared(sql::InsertDisk);
        sql::BindDisk(s, disk, now);
        // The id comes first because the file rows carry it, and the files come before
        // IndexNamesOfDisk, which selects from them. Run earlier, it would index nothing.
        const std::int64_t id = FirstValue(s).value_or(0);
        InsertFiles(id, disk.files);
        Prepared(IndexNamesOfDisk).Bind(id).Run();
        if (disk.health) {
            Statement& health = Prepared(sql::InsertHealth);
            sql::BindHealth(health, id, *disk.health);
            health.Run();
        }
        return id;
    }

    // A disk no source holds any more leaves the catalogue, and contents no file has.
    void DropIfUnheld(std::int64_t disk) {
        // A disk that still has a source is left alone.
        if (FirstValue(Prepared(sql::SourcesHoldingDisk).Bind(disk)).value_or(0) > 0) return;
        // Must precede the loop: the delete rebuilds the indexed values from the file rows that
        // the loop removes.
        Prepared(DropNamesOfDisk).Bind(disk).Run();
        for (const char* drop : sql::DropDisk) Prepared(drop).Bind(disk).Run();
        // Last, since contents can be seen to be unused once this disk's files are gone.
        Prepared(sql::DropUnheldContents).Run();
    }

    // The caller picks the SQL; it must take its parameters in the order BindSource fills them.
    void WriteSource(const char* statement, std::int64_t id, const DiskRecord& disk,
                     const std::string& now) {
        Statement& s = Prepared(statement);
        sql::BindSource(s, id, disk, now);
        s.Run();
    }

  private:
    void InsertFiles(std::int64_t disk, const std::vector<FileRecord>& files) {
        std::map<std::string, std::int64_t> directories;
        // Four different SQL texts, so these are four separate statements and can be used in turn
        // within the loop.
        Statement& dir = Prepared(sql::InsertDirectory);
        Statement& known = Prepared(sql::ContentOfDigests);
        Statement& content = Prepared(sql::InsertContent);
        Statement& file = Prepared(sql::InsertFile);
        std::int64_t seq = 0;
        for (const FileRecord& f : files) {
            // A directory is inserted when its first file appears: three files in "\DOS" make one
            // row and share its id, which the unique disk and path require.
            auto [it, fresh] = directories.try_emplace(f.directory, 0);
            if (fresh) it->second = FirstValue(dir.Bind(disk).Bind(f.directory)).value_or(0);
            std::optional<std::int64_t> contentId;
            // Directories and unreadable files get no content id.
            if (!f.IsDirectory() && f.readable) {
                sql::BindDigests(known, f);
                // Looked up before inserting, so equal contents share one row. A row added for an
                // earlier file of this same disk is found too.
                contentId = FirstValue(known);
                if (!contentId) {
                    sql::BindContent(content, f);
                    contentId = FirstValue(content);
                }
            }
            // seq counts from 0 in the order of the list and forms the low half of the name
            // index's rowid.
            sql::BindFile(file, disk, seq++, it->second, f, contentId, Types.keepsAsciiFolds);
            file.Run();
        }
    }

    void AddSources(StoredDisk& d) {
        Statement& s = Prepared(sql::SourcesOfDisk);
        s.Bind(d.id);
        while (s.Step()) d.sources.push_back(sql::ReadSource(s));
        // Runs after the loop because it works on the sources just collected.
        sql::NameBySources(d);
    }

    std::string path_;
    Connection connection_;
    // Declared after connection_, so it is destroyed first and the statements are finalized before
    // the connection closes.
    std::map<std::string, std::unique_ptr<Statement>> statements_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) {
    return std::make_unique<SqliteStore>(path);
}

}  // namespace tabry::collection
