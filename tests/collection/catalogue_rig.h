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

class CatalogueRig {
  public:
    CatalogueRig();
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
};

}  // namespace tabry::test
