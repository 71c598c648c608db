#pragma once
// A prepared SQLite statement with its parameters bound by position and its columns read by
// type: the only way the catalogue hands values to SQL.

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "collection/store.h"

namespace tabry::collection {

class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binding starts again at parameter 1 after a Reset.
    Statement& Bind(std::int64_t value);
    Statement& Bind(std::string_view text);
    Statement& Bind(std::span<const std::uint8_t> blob);
    Statement& BindNull();
    template <typename T>
    Statement& Bind(const std::optional<T>& value) {
        return value ? Bind(*value) : BindNull();
    }
    // True while a row is there to read; false at the end.
    bool Step();
    // Runs a statement that returns no rows, and resets it.
    void Run();
    void Reset();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;
    template <std::size_t Size>
    std::array<std::uint8_t, Size> Blob(int column) const {
        std::array<std::uint8_t, Size> out{};
        const auto* data =
            static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
        if (data != nullptr && sqlite3_column_bytes(statement_, column) == static_cast<int>(Size))
            std::copy_n(data, Size, out.begin());
        return out;
    }

  private:
    void Check(int code) const;
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    int next_ = 1;
};

// Runs SQL without parameters (schema, pragmas, transactions).
void Execute(sqlite3* db, const char* sql);

}  // namespace tabry::collection
