#pragma once
// Runs the built tabry-catalogue on a private database in a scratch folder, and makes the
// floppy images the tests catalogue (with mkfs.fat and mtools).

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/fat_fixture.h"

namespace tabry::test {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program (no shell), its standard output and error caught.
RunResult RunCaught(const std::vector<std::string>& argv);

// Where a rig keeps its catalogue.
enum class Backend { Sqlite, Postgres };
inline const char* BackendName(Backend b) {
    return b == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// Names the instances of a test over the backends.
struct BackendNamer {
    template <typename Info>
    std::string operator()(const Info& instance) const {
        return BackendName(instance.param);
    }
};

class CatalogueRig {
  public:
    explicit CatalogueRig(Backend backend = Backend::Sqlite);
    // False when the backend cannot be had here (no PostgreSQL server starts); Why() says why.
    bool Ready() const { return !db_.empty(); }
    const std::string& Why() const { return why_; }
    // The database file, or the server database's URL.
    const std::string& Db() const { return db_; }
    const ScratchDir& Dir() const { return dir_; }
    // tabry-catalogue --db=DB ARGS...
    RunResult Run(const std::vector<std::string>& args) const;
    // The JSON objects of the lines of `--json` output.
    static std::vector<nlohmann::json> Lines(const std::string& out);
    // A copy of an image under `name` in the scratch folder; its path.
    std::string Keep(const FatImage& image, const std::string& name) const;

  private:
    ScratchDir dir_;
    std::string db_;
    std::string why_;
};

// Skips a test whose rig's backend cannot be had, saying why.
#define TABRY_REQUIRE_BACKEND(rig)                       \
    do {                                                 \
        if (!(rig).Ready()) GTEST_SKIP() << (rig).Why(); \
    } while (0)

}  // namespace tabry::test
