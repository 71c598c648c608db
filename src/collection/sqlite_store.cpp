#include "collection/sqlite_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>

#include "collection/sqlite_schema.h"
#include "collection/sqlite_statement.h"

namespace tabry::collection {

namespace {

// How long a run waits for another that holds the database.
constexpr int BusyMilliseconds = 60000;
constexpr char NoteSeparator = '\n';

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
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = text.find(NoteSeparator, at);
        notes.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return notes;
}

std::int64_t Stamp(const FileRecord& f) {
    return (std::int64_t{f.date} << 16) | f.time;
}

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

// Columns of a files row joined with its directory and content, as FileColumns selects them.
constexpr const char* FileColumns =
    "f.disk_id, d.path, f.name, f.long_name, f.stamp, f.attributes, f.first_cluster, f.readable, "
    "c.size, c.crc32, c.md5, c.sha1";
constexpr const char* FileJoins =
    " FROM files f JOIN directories d ON d.id = f.directory_id"
    " LEFT JOIN contents c ON c.id = f.content_id";

// The files row from column `from` on.
FileHit ReadHit(const Statement& s, int from = 0) {
    const auto Int = [&s, from](int c) { return s.Int(from + c); };
    FileHit hit;
    hit.disk = Int(0);
    FileRecord& f = hit.file;
    f.directory = s.Text(from + 1);
    f.name = s.Text(from + 2);
    f.longName = s.Text(from + 3);
    const std::int64_t stamp = Int(4);
    f.date = static_cast<std::uint16_t>(stamp >> 16);
    f.time = static_cast<std::uint16_t>(stamp & 0xFFFF);
    f.attributes = static_cast<std::uint8_t>(Int(5));
    f.firstCluster = static_cast<std::uint32_t>(Int(6));
    f.readable = Int(7) != 0;
    if (!s.IsNull(from + 8)) {
        f.size = static_cast<std::uint32_t>(Int(8));
        f.digests.crc32 = static_cast<std::uint32_t>(Int(9));
        f.digests.md5 = s.Blob<16>(from + 10);
        f.digests.sha1 = s.Blob<20>(from + 11);
    }
    return hit;
}

class SqliteStore : public Store {
  public:
    explicit SqliteStore(const std::string& path) : path_(path) {
        const int code = sqlite3_open_v2(
            path.c_str(), &connection_.db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (code != SQLITE_OK) Fail("cannot be opened");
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
        Transaction transaction(db());
        const auto known = SourceRow(disk.source);
        const auto existing = DiskOfImage(disk.imageDigests, disk.imageBytes);
        if (known && existing && known->disk == *existing && known->digests == disk.sourceDigests) {
            transaction.Commit();
            return AddOutcome::Unchanged;
        }
        const std::int64_t id = existing ? *existing : InsertDisk(disk, now);
        if (known) {
            Prepared(
                "UPDATE sources SET disk_id = ?, format = ?, bytes = ?, crc32 = ?, md5 = ?, "
                "sha1 = ?, added_at = ?, verified_at = NULL WHERE path = ?")
                .Bind(id)
                .Bind(disk.format)
                .Bind(static_cast<std::int64_t>(disk.sourceBytes))
                .Bind(std::int64_t{disk.sourceDigests.crc32})
                .Bind(disk.sourceDigests.md5)
                .Bind(disk.sourceDigests.sha1)
                .Bind(now)
                .Bind(disk.source)
                .Run();
            if (known->disk != id) DropIfUnheld(known->disk);
        } else {
            Prepared(
                "INSERT INTO sources(disk_id, path, format, bytes, crc32, md5, sha1, added_at) "
                "VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
                .Bind(id)
                .Bind(disk.source)
                .Bind(disk.format)
                .Bind(static_cast<std::int64_t>(disk.sourceBytes))
                .Bind(std::int64_t{disk.sourceDigests.crc32})
                .Bind(disk.sourceDigests.md5)
                .Bind(disk.sourceDigests.sha1)
                .Bind(now)
                .Run();
        }
        transaction.Commit();
        if (known) return known->disk == id ? AddOutcome::Unchanged : AddOutcome::Replaced;
        return existing ? AddOutcome::NewSource : AddOutcome::Added;
    }

    std::vector<StoredDisk> Disks() override {
        std::vector<StoredDisk> disks;
        Statement& s = Prepared(DiskQuery("ORDER BY id"));
        while (s.Step()) disks.push_back(ReadDisk(s));
        for (StoredDisk& d : disks) AddSources(d);
        return disks;
    }

    std::optional<StoredDisk> Disk(std::int64_t id) override {
        Statement& s = Prepared(DiskQuery("WHERE id = ?"));
        s.Bind(id);
        if (!s.Step()) return std::nullopt;
        StoredDisk d = ReadDisk(s);
        s.Reset();
        AddSources(d);
        return d;
    }

    std::optional<std::int64_t> DiskOfSource(const std::string& path) override {
        const auto row = SourceRow(path);
        if (!row) return std::nullopt;
        return row->disk;
    }

    std::optional<std::int64_t> DiskOfImage(const Digests& digests, std::uint64_t bytes) override {
        Statement& s = Prepared("SELECT id FROM disks WHERE image_sha1 = ? AND image_bytes = ?");
        s.Bind(digests.sha1).Bind(static_cast<std::int64_t>(bytes));
        if (!s.Step()) return std::nullopt;
        const std::int64_t id = s.Int(0);
        s.Reset();
        return id;
    }

    std::vector<FileRecord> Files(std::int64_t disk) override {
        std::vector<FileRecord> files;
        Statement& s = Prepared(std::string("SELECT ") + FileColumns + FileJoins +
                                " WHERE f.disk_id = ? ORDER BY f.seq");
        s.Bind(disk);
        while (s.Step()) files.push_back(ReadHit(s).file);
        return files;
    }

    void Find(const std::string& foldedGlob,
              const std::function<void(const FileHit&)>& hit) override {
        Statement& s = Prepared(std::string("SELECT ") + FileColumns + FileJoins +
                                " WHERE f.folded GLOB ?1 OR f.folded_long GLOB ?1"
                                " ORDER BY f.disk_id, f.seq");
        s.Bind(foldedGlob);
        while (s.Step()) hit(ReadHit(s));
    }

    std::vector<DuplicateGroup> Duplicates() override {
        std::vector<DuplicateGroup> groups;
        std::map<std::int64_t, std::size_t> byContent;
        Statement& s = Prepared(std::string("SELECT f.content_id, ") + FileColumns + FileJoins +
                                " WHERE f.content_id IN (SELECT content_id FROM files"
                                " WHERE content_id IS NOT NULL GROUP BY content_id"
                                " HAVING count(DISTINCT disk_id) > 1)"
                                " ORDER BY c.size DESC, c.sha1, f.disk_id, f.seq");
        while (s.Step()) {
            const std::int64_t content = s.Int(0);
            FileHit hit = ReadHit(s, 1);
            auto [it, fresh] = byContent.try_emplace(content, groups.size());
            if (fresh) {
                groups.push_back({hit.file.size, hit.file.digests, {}});
            }
            groups[it->second].copies.push_back(std::move(hit));
        }
        return groups;
    }

    void MarkVerified(std::int64_t disk, const std::string& path, const std::string& now) override {
        Transaction transaction(db());
        Prepared("UPDATE disks SET verified_at = ? WHERE id = ?").Bind(now).Bind(disk).Run();
        Prepared("UPDATE sources SET verified_at = ? WHERE path = ?").Bind(now).Bind(path).Run();
        transaction.Commit();
    }

    std::vector<std::int64_t> DisksWithImage(const ContentKey& key) override {
        Statement& s =
            key.sha1 ? Prepared("SELECT id FROM disks WHERE image_sha1 = ? AND image_bytes = ?")
                     : Prepared("SELECT id FROM disks WHERE image_crc32 = ? AND image_bytes = ?");
        if (key.sha1) {
            s.Bind(*key.sha1);
        } else {
            s.Bind(std::int64_t{key.crc32.value_or(0)});
        }
        s.Bind(static_cast<std::int64_t>(key.size));
        std::vector<std::int64_t> ids;
        while (s.Step()) ids.push_back(s.Int(0));
        return ids;
    }

    std::vector<FileHit> FilesWithContent(const ContentKey& key) override {
        const std::string where =
            key.sha1 ? " WHERE c.sha1 = ? AND c.size = ?" : " WHERE c.crc32 = ? AND c.size = ?";
        Statement& s = Prepared(std::string("SELECT ") + FileColumns +
                                " FROM contents c JOIN files f ON f.content_id = c.id"
                                " JOIN directories d ON d.id = f.directory_id" +
                                where + " ORDER BY f.disk_id, f.seq");
        if (key.sha1) {
            s.Bind(*key.sha1);
        } else {
            s.Bind(std::int64_t{key.crc32.value_or(0)});
        }
        s.Bind(static_cast<std::int64_t>(key.size));
        std::vector<FileHit> hits;
        while (s.Step()) hits.push_back(ReadHit(s));
        return hits;
    }

  private:
    // A write transaction taken at once (BEGIN IMMEDIATE, waiting out another writer), rolled
    // back unless committed.
    class Transaction {
      public:
        explicit Transaction(sqlite3* db) : db_(db) { Execute(db_, "BEGIN IMMEDIATE"); }
        ~Transaction() {
            if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit() {
            Execute(db_, "COMMIT");
            done_ = true;
        }

      private:
        sqlite3* db_;
        bool done_ = false;
    };

    struct SourceFacts {
        std::int64_t disk = 0;
        Digests digests;
    };

    sqlite3* db() { return connection_.db; }

    [[noreturn]] void Fail(const std::string& what) {
        throw StoreError(
            "the catalogue " + path_ + " " + what + ": " +
            (connection_.db != nullptr ? sqlite3_errmsg(connection_.db) : "out of memory"));
    }

    Statement& Prepared(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it == statements_.end())
            it = statements_.emplace(sql, std::make_unique<Statement>(db(), sql)).first;
        it->second->Reset();
        return *it->second;
    }

    int UserVersion() {
        Statement s(db(), "PRAGMA user_version");
        return s.Step() ? static_cast<int>(s.Int(0)) : 0;
    }

    void Migrate() {
        if (UserVersion() == SchemaVersion) return;
        Transaction transaction(db());
        const int version = UserVersion();
        if (version > SchemaVersion)
            throw StoreError("it was made by a newer tabry-catalogue (schema " +
                             std::to_string(version) + "; this one knows schemas up to " +
                             std::to_string(SchemaVersion) + ")");
        if (version == 0) {
            Statement tables(db(), "SELECT count(*) FROM sqlite_master");
            if (tables.Step() && tables.Int(0) > 0)
                throw StoreError("it is an SQLite database of something else");
        }
        for (int v = version; v < SchemaVersion; ++v) Execute(db(), Migrations[v]);
        Execute(db(), ("PRAGMA user_version = " + std::to_string(SchemaVersion)).c_str());
        transaction.Commit();
    }

    std::optional<SourceFacts> SourceRow(const std::string& path) {
        Statement& s = Prepared("SELECT disk_id, crc32, md5, sha1 FROM sources WHERE path = ?");
        s.Bind(path);
        if (!s.Step()) return std::nullopt;
        SourceFacts facts;
        facts.disk = s.Int(0);
        facts.digests.crc32 = static_cast<std::uint32_t>(s.Int(1));
        facts.digests.md5 = s.Blob<16>(2);
        facts.digests.sha1 = s.Blob<20>(3);
        s.Reset();
        return facts;
    }

    std::int64_t InsertDisk(const DiskRecord& disk, const std::string& now) {
        Statement& s = Prepared(
            "INSERT INTO disks(image_bytes, image_crc32, image_md5, image_sha1, geometry, volume, "
            "serial, oem, file_count, directory_count, free_bytes, total_bytes, notes, added_at) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        s.Bind(static_cast<std::int64_t>(disk.imageBytes))
            .Bind(std::int64_t{disk.imageDigests.crc32})
            .Bind(disk.imageDigests.md5)
            .Bind(disk.imageDigests.sha1)
            .Bind(disk.geometry)
            .Bind(disk.volumeLabel)
            .Bind(disk.serial ? std::optional<std::int64_t>(*disk.serial) : std::nullopt)
            .Bind(disk.oemName)
            .Bind(std::int64_t{disk.fileCount})
            .Bind(std::int64_t{disk.directoryCount})
            .Bind(static_cast<std::int64_t>(disk.freeBytes))
            .Bind(static_cast<std::int64_t>(disk.totalBytes))
            .Bind(JoinNotes(disk.notes))
            .Bind(now)
            .Run();
        const std::int64_t id = sqlite3_last_insert_rowid(db());
        InsertFiles(id, disk.files);
        return id;
    }

    void InsertFiles(std::int64_t disk, const std::vector<FileRecord>& files) {
        std::map<std::string, std::int64_t> directories;
        Statement& dir = Prepared("INSERT INTO directories(disk_id, path) VALUES(?, ?)");
        Statement& content = Prepared(
            "INSERT INTO contents(size, crc32, md5, sha1) VALUES(?, ?, ?, ?) "
            "ON CONFLICT(sha1, size) DO UPDATE SET size = excluded.size RETURNING id");
        Statement& file = Prepared(
            "INSERT INTO files(disk_id, seq, directory_id, name, long_name, folded, folded_long, "
            "stamp, attributes, first_cluster, readable, content_id) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        std::int64_t seq = 0;
        for (const FileRecord& f : files) {
            auto [it, fresh] = directories.try_emplace(f.directory, 0);
            if (fresh) {
                dir.Bind(disk).Bind(f.directory).Run();
                it->second = sqlite3_last_insert_rowid(db());
            }
            std::optional<std::int64_t> contentId;
            if (!f.IsDirectory() && f.readable) {
                content.Bind(std::int64_t{f.size})
                    .Bind(std::int64_t{f.digests.crc32})
                    .Bind(f.digests.md5)
                    .Bind(f.digests.sha1);
                if (content.Step()) contentId = content.Int(0);
                content.Reset();
            }
            const bool hasLong = !f.longName.empty();
            file.Bind(disk)
                .Bind(seq++)
                .Bind(it->second)
                .Bind(f.name)
                .Bind(hasLong ? std::optional<std::string_view>(f.longName) : std::nullopt)
                .Bind(FoldName(f.name))
                .Bind(hasLong ? std::optional<std::string>(FoldName(f.longName)) : std::nullopt)
                .Bind(Stamp(f))
                .Bind(std::int64_t{f.attributes})
                .Bind(std::int64_t{f.firstCluster})
                .Bind(std::int64_t{f.readable})
                .Bind(contentId)
                .Run();
        }
    }

    // A disk that no source holds any more leaves the catalogue, and contents no file has.
    void DropIfUnheld(std::int64_t disk) {
        Statement& s = Prepared("SELECT count(*) FROM sources WHERE disk_id = ?");
        s.Bind(disk);
        const bool held = s.Step() && s.Int(0) > 0;
        s.Reset();
        if (held) return;
        Prepared("DELETE FROM files WHERE disk_id = ?").Bind(disk).Run();
        Prepared("DELETE FROM directories WHERE disk_id = ?").Bind(disk).Run();
        Prepared("DELETE FROM disks WHERE id = ?").Bind(disk).Run();
        Prepared(
            "DELETE FROM contents WHERE NOT EXISTS "
            "(SELECT 1 FROM files WHERE files.content_id = contents.id)")
            .Run();
    }

    static std::string DiskQuery(const std::string& tail) {
        return "SELECT id, image_bytes, image_crc32, image_md5, image_sha1, geometry, volume, "
               "serial, oem, file_count, directory_count, free_bytes, total_bytes, notes, "
               "added_at, verified_at FROM disks " +
               tail;
    }

    static StoredDisk ReadDisk(const Statement& s) {
        StoredDisk d;
        d.id = s.Int(0);
        DiskRecord& r = d.facts;
        r.imageBytes = static_cast<std::uint64_t>(s.Int(1));
        r.imageDigests.crc32 = static_cast<std::uint32_t>(s.Int(2));
        r.imageDigests.md5 = s.Blob<16>(3);
        r.imageDigests.sha1 = s.Blob<20>(4);
        r.geometry = s.Text(5);
        if (!s.IsNull(6)) r.volumeLabel = s.Text(6);
        if (!s.IsNull(7)) r.serial = static_cast<std::uint32_t>(s.Int(7));
        r.oemName = s.Text(8);
        r.fileCount = static_cast<int>(s.Int(9));
        r.directoryCount = static_cast<int>(s.Int(10));
        r.freeBytes = static_cast<std::uint64_t>(s.Int(11));
        r.totalBytes = static_cast<std::uint64_t>(s.Int(12));
        r.notes = SplitNotes(s.Text(13));
        d.addedAt = s.Text(14);
        d.verifiedAt = s.Text(15);
        return d;
    }

    void AddSources(StoredDisk& d) {
        Statement& s = Prepared(
            "SELECT path, format, bytes, crc32, md5, sha1, added_at, verified_at FROM sources "
            "WHERE disk_id = ? ORDER BY id");
        s.Bind(d.id);
        while (s.Step()) {
            StoredSource& source = d.sources.emplace_back();
            source.path = s.Text(0);
            source.format = s.Text(1);
            source.bytes = static_cast<std::uint64_t>(s.Int(2));
            source.digests.crc32 = static_cast<std::uint32_t>(s.Int(3));
            source.digests.md5 = s.Blob<16>(4);
            source.digests.sha1 = s.Blob<20>(5);
            source.addedAt = s.Text(6);
            source.verifiedAt = s.Text(7);
        }
        if (!d.sources.empty()) {
            d.facts.source = d.sources.front().path;
            d.facts.format = d.sources.front().format;
        }
    }

    std::string path_;
    Connection connection_;
    std::map<std::string, std::unique_ptr<Statement>> statements_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) {
    return std::make_unique<SqliteStore>(path);
}

}  // namespace tabry::collection
