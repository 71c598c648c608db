#pragma once
// A PostgreSQL server of the tests' own: initdb and pg_ctl in a scratch folder, reached through
// a Unix socket there and no TCP port, started at its first use and stopped when the tests end.
// Run as root, the server runs as the user nobody (PostgreSQL refuses root).

#include <optional>
#include <string>

namespace tabry::test {

// The libpq URL of a new, empty database on the server; nothing, with `why` said, when the
// server cannot start here.
std::optional<std::string> FreshPostgresDatabase(std::string& why);

}  // namespace tabry::test
