/*
 * Carries a prepared statement through its cycle: the Bind calls fill parameters from left to
 * right, Step walks the rows, and the last row, an error or Reset brings it back to parameter 1.
 * SQLite failures become StoreError with SQLite's message.
 */
#include "collection/sqlite_statement.h"

namespace tabry::collection {

// If this throws, the destructor does not run; SQLite leaves the handle null on a failed prepare,
// so nothing leaks.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    Check(sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                             SQLITE_PREPARE_PERSISTENT, &statement_, nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

void Statement::Check(int code) const {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        throw StoreError(sqlite3_errmsg(db_));
}

Statement& Statement::Bind(std::int64_t value) {
    Check(sqlite3_bind_int64(statement_, next_++, value));
    return *this;
}

Statement& Statement::Bind(std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the caller's text may be gone before
    // Step.
    Check(sqlite3_bind_text64(statement_, next_++, text.data(), text.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
    return *this;
}

Statement& Statement::Bind(std::span<const std::uint8_t> blob) {
    Check(sqlite3_bind_blob64(statement_, next_++, blob.data(), blob.size(), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::BindNull() {
    Check(sqlite3_bind_null(statement_, next_++));
    return *this;
}

// While this returns true the statement is still running: leaving early needs a Reset before new
// values can be bound.
bool Statement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    next_ = 1;
    if (code != SQLITE_DONE) {
        // Copied first, because the calls after it may replace the connection's message.
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(statement_);
        throw StoreError(message);
    }
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return false;
}

void Statement::Run() {
    while (Step()) {
    }
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    next_ = 1;
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::Text(int column) const {
    // The text is fetched before its length, since fetching may convert the value to UTF-8 and
    // change the byte count. NULL reads as an empty string; IsNull tells the two apart.
    const auto* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

void Execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before SQLite's buffer is freed, as the throw leaves no later
        // chance.
        const std::string message = error != nullptr ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw StoreError(message);
    }
}

}  // namespace tabry::collection
