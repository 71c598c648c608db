/*
 * Keeps the catalogue in a PostgreSQL database through libpq, over one connection per store.
 * Opening connects and brings the schema up to date before any other call. Each operation then
 * binds its values in a Params, sends a statement from store_sql.h through Exec and reads the
 * answer through Rows, whose Row is what the shared readers take. Exec turns a failed statement
 * into a StoreError, and the operations that write run inside a Transaction, which such an error
 * rolls back. Adding a disk goes out to sql::AddDisk, which calls back into the store for its
 * steps.
 */
#include "collection/pg_store.h"

#include <libpq-fe.h>

#include <map>
#include <optional>

#include "collection/schema.h"
#include "collection/store_sql.h"

namespace tabry::collection {

namespace {

// The advisory lock of the schema's migration ("tabry" in ASCII).
constexpr std::int64_t SchemaLockKey = 0x7461627279;
// Writers take this lock for a disk's transaction, one after the other.
constexpr const char* WritersLock = "LOCK TABLE disks IN SHARE ROW EXCLUSIVE MODE";

// The index of names: pg_trgm's trigrams of the folded names, which a regular expression's
// search reads (pg_trgm is one of the server's own modules, trusted to a database's owner).
constexpr const char* NameIndex =
    "CREATE EXTENSION IF NOT EXISTS pg_trgm;\n"
    "CREATE INDEX files_folded_trigrams ON files USING gin(folded gin_trgm_ops);\n"
    "CREATE INDEX files_folded_long_trigrams ON files USING gin(folded_long gin_trgm_ops);";
// lower() of the collation "C" folds ASCII alone, whatever the database's locale.
constexpr const char* AsciiOnly = " COLLATE \"C\"";
// The same of the names as find reads them (sql::FilesMatching), the long names' only where a
// file has one. The statements that find names give these expressions word for word. A name
// goes straight into its lists of trigrams (no list of pending names, which leaves its pages
// free but taken once merged).
#define TABRY_FOLDED(column) "lower(" column " COLLATE \"C\")"
// gin_trgm_ops belongs to pg_trgm, so the extension that NameIndex creates must exist before these
// statements run. coalesce folds the name on the spot where the folded column is null.
constexpr const char* FileNames =
    "CREATE INDEX files_name_trigrams ON files USING gin("
    "(coalesce(folded, " TABRY_FOLDED("name") ")) gin_trgm_ops) WITH (fastupdate = off);\n"
    "CREATE INDEX files_long_name_trigrams ON files USING gin("
    "(coalesce(folded_long, " TABRY_FOLDED("long_name") ")) gin_trgm_ops) "
    "WITH (fastupdate = off) WHERE long_name IS NOT NULL;";
#undef TABRY_FOLDED

// The words Migration puts into the shared schema where the databases differ. `keepsAsciiFolds` is
// also passed to sql::BindFile for each file, so the tables and the rows written to them follow
// one setting.
constexpr SchemaTypes Types = {
    .integer = "BIGINT",
    .key = "BIGSERIAL PRIMARY KEY",
    .blob = "BYTEA",
    .keyedTable = "",
    .prefixIndex = " text_pattern_ops",
    .nameIndex = NameIndex,
    .integer32 = "INTEGER",
    .integer16 = "SMALLINT",
    .asciiOnly = AsciiOnly,
    .filesKey = "",
    .serverOnly = "",
    .fileNames = FileNames,
    .asciiFold = "NULLIF",
    .keepsAsciiFolds = false,
};

// libpq allocates its results itself, so they go back through PQclear and not through delete.
struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// Parameters in text form, as libpq passes them: bound, never spliced into the SQL.
class Params {
  public:
    // The overloads turn each type into text and append it, so the order of the calls is the order
    // of the placeholders in the statement. Each returns the object itself, which allows calls in
    // a chain.
    Params& Bind(std::int64_t n) { return Text(std::to_string(n)); }
    Params& Bind(std::string_view text) { return Text(std::string(text)); }
    // The hex form of a BYTEA value: the bytes 01 and AB are sent as \x01ab.
    Params& Bind(std::span<const std::uint8_t> bytes) { return Text("\\x" + Hex(bytes)); }
    Params& BindNull() {
        values_.emplace_back();
        return *this;
    }
    // An empty optional still takes its place as NULL; if it were skipped, every later value would
    // move to the wrong placeholder.
    template <typename T>
    Params& Bind(const std::optional<T>& value) {
        return value ? Bind(*value) : BindNull();
    }
    // The pointers lead into the strings held here, so they are good only while this object lives
    // and nothing more is bound. A null pointer is how libpq is told of NULL.
    std::vector<const char*> Pointers() const {
        std::vector<const char*> p;
        p.reserve(values_.size());
        for (const auto& v : values_) p.push_back(v ? v->c_str() : nullptr);
        return p;
    }
    int Count() const { return static_cast<int>(values_.size()); }

  private:
    Params& Text(std::string text) {
        values_.emplace_back(std::move(text));
        return *this;
    }
    std::vector<std::optional<std::string>> values_;
};

// A result's rows, read by type.
class Rows {
  public:
    // One row, read by column as store_sql.h's readers do.
    class Row {
      public:
        // Refers to the Rows it came from and must not outlive them; the callers hand it straight
        // to a reader.
        Row(const Rows& rows, int row) : rows_(rows), row_(row) {}
        bool IsNull(int column) const { return rows_.IsNull(row_, column); }
        std::string Text(int column) const { return rows_.Text(row_, column); }
        std::int64_t Int(int column) const { return rows_.Int(row_, column); }
        template <std::size_t Size>
        std::array<std::uint8_t, Size> Blob(int column) const {
            return rows_.Blob<Size>(row_, column);
        }

      private:
        const Rows& rows_;
        int row_;
    };

    explicit Rows(Result result) : result_(std::move(result)) {}
    int Count() const { return PQntuples(result_.get()); }
    Row At(int row) const { return {*this, row}; }
    bool IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    // libpq gives an empty string for NULL too, so where the two differ in meaning IsNull has to
    // be asked first.
    std::string Text(int row, int column) const { return PQgetvalue(result_.get(), row, column); }
    // NULL reads as 0, which Migrate relies on: max(version) over an empty table is one row
    // holding NULL, and so version 0.
    std::int64_t Int(int row, int column) const {
        return IsNull(row, column) ? 0 : std::stoll(Text(row, column));
    }
    template <std::size_t Size>
    std::array<std::uint8_t, Size> Blob(int row, int column) const {
        // A BYTEA value arrives as \x and its hex digits, and the first two characters are cut off
        // before decoding. Text without that prefix, as for NULL, leaves the array all zero.
        std::array<std::uint8_t, Size> out{};
        const std::string text = Text(row, column);
        if (text.starts_with("\\x")) (void)FromHex(std::string_view(text).substr(2), out);
        return out;
    }

  private:
    Result result_;
};

// A shell pattern (folded, "[^" for negation) as an anchored regular expression, its classes
// read as SQLite's GLOB reads them: a ']' right after the '[' (or the "[^") is a member.
std::string RegexOfGlob(const std::string& glob) {
    // The glob a*.t?t becomes ^a.*\.t.t$: the wildcards are translated, the literal dot is
    // escaped, and the anchors make the pattern cover the whole name as a glob does.
    std::string re = "^";
    bool inClass = false;
    for (std::size_t i = 0; i < glob.size(); ++i) {
        const char c = glob[i];
        if (inClass) {
            if (c == ']') inClass = false;
            // Inside a class a backslash would start an escape, and a '[' could open a form such
            // as [:alpha:], so both are escaped to stand for themselves.
            if (c == '\\' || c == '[') re.push_back('\\');
            re.push_back(c);
            continue;
        }
        switch (c) {
            case '*':
                re += ".*";
                break;
            case '?':
                re += ".";
                break;
            case '[':
                inClass = true;
                re.push_back(c);
                // The characters after '[' are consumed here, since the loop would take a leading
                // ']' for the end of the class. So []a] becomes [\]a], and [^]a] becomes [^\]a].
                if (i + 1 < glob.size() && glob[i + 1] == '^') re.push_back(glob[++i]);
                if (i + 1 < glob.size() && glob[i + 1] == ']')
                    re += "\\" + std::string(1, glob[++i]);
                break;
            default:
                if (std::string_view(".^$+(){}|\\]").find(c) != std::string_view::npos)
                    re.push_back('\\');
                re.push_back(c);
        }
    }
    if (inClass) return "$.";  // an open class matches nothing, as in SQLite's GLOB
    return re + "$";
}

// Owns its connection and closes it on destruction, hence no copying. The methods below the second
// `public` are open because sql::AddDisk, a function outside the class, calls them.
class PgStore : public Store {
  public:
    explicit PgStore(const std::string& url) {
        connection_ = PQconnectdb(url.c_str());
        if (connection_ == nullptr || PQstatus(connection_) != CONNECTION_OK)
            throw StoreError("the catalogue on the PostgreSQL server cannot be reached: " +
                             Message());
        // Comes before Migrate, whose IF NOT EXISTS statements raise a notice when the object is
        // there already; libpq would print those to stderr.
        Run("SET client_min_messages = warning");
        Migrate();
    }
    ~PgStore() override { PQfinish(connection_); }
    PgStore(const PgStore&) = delete;
    PgStore& operator=(const PgStore&) = delete;

    AddOutcome Add(const DiskRecord& disk, const std::string& now) override {
        Transaction transaction(*this);
        // This lock mode conflicts with itself but not with plain reads, so a second writer waits
        // while searches go on. Taken before AddDisk looks anything up, it keeps what was looked
        // up true until the commit releases it.
        Run(WritersLock);
        const AddOutcome outcome = sql::AddDisk(*this, disk, now);
        transaction.Commit();
        return outcome;
    }

    std::vector<StoredDisk> Disks() override {
        const Rows r = Query(sql::AllDisks());
        std::vector<StoredDisk> disks;
        disks.reserve(static_cast<std::size_t>(r.Count()));
        for (int i = 0; i < r.Count(); ++i) disks.push_back(sql::ReadDisk(r.At(i)));
        // One more query for each disk: a catalogue of 200 disks takes 201.
        for (StoredDisk& d : disks) AddSources(d);
        return disks;
    }

    std::optional<StoredDisk> Disk(std::int64_t id) override {
        const Rows r = Query(sql::DiskWithId(), Params().Bind(id));
        if (r.Count() == 0) return std::nullopt;
        StoredDisk d = sql::ReadDisk(r.At(0));
        AddSources(d);
        return d;
    }

    std::optional<std::int64_t> DiskOfSource(const std::string& path) override {
        const auto row = SourceRow(path);
        return row ? std::optional(row->first) : std::nullopt;
    }

    std::optional<std::int64_t> DiskOfImage(const Digests& digests, std::uint64_t bytes) override {
        // SHA-1 first and then the size, as the statement's placeholders stand. The size becomes
        // signed because BIGINT is.
        const Rows r = Query(sql::DiskOfImage,
                             Params().Bind(digests.sha1).Bind(static_cast<std::int64_t>(bytes)));
        if (r.Count() == 0) return std::nullopt;
        return r.Int(0, 0);
    }

    std::vector<FileRecord> Files(std::int64_t disk) override {
        const Rows r = Query(sql::FilesOfDisk(), Params().Bind(disk));
        std::vector<FileRecord> files;
        files.reserve(static_cast<std::size_t>(r.Count()));
        for (int i = 0; i < r.Count(); ++i) files.push_back(sql::ReadHit(r.At(i)).file);
        return files;
    }

    void Find(const std::string& foldedGlob,
              const std::function<void(const FileHit&)>& hit) override {
        // The operator ~ heeds case, which works because the pattern comes in folded and is
        // compared with folded names. All rows are fetched before the first call of `hit`, so the
        // callback may itself query this store.
        const Rows r =
            Query(sql::FilesMatching("~", AsciiOnly), Params().Bind(RegexOfGlob(foldedGlob)));
        for (int i = 0; i < r.Count(); ++i) hit(sql::ReadHit(r.At(i)));
    }

    std::vector<DuplicateGroup> Duplicates() override {
        const Rows r = Query(sql::DuplicateFiles());
        sql::DuplicateGroups groups;
        // Column 0 tells which group the row belongs to, so the columns of the hit begin at 1.
        for (int i = 0; i < r.Count(); ++i) groups.Add(r.Int(i, 0), sql::ReadHit(r.At(i), 1));
        return groups.Take();
    }

    void MarkVerified(std::int64_t disk, const std::string& path, const std::string& now) override {
        // Disk and source get their new time together or not at all.
        Transaction transaction(*this);
        Run(sql::MarkDiskVerified, Params().Bind(now).Bind(disk));
        Run(sql::MarkSourceVerified, Params().Bind(now).Bind(path));
        transaction.Commit();
    }

    std::vector<std::int64_t> DisksWithImage(const ContentKey& key) override {
        Params p;
        // The text of the statement depends on the key as well, so the parameters must be bound
        // from the same key that is given to sql::DisksWithImage.
        sql::BindKey(p, key);
        const Rows r = Query(sql::DisksWithImage(key), p);
        std::vector<std::int64_t> ids;
        ids.reserve(static_cast<std::size_t>(r.Count()));
        for (int i = 0; i < r.Count(); ++i) ids.push_back(r.Int(i, 0));
        return ids;
    }

    std::vector<FileHit> FilesWithContent(const ContentKey& key) override {
        // A key that no stored content can have is answered without asking the server.
        if (!sql::ContentCanHave(key)) return {};
        Params p;
        sql::BindContentKey(p, key);
        const Rows r = Query(sql::FilesWithContent(key), p);
        std::vector<FileHit> hits;
        hits.reserve(static_cast<std::size_t>(r.Count()));
        for (int i = 0; i < r.Count(); ++i) hits.push_back(sql::ReadHit(r.At(i)));
        return hits;
    }

  private:
    // Begins on construction and rolls back on destruction unless Commit has succeeded, so an
    // exception between the two undoes everything. Transactions do not nest: PostgreSQL answers a
    // second BEGIN with only a warning, and the inner COMMIT would end the outer one.
    class Transaction {
      public:
        explicit Transaction(PgStore& store) : store_(store) { store_.Run("BEGIN"); }
        ~Transaction() {
            // Sent directly and not through Run, which throws on failure: this destructor may be
            // running because of another exception, and a second one would end the program. The
            // result is only freed.
            if (!done_) Result(PQexec(store_.connection_, "ROLLBACK"));
        }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit() {
            // `done_` is set after the COMMIT has gone through, so one that throws is still
            // followed by a ROLLBACK.
            store_.Run("COMMIT");
            done_ = true;
        }

      private:
        PgStore& store_;
        bool done_ = false;
    };

    std::string Message() const {
        const std::string raw =
            connection_ != nullptr ? PQerrorMessage(connection_) : "out of memory";
        // One line: libpq's lines joined.
        std::string text;
        // The text "a\nb\n" becomes "a; b; " and, once the tail is trimmed, "a; b". Tabs are
        // dropped.
        for (const char c : raw) {
            if (c == '\n') {
                text += "; ";
            } else if (c != '\t') {
                text.push_back(c);
            }
        }
        while (!text.empty() && (text.back() == ' ' || text.back() == ';')) text.pop_back();
        return text;
    }

    // `sql` has its parameters written as store_sql.h does.
    Result Exec(std::string_view sql, const Params& params) {
        // `values` points into `params`, and `text` needs a name of its own, because libpq reads
        // both through bare pointers during the call. Placeholders written as ? become the
        // numbered ones PostgreSQL expects. The null type list lets the server infer the types,
        // and the last 0 asks for results as text, which Rows parses.
        const auto values = params.Pointers();
        const std::string text = sql::NumberedParameters(sql);
        // SQL without parameters (the schema) may hold several statements.
        Result r(params.Count() == 0 ? PQexec(connection_, text.c_str())
                                     : PQexecParams(connection_, text.c_str(), params.Count(),
                                                    nullptr, values.data(), nullptr, nullptr, 0));
        // libpq may return no result at all, for instance when memory runs out, and that counts as
        // an error. Of the statuses, one stands for commands without rows and the other for
        // queries, even those that find nothing.
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StoreError("the catalogue on the PostgreSQL server: " + Message());
        return r;
    }
    void Run(std::string_view sql, const Params& params = Params()) { Exec(sql, params); }
    Rows Query(std::string_view sql, const Params& params = Params()) {
        return Rows(Exec(sql, params));
    }

    // All steps share one transaction, and PostgreSQL can roll back changes to tables too, so a
    // step that fails leaves the schema at the version it had. The advisory lock comes first
    // because CREATE TABLE IF NOT EXISTS can itself fail when two sessions run it at once; the
    // lock ends with the transaction.
    void Migrate() {
        Transaction transaction(*this);
        // Runs that start together make the schema one after the other.
        Run("SELECT pg_advisory_xact_lock(" + std::to_string(SchemaLockKey) + ")");
        Run("CREATE TABLE IF NOT EXISTS catalogue_schema(version INTEGER NOT NULL)");
        Run("LOCK TABLE catalogue_schema IN EXCLUSIVE MODE");
        const Rows r = Query("SELECT max(version) FROM catalogue_schema");
        const int version = r.Count() > 0 ? static_cast<int>(r.Int(0, 0)) : 0;
        // Tables of a later schema may not fit these statements, so the store refuses before it
        // has changed anything in them.
        if (version > SchemaVersion)
            throw StoreError(
                "the catalogue on the PostgreSQL server was made by a newer "
                "tabry-catalogue (schema " +
                std::to_string(version) + "; this one knows schemas up to " +
                std::to_string(SchemaVersion) + ")");
        // Each step leads from version v to v + 1: from version 2 to a SchemaVersion of 4, steps 2
        // and 3 run. A database already up to date runs none.
        for (int v = version; v < SchemaVersion; ++v) Run(Migration(v, Types));
        if (version != SchemaVersion) {
            // The table is emptied first so that it keeps a single row.
            Run("DELETE FROM catalogue_schema");
            Run("INSERT INTO catalogue_schema(version) VALUES(?)",
                Params().Bind(std::int64_t{SchemaVersion}));
        }
        transaction.Commit();
    }

  public:
    // The steps of sql::AddDisk.
    std::optional<std::pair<std::int64_t, Digests>> SourceRow(const std::string& path) {
        const Rows r = Query(sql::SourceOfPath, Params().Bind(path));
        if (r.Count() == 0) return std::nullopt;
        return sql::ReadSourceOfPath(r.At(0));
    }

    // The disk goes in first because its files and its health record carry the id which that
    // statement returns. Must run inside the caller's transaction, or a failure would leave a disk
    // with part of its files.
    std::int64_t InsertDisk(const DiskRecord& disk, const std::string& now) {
        Params p;
        sql::BindDisk(p, disk, now);
        const std::int64_t id = Query(sql::InsertDisk, p).Int(0, 0);
        InsertFiles(id, disk.files);
        if (disk.health) {
            Params health;
            sql::BindHealth(health, id, *disk.health);
            Run(sql::InsertHealth, health);
        }
        return id;
    }

    // A disk no source holds any more leaves the catalogue, and contents no file has.
    void DropIfUnheld(std::int64_t disk) {
        // While another source still holds the disk nothing is removed: of two sources, giving up
        // the first leaves a count of 1, and only giving up the second drops the disk.
        if (Query(sql::SourcesHoldingDisk, Params().Bind(disk)).Int(0, 0) > 0) return;
        for (const char* drop : sql::DropDisk) Run(drop, Params().Bind(disk));
        // Comes after the disk's own rows are gone, since until then its files still count as
        // holders of their contents.
        Run(sql::DropUnheldContents);
    }

    // The caller chooses the statement, and any it passes must take its parameters in the order in
    // which sql::BindSource binds them.
    void WriteSource(const char* statement, std::int64_t id, const DiskRecord& disk,
                     const std::string& now) {
        Params p;
        sql::BindSource(p, id, disk, now);
        Run(statement, p);
    }

  private:
    // Each directory gets its row when its first file comes up, and the map keeps the id for the
    // rest: files in A, A and B cause two inserts. `seq` numbers the files from 0 in the order
    // given, and with the disk forms their key.
    void InsertFiles(std::int64_t disk, const std::vector<FileRecord>& files) {
        std::map<std::string, std::int64_t> directories;
        std::int64_t seq = 0;
        for (const FileRecord& f : files) {
            auto [it, fresh] = directories.try_emplace(f.directory, 0);
            if (fresh)
                it->second =
                    Query(sql::InsertDirectory, Params().Bind(disk).Bind(f.directory)).Int(0, 0);
            std::optional<std::int64_t> content;
            // Directories and unreadable files have no contents to point to, so `content` stays
            // empty and is bound as NULL.
            if (!f.IsDirectory() && f.readable) content = ContentId(f);
            Params p;
            sql::BindFile(p, disk, seq++, it->second, f, content, Types.keepsAsciiFolds);
            Run(sql::InsertFile, p);
        }
    }

    // The row of the file's contents, stored now when the catalogue has none.
    std::int64_t ContentId(const FileRecord& f) {
        // Looks before it inserts, so equal files on any disks share one row of contents. No other
        // writer can add the same row in between, because Add holds the writers' lock.
        Params digests;
        sql::BindDigests(digests, f);
        const Rows known = Query(sql::ContentOfDigests, digests);
        if (known.Count() > 0) return known.Int(0, 0);
        Params p;
        sql::BindContent(p, f);
        return Query(sql::InsertContent, p).Int(0, 0);
    }

    // NameBySources works from the list of sources, so it has to come after the loop that fills
    // it.
    void AddSources(StoredDisk& d) {
        const Rows r = Query(sql::SourcesOfDisk, Params().Bind(d.id));
        for (int i = 0; i < r.Count(); ++i) d.sources.push_back(sql::ReadSource(r.At(i)));
        sql::NameBySources(d);
    }

    PGconn* connection_ = nullptr;
};

}  // namespace

// The store comes back connected and with its schema up to date; if either fails, the
// constructor's StoreError reaches the caller.
std::unique_ptr<Store> OpenPgStore(const std::string& url) {
    return std::make_unique<PgStore>(url);
}

}  // namespace tabry::collection
