/*
 * This is the process side of the catalogue tests. A rig picks a database, Keep places images in
 * its directory, Run starts the catalogue program on that database, and Lines parses the JSON it
 * prints. RunCaught does the spawning and is also usable for other programs.
 */
#include "collection/catalogue_rig.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "collection/private_postgres.h"

namespace tabry::test {

RunResult RunCaught(const std::vector<std::string>& argv) {
    const ScratchDir scratch;
    const std::string out = scratch.Path() + "/out";
    const std::string err = scratch.Path() + "/err";
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers refer to the caller's strings, which outlive the spawn; the cast is needed
    // because posix_spawnp takes char* arguments.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Output goes to files instead of pipes, so a child with much output cannot block on a full
    // pipe while the parent waits.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    RunResult result;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        // A failed spawn or a child ended by a signal leaves result.status at its initial value.
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadWholeFile(out);
    result.err = ReadWholeFile(err);
    return result;
}

CatalogueRig::CatalogueRig(Backend backend) {
    if (backend == Backend::Sqlite) {
        db_ = dir_.Path() + "/catalogue.sqlite";
    } else if (auto url = FreshPostgresDatabase(why_)) {
        db_ = *url;
    }
}

RunResult CatalogueRig::Run(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{TABRY_CATALOGUE_BINARY, "--db=" + db_};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCaught(argv);
}

std::vector<nlohmann::json> CatalogueRig::Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    // Every line must be JSON, since parse throws on anything else, an empty line included.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::string CatalogueRig::Keep(const FatImage& image, const std::string& name) const {
    std::string path = dir_.Path() + "/" + name;
    std::filesystem::copy_file(image.Path(), path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}

}  // namespace tabry::test
