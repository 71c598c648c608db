/*
 * Runs one PostgreSQL server for the whole test process and makes a new database on it for each
 * request. The first call of FreshPostgresDatabase constructs the static Server, which makes a
 * scratch folder, runs initdb and then starts the server. If a step fails, its reason is stored
 * and every later call returns it without another try. Otherwise Fresh connects to the `postgres`
 * database, creates a numbered one and returns its URL. The destructor runs at process exit, stops
 * the server and removes the folder.
 */
#include "collection/private_postgres.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "collection/catalogue_rig.h"

namespace tabry::test {

namespace {

// A server program by its name: on the PATH, else in Debian's versioned folder of the server
// (/usr/lib/postgresql/VERSION/bin), which Debian does not put on the PATH; the newest wins.
std::string ServerTool(const std::string& name) {
    namespace fs = std::filesystem;
    std::string found = name;
    // With an error code the iterator does not throw when the folder is missing: the loop runs
    // zero times and the bare name is left for the PATH to resolve.
    std::error_code error;
    for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", error)) {
        const fs::path tool = version.path() / "bin" / name;
        if (fs::exists(tool, error) && (found == name || tool.string() > found))
            found = tool.string();
    }
    return found;
}

class Server {
  public:
    Server() {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char templ[] = "/tmp/tabry-pg-XXXXXX";
        if (::mkdtemp(templ) == nullptr) {
            why_ = "no scratch folder";
            return;
        }
        dir_ = templ;
        // mkdtemp gives the folder to its creator alone, so root has to open it before `nobody`
        // can create the data folder, log and socket there.
        if (::geteuid() == 0) {
            prefix_ = {"runuser", "-u", "nobody", "--"};
            std::filesystem::permissions(dir_, std::filesystem::perms::all);
        }
        const RunResult init =
            Tool({ServerTool("initdb"), "-D", dir_ + "/data", "-A", "trust", "-U", "postgres"});
        if (init.status != 0) {
            why_ = "initdb fails: " + init.err.substr(0, 300);
            return;
        }
        // `-w` returns only when the server is up, so Fresh can connect as soon as `running_` is
        // set.
        const RunResult start =
            Tool({ServerTool("pg_ctl"), "-D", dir_ + "/data", "-l", dir_ + "/log", "-w", "-o",
                  "-k " + dir_ + " -c listen_addresses=''", "start"});
        if (start.status != 0) {
            why_ = "pg_ctl start fails: " + start.err.substr(0, 300);
            return;
        }
        running_ = true;
    }
    ~Server() {
        // The stop must come before the folder is removed. An immediate stop skips the orderly
        // shutdown, which is enough for data that is deleted next.
        if (running_) Tool({ServerTool("pg_ctl"), "-D", dir_ + "/data", "-m", "immediate", "stop"});
        std::error_code error;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, error);
    }
    // A copy would stop the server and delete its folder a second time.
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::optional<std::string> Fresh(std::string& why) {
        if (!running_) {
            why = why_;
            return std::nullopt;
        }
        // The counter rises even when the creation then fails, so no name is tried twice; the
        // first is catalogue1.
        const std::string name = "catalogue" + std::to_string(++databases_);
        PGconn* admin = PQconnectdb(Url("postgres").c_str());
        bool made = PQstatus(admin) == CONNECTION_OK;
        if (made) {
            PGresult* r = PQexec(admin, ("CREATE DATABASE " + name).c_str());
            made = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        // libpq wants PQfinish for a failed connection too, so this stands outside the branch.
        PQfinish(admin);
        if (!made) {
            why = "the server makes no database";
            return std::nullopt;
        }
        return Url(name);
    }

  private:
    RunResult Tool(std::vector<std::string> argv) const {
        argv.insert(argv.begin(), prefix_.begin(), prefix_.end());
        return RunCaught(argv);
    }
    // The host part is left empty and `host` is given as a parameter: libpq takes a value that
    // begins with a slash as the folder of a Unix socket.
    std::string Url(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + dir_ + "&user=postgres";
    }

    std::string dir_;
    std::vector<std::string> prefix_;
    std::string why_;
    bool running_ = false;
    int databases_ = 0;
};

}  // namespace

std::optional<std::string> FreshPostgresDatabase(std::string& why) {
    static Server server;
    return server.Fresh(why);
}

}  // namespace tabry::test
