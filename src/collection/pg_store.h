#pragma once
// The catalogue on a PostgreSQL server (libpq), for a collection shared by several machines:
// the same tables as the SQLite catalogue in the server's types, a schema version in a table
// of its own, and each disk in one transaction that holds the writers' lock, so that two runs
// at once store one after the other. The location is a libpq URL (postgresql://...); it may
// hold a password, and is never shown.

#include <memory>
#include <string>

#include "collection/store.h"

namespace tabry::collection {

[[nodiscard]] std::unique_ptr<Store> OpenPgStore(const std::string& url);

}  // namespace tabry::collection
