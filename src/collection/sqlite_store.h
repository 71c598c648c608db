#pragma once
// The catalogue in an SQLite database file: WAL mode and a busy time-out, so that several
// runs share one file; a schema version (PRAGMA user_version) with the migrations from each
// version to the next; a newer schema, a file that is no database or a database of something
// else refused, never written.

#include <memory>
#include <string>

#include "collection/store.h"

namespace tabry::collection {

[[nodiscard]] std::unique_ptr<Store> OpenSqliteStore(const std::string& path);

}  // namespace tabry::collection
