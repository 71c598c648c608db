#include "collection/pg_store.h"

#include <libpq-fe.h>

#include <map>
#include <optional>

#include "collection/pg_schema.h"
#include "collection/sqlite_store.h"

namespace tabry::collection {

namespace {

constexpr char NoteSeparator = '\n';
// Writers take this lock for a disk's transaction, one after the other.
// The advisory lock of the schema's migration ("tabry" in ASCII).
constexpr std::int64_t SchemaLockKey = 0x7461627279;
constexpr const char* WritersLock = "LOCK TABLE disks IN SHARE ROW EXCLUSIVE MODE";

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// Parameters in text form, as libpq passes them: bound, never spliced into the SQL.
class Params {
  public:
    Params& Add(std::int64_t n) { return Text(std::to_string(n)); }
    Params& Add(std::string_view text) { return Text(std::string(text)); }
    Params& Add(std::span<const std::uint8_t> bytes) { return Text("\\x" + Hex(bytes)); }
    Params& Null() {
        values_.emplace_back();
        return *this;
    }
    template <typename T>
    Params& Add(const std::optional<T>& value) {
        return value ? Add(*value) : Null();
    }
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
    explicit Rows(Result result) : result_(std::move(result)) {}
    int Count() const { return PQntuples(result_.get()); }
    bool IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    std::string Text(int row, int column) const { return PQgetvalue(result_.get(), row, column); }
    std::int64_t Int(int row, int column) const {
        return IsNull(row, column) ? 0 : std::stoll(Text(row, column));
    }
    template <std::size_t Size>
    std::array<std::uint8_t, Size> Blob(int row, int column) const {
        std::array<std::uint8_t, Size> out{};
        const std::string text = Text(row, column);
        if (text.starts_with("\\x")) (void)FromHex(std::string_view(text).substr(2), out);
        return out;
    }

  private:
    Result result_;
};

std::string JoinNotes(const std::vector<std::string>& notes) {
    std::string out;
    for (std::size_t i = 0; i < notes.size(); ++i) {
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

// A shell pattern (folded, "[^" for negation) as an anchored POSIX regular expression.
std::string RegexOfGlob(const std::string& glob) {
    std::string re = "^";
    bool inClass = false;
    for (const char c : glob) {
        if (inClass) {
            if (c == ']') inClass = false;
            if (c == '\\') re.push_back('\\');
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

constexpr const char* FileColumns =
    "f.disk_id, d.path, f.name, f.long_name, f.stamp, f.attributes, f.first_cluster, f.readable, "
    "c.size, c.crc32, c.md5, c.sha1";
constexpr const char* FileJoins =
    " FROM files f JOIN directories d ON d.id = f.directory_id"
    " LEFT JOIN contents c ON c.id = f.content_id";

FileHit ReadHit(const Rows& r, int row, int from = 0) {
    const auto Int = [&](int c) { return r.Int(row, from + c); };
    FileHit hit;
    hit.disk = Int(0);
    FileRecord& f = hit.file;
    f.directory = r.Text(row, from + 1);
    f.name = r.Text(row, from + 2);
    f.longName = r.Text(row, from + 3);
    const std::int64_t stamp = Int(4);
    f.date = static_cast<std::uint16_t>(stamp >> 16);
    f.time = static_cast<std::uint16_t>(stamp & 0xFFFF);
    f.attributes = static_cast<std::uint8_t>(Int(5));
    f.firstCluster = static_cast<std::uint32_t>(Int(6));
    f.readable = Int(7) != 0;
    if (!r.IsNull(row, from + 8)) {
        f.size = static_cast<std::uint32_t>(Int(8));
        f.digests.crc32 = static_cast<std::uint32_t>(Int(9));
        f.digests.md5 = r.Blob<16>(row, from + 10);
        f.digests.sha1 = r.Blob<20>(row, from + 11);
    }
    return hit;
}

class PgStore : public Store {
  public:
    explicit PgStore(const std::string& url) {
        connection_ = PQconnectdb(url.c_str());
        if (connection_ == nullptr || PQstatus(connection_) != CONNECTION_OK)
            throw StoreError("the catalogue on the PostgreSQL server cannot be reached: " +
                             Message());
        Run("SET client_min_messages = warning");
        Migrate();
    }
    ~PgStore() override { PQfinish(connection_); }
    PgStore(const PgStore&) = delete;
    PgStore& operator=(const PgStore&) = delete;

    AddOutcome Add(const DiskRecord& disk, const std::string& now) override {
        Transaction transaction(*this);
        Run(WritersLock);
        const auto known = SourceRow(disk.source);
        const auto existing = DiskOfImage(disk.imageDigests, disk.imageBytes);
        if (known && existing && known->first == *existing && known->second == disk.sourceDigests) {
            transaction.Commit();
            return AddOutcome::Unchanged;
        }
        const std::int64_t id = existing ? *existing : InsertDisk(disk, now);
        Params p;
        p.Add(id)
            .Add(disk.format)
            .Add(static_cast<std::int64_t>(disk.sourceBytes))
            .Add(std::int64_t{disk.sourceDigests.crc32})
            .Add(disk.sourceDigests.md5)
            .Add(disk.sourceDigests.sha1)
            .Add(now)
            .Add(disk.source);
        if (known) {
            Run("UPDATE sources SET disk_id = $1, format = $2, bytes = $3, crc32 = $4, md5 = $5, "
                "sha1 = $6, added_at = $7, verified_at = NULL WHERE path = $8",
                p);
            if (known->first != id) DropIfUnheld(known->first);
        } else {
            Run("INSERT INTO sources(disk_id, format, bytes, crc32, md5, sha1, added_at, path) "
                "VALUES($1, $2, $3, $4, $5, $6, $7, $8)",
                p);
        }
        transaction.Commit();
        if (known) return known->first == id ? AddOutcome::Unchanged : AddOutcome::Replaced;
        return existing ? AddOutcome::NewSource : AddOutcome::Added;
    }

    std::vector<StoredDisk> Disks() override {
        const Rows r = Query(DiskQuery("ORDER BY id"));
        std::vector<StoredDisk> disks;
        disks.reserve(static_cast<std::size_t>(r.Count()));
        for (int i = 0; i < r.Count(); ++i) disks.push_back(ReadDisk(r, i));
        for (StoredDisk& d : disks) AddSources(d);
        return disks;
    }

    std::optional<StoredDisk> Disk(std::int64_t id) override {
        const Rows r = Query(DiskQuery("WHERE id = $1"), Params().Add(id));
        if (r.Count() == 0) return std::nullopt;
        StoredDisk d = ReadDisk(r, 0);
        AddSources(d);
        return d;
    }

    std::optional<std::int64_t> DiskOfSource(const std::string& path) override {
        const auto row = SourceRow(path);
        if (!row) return std::nullopt;
        return row->first;
    }

    std::optional<std::int64_t> DiskOfImage(const Digests& digests, std::uint64_t bytes) override {
        const Rows r = Query("SELECT id FROM disks WHERE image_sha1 = $1 AND image_bytes = $2",
                             Params().Add(digests.sha1).Add(static_cast<std::int64_t>(bytes)));
        if (r.Count() == 0) return std::nullopt;
        return r.Int(0, 0);
    }

    std::vector<FileRecord> Files(std::int64_t disk) override {
        const Rows r = Query(std::string("SELECT ") + FileColumns + FileJoins +
                                 " WHERE f.disk_id = $1 ORDER BY f.seq",
                             Params().Add(disk));
        std::vector<FileRecord> files;
        files.reserve(static_cast<std::size_t>(r.Count()));
        for (int i = 0; i < r.Count(); ++i) files.push_back(ReadHit(r, i).file);
        return files;
    }

    void Find(const std::string& foldedGlob,
              const std::function<void(const FileHit&)>& hit) override {
        const Rows r = Query(std::string("SELECT ") + FileColumns + FileJoins +
                                 " WHERE f.folded ~ $1 OR f.folded_long ~ $1"
                                 " ORDER BY f.disk_id, f.seq",
                             Params().Add(RegexOfGlob(foldedGlob)));
        for (int i = 0; i < r.Count(); ++i) hit(ReadHit(r, i));
    }

    std::vector<DuplicateGroup> Duplicates() override {
        const Rows r = Query(std::string("SELECT f.content_id, ") + FileColumns + FileJoins +
                             " WHERE f.content_id IN (SELECT content_id FROM files"
                             " WHERE content_id IS NOT NULL GROUP BY content_id"
                             " HAVING count(DISTINCT disk_id) > 1)"
                             " ORDER BY c.size DESC, c.sha1, f.disk_id, f.seq");
        std::vector<DuplicateGroup> groups;
        std::map<std::int64_t, std::size_t> byContent;
        for (int i = 0; i < r.Count(); ++i) {
            FileHit hit = ReadHit(r, i, 1);
            auto [it, fresh] = byContent.try_emplace(r.Int(i, 0), groups.size());
            if (fresh) groups.push_back({hit.file.size, hit.file.digests, {}});
            groups[it->second].copies.push_back(std::move(hit));
        }
        return groups;
    }

    void MarkVerified(std::int64_t disk, const std::string& path, const std::string& now) override {
        Transaction transaction(*this);
        Run("UPDATE disks SET verified_at = $1 WHERE id = $2", Params().Add(now).Add(disk));
        Run("UPDATE sources SET verified_at = $1 WHERE path = $2", Params().Add(now).Add(path));
        transaction.Commit();
    }

    std::vector<std::int64_t> DisksWithImage(const ContentKey& key) override {
        const Rows r =
            Query(key.sha1 ? "SELECT id FROM disks WHERE image_sha1 = $1 AND image_bytes = $2"
                           : "SELECT id FROM disks WHERE image_crc32 = $1 AND image_bytes = $2",
                  KeyParams(key));
        std::vector<std::int64_t> ids;
        ids.reserve(static_cast<std::size_t>(r.Count()));
        for (int i = 0; i < r.Count(); ++i) ids.push_back(r.Int(i, 0));
        return ids;
    }

    std::vector<FileHit> FilesWithContent(const ContentKey& key) override {
        const std::string where =
            key.sha1 ? " WHERE c.sha1 = $1 AND c.size = $2" : " WHERE c.crc32 = $1 AND c.size = $2";
        const Rows r = Query(std::string("SELECT ") + FileColumns +
                                 " FROM contents c JOIN files f ON f.content_id = c.id"
                                 " JOIN directories d ON d.id = f.directory_id" +
                                 where + " ORDER BY f.disk_id, f.seq",
                             KeyParams(key));
        std::vector<FileHit> hits;
        hits.reserve(static_cast<std::size_t>(r.Count()));
        for (int i = 0; i < r.Count(); ++i) hits.push_back(ReadHit(r, i));
        return hits;
    }

  private:
    class Transaction {
      public:
        explicit Transaction(PgStore& store) : store_(store) { store_.Run("BEGIN"); }
        ~Transaction() {
            if (!done_) Result(PQexec(store_.connection_, "ROLLBACK"));
        }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit() {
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

    Result Exec(const std::string& sql, const Params& params) {
        const auto values = params.Pointers();
        // SQL without parameters (the schema) may hold several statements.
        Result r(params.Count() == 0 ? PQexec(connection_, sql.c_str())
                                     : PQexecParams(connection_, sql.c_str(), params.Count(),
                                                    nullptr, values.data(), nullptr, nullptr, 0));
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StoreError("the catalogue on the PostgreSQL server: " + Message());
        return r;
    }
    void Run(const std::string& sql, const Params& params = Params()) { Exec(sql, params); }
    Rows Query(const std::string& sql, const Params& params = Params()) {
        return Rows(Exec(sql, params));
    }

    static Params KeyParams(const ContentKey& key) {
        Params p;
        if (key.sha1) {
            p.Add(std::span<const std::uint8_t>(*key.sha1));
        } else {
            p.Add(std::int64_t{key.crc32.value_or(0)});
        }
        p.Add(static_cast<std::int64_t>(key.size));
        return p;
    }

    void Migrate() {
        Transaction transaction(*this);
        // Runs that start together make the schema one after the other.
        Run("SELECT pg_advisory_xact_lock(" + std::to_string(SchemaLockKey) + ")");
        Run("CREATE TABLE IF NOT EXISTS catalogue_schema(version INTEGER NOT NULL)");
        Run("LOCK TABLE catalogue_schema IN EXCLUSIVE MODE");
        const Rows r = Query("SELECT max(version) FROM catalogue_schema");
        const int version = r.Count() > 0 ? static_cast<int>(r.Int(0, 0)) : 0;
        if (version > SchemaVersion)
            throw StoreError(
                "the catalogue on the PostgreSQL server was made by a newer "
                "tabry-catalogue (schema " +
                std::to_string(version) + "; this one knows schemas up to " +
                std::to_string(SchemaVersion) + ")");
        for (int v = version; v < SchemaVersion; ++v) Run(PgMigrations[v]);
        if (version != SchemaVersion) {
            Run("DELETE FROM catalogue_schema");
            Run("INSERT INTO catalogue_schema(version) VALUES($1)",
                Params().Add(std::int64_t{SchemaVersion}));
        }
        transaction.Commit();
    }

    std::optional<std::pair<std::int64_t, Digests>> SourceRow(const std::string& path) {
        const Rows r = Query("SELECT disk_id, crc32, md5, sha1 FROM sources WHERE path = $1",
                             Params().Add(path));
        if (r.Count() == 0) return std::nullopt;
        Digests d;
        d.crc32 = static_cast<std::uint32_t>(r.Int(0, 1));
        d.md5 = r.Blob<16>(0, 2);
        d.sha1 = r.Blob<20>(0, 3);
        return std::pair(r.Int(0, 0), d);
    }

    std::int64_t InsertDisk(const DiskRecord& disk, const std::string& now) {
        Params p;
        p.Add(static_cast<std::int64_t>(disk.imageBytes))
            .Add(std::int64_t{disk.imageDigests.crc32})
            .Add(disk.imageDigests.md5)
            .Add(disk.imageDigests.sha1)
            .Add(disk.geometry)
            .Add(disk.volumeLabel)
            .Add(disk.serial ? std::optional<std::int64_t>(*disk.serial) : std::nullopt)
            .Add(disk.oemName)
            .Add(std::int64_t{disk.fileCount})
            .Add(std::int64_t{disk.directoryCount})
            .Add(static_cast<std::int64_t>(disk.freeBytes))
            .Add(static_cast<std::int64_t>(disk.totalBytes))
            .Add(JoinNotes(disk.notes))
            .Add(now);
        const Rows r = Query(
            "INSERT INTO disks(image_bytes, image_crc32, image_md5, image_sha1, geometry, volume, "
            "serial, oem, file_count, directory_count, free_bytes, total_bytes, notes, added_at) "
            "VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14) RETURNING id",
            p);
        const std::int64_t id = r.Int(0, 0);
        InsertFiles(id, disk.files);
        return id;
    }

    void InsertFiles(std::int64_t disk, const std::vector<FileRecord>& files) {
        std::map<std::string, std::int64_t> directories;
        std::int64_t seq = 0;
        for (const FileRecord& f : files) {
            auto [it, fresh] = directories.try_emplace(f.directory, 0);
            if (fresh)
                it->second = Query(
                                 "INSERT INTO directories(disk_id, path) VALUES($1, $2) "
                                 "RETURNING id",
                                 Params().Add(disk).Add(f.directory))
                                 .Int(0, 0);
            std::optional<std::int64_t> content;
            if (!f.IsDirectory() && f.readable)
                content = Query(
                              "INSERT INTO contents(size, crc32, md5, sha1) "
                              "VALUES($1, $2, $3, $4) ON CONFLICT(sha1, size) "
                              "DO UPDATE SET size = EXCLUDED.size RETURNING id",
                              Params()
                                  .Add(std::int64_t{f.size})
                                  .Add(std::int64_t{f.digests.crc32})
                                  .Add(f.digests.md5)
                                  .Add(f.digests.sha1))
                              .Int(0, 0);
            const bool hasLong = !f.longName.empty();
            Params p;
            p.Add(disk)
                .Add(seq++)
                .Add(it->second)
                .Add(f.name)
                .Add(hasLong ? std::optional<std::string>(f.longName) : std::nullopt)
                .Add(FoldName(f.name))
                .Add(hasLong ? std::optional<std::string>(FoldName(f.longName)) : std::nullopt)
                .Add((std::int64_t{f.date} << 16) | f.time)
                .Add(std::int64_t{f.attributes})
                .Add(std::int64_t{f.firstCluster})
                .Add(std::int64_t{f.readable})
                .Add(content);
            Run("INSERT INTO files(disk_id, seq, directory_id, name, long_name, folded, "
                "folded_long, stamp, attributes, first_cluster, readable, content_id) "
                "VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)",
                p);
        }
    }

    void DropIfUnheld(std::int64_t disk) {
        const Rows r = Query("SELECT count(*) FROM sources WHERE disk_id = $1", Params().Add(disk));
        if (r.Int(0, 0) > 0) return;
        Run("DELETE FROM files WHERE disk_id = $1", Params().Add(disk));
        Run("DELETE FROM directories WHERE disk_id = $1", Params().Add(disk));
        Run("DELETE FROM disks WHERE id = $1", Params().Add(disk));
        Run("DELETE FROM contents WHERE NOT EXISTS "
            "(SELECT 1 FROM files WHERE files.content_id = contents.id)");
    }

    static std::string DiskQuery(const std::string& tail) {
        return "SELECT id, image_bytes, image_crc32, image_md5, image_sha1, geometry, volume, "
               "serial, oem, file_count, directory_count, free_bytes, total_bytes, notes, "
               "added_at, verified_at FROM disks " +
               tail;
    }

    static StoredDisk ReadDisk(const Rows& r, int i) {
        StoredDisk d;
        d.id = r.Int(i, 0);
        DiskRecord& f = d.facts;
        f.imageBytes = static_cast<std::uint64_t>(r.Int(i, 1));
        f.imageDigests.crc32 = static_cast<std::uint32_t>(r.Int(i, 2));
        f.imageDigests.md5 = r.Blob<16>(i, 3);
        f.imageDigests.sha1 = r.Blob<20>(i, 4);
        f.geometry = r.Text(i, 5);
        if (!r.IsNull(i, 6)) f.volumeLabel = r.Text(i, 6);
        if (!r.IsNull(i, 7)) f.serial = static_cast<std::uint32_t>(r.Int(i, 7));
        f.oemName = r.Text(i, 8);
        f.fileCount = static_cast<int>(r.Int(i, 9));
        f.directoryCount = static_cast<int>(r.Int(i, 10));
        f.freeBytes = static_cast<std::uint64_t>(r.Int(i, 11));
        f.totalBytes = static_cast<std::uint64_t>(r.Int(i, 12));
        f.notes = SplitNotes(r.Text(i, 13));
        d.addedAt = r.Text(i, 14);
        d.verifiedAt = r.Text(i, 15);
        return d;
    }

    void AddSources(StoredDisk& d) {
        const Rows r = Query(
            "SELECT path, format, bytes, crc32, md5, sha1, added_at, verified_at FROM sources "
            "WHERE disk_id = $1 ORDER BY id",
            Params().Add(d.id));
        for (int i = 0; i < r.Count(); ++i) {
            StoredSource& s = d.sources.emplace_back();
            s.path = r.Text(i, 0);
            s.format = r.Text(i, 1);
            s.bytes = static_cast<std::uint64_t>(r.Int(i, 2));
            s.digests.crc32 = static_cast<std::uint32_t>(r.Int(i, 3));
            s.digests.md5 = r.Blob<16>(i, 4);
            s.digests.sha1 = r.Blob<20>(i, 5);
            s.addedAt = r.Text(i, 6);
            s.verifiedAt = r.Text(i, 7);
        }
        if (!d.sources.empty()) {
            d.facts.source = d.sources.front().path;
            d.facts.format = d.sources.front().format;
        }
    }

    PGconn* connection_ = nullptr;
};

}  // namespace

std::unique_ptr<Store> OpenPgStore(const std::string& url) {
    return std::make_unique<PgStore>(url);
}

}  // namespace tabry::collection
