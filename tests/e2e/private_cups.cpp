/*
 * Runs a CUPS daemon in a temporary folder and drives it with the installed client programs. Start
 * makes the folders, then tries StartOnce a few times; each try picks a port, writes the
 * configuration for it, forks the daemon and polls until the port answers. The queue and print
 * commands name that port through Server, so they need a Start that returned true. pid_ is above
 * zero only while there is a child still to be reaped, and Stop relies on that.
 */
#include "e2e/private_cups.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "e2e/run_command.h"
#include "support/loopback_port.h"

namespace tabry::e2e {

namespace fs = std::filesystem;

namespace {

// Searched in this order, and the first match wins; PATH is not consulted.
constexpr const char* ProgramFolders[] = {"/usr/sbin", "/usr/bin", "/sbin", "/bin"};
constexpr auto StartLimit = std::chrono::seconds(20);
constexpr auto StopLimit = std::chrono::seconds(10);
constexpr auto PollInterval = std::chrono::milliseconds(50);
constexpr int StartAttempts = 3;  // a free port can be taken between the look and the bind
// In bytes and for each file, so Log returns at most 6000.
constexpr std::size_t LogTail = 3000;
// The configuration names these folders, and the daemon's output is opened in log, so they are
// made before the first attempt.
constexpr const char* Subfolders[] = {"conf", "spool", "spool/tmp", "cache", "state", "log"};

// The installed program of that name, or "".
std::string Find(const std::string& name) {
    for (const char* folder : ProgramFolders) {
        const fs::path path = fs::path(folder) / name;
        if (::access(path.c_str(), X_OK) == 0) return path.string();
    }
    return "";
}

// Connects and closes at once, sending nothing; a socket that cannot be made counts as a refusal.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return connected;
}

// A file that cannot be opened gives an empty string, so Log also works before the daemon has
// written anything.
std::string Tail(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > LogTail ? all.substr(all.size() - LogTail) : all;
}

}  // namespace

PrivateCups::~PrivateCups() {
    // The daemon must be gone before its folder is removed, or it could still write there. The
    // error code keeps remove_all from throwing out of a destructor.
    Stop();
    std::error_code ignored;
    if (!directory_.empty()) fs::remove_all(directory_, ignored);
}

std::string PrivateCups::Missing() {
    // Gives the first missing program only. Tests should ask this before Start, since the other
    // methods use what Find returns without checking for "".
    for (const char* program : {"cupsd", "lpadmin", "lp"}) {
        if (Find(program).empty()) return program;
    }
    return "";
}

bool PrivateCups::Start() {
    std::string pattern = (fs::temp_directory_path() / "tabry-cups-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the string itself, and makes the folder
    // accessible to its owner only, which is why the permissions are widened below.
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    directory_ = pattern;
    // The daemon's helpers run as the lp user when the test is root: they must reach the
    // folders.
    fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    for (const char* sub : Subfolders) fs::create_directories(directory_ / sub);
    for (int attempt = 0; attempt < StartAttempts; ++attempt) {
        if (StartOnce()) return true;
        // Ends a daemon that runs but never listened, before the next attempt takes a new port;
        // one that ended by itself is already reaped and this does nothing. With 20 seconds to
        // start and 10 to stop, three attempts can take about 90 seconds.
        Stop();
    }
    return false;
}

// Needs port_ to be set. Both files are overwritten on each attempt, and they are flushed and
// closed on return, before the daemon is forked.
void PrivateCups::WriteConfiguration() const {
    const std::string d = directory_.string();
    std::ofstream files(directory_ / "conf/cups-files.conf");
    // cupsd refuses to run its helpers as root.
    if (::geteuid() == 0) files << "User lp\nGroup lp\n";
    files << "SystemGroup lpadmin\n"
          << "ServerRoot " << d << "/conf\nRequestRoot " << d << "/spool\nTempDir " << d
          << "/spool/tmp\nCacheDir " << d << "/cache\nStateDir " << d << "/state\n"
          << "AccessLog " << d << "/log/access_log\nErrorLog " << d << "/log/error_log\n"
          << "PageLog " << d << "/log/page_log\n";
    std::ofstream daemon(directory_ / "conf/cupsd.conf");
    daemon << "Listen 127.0.0.1:" << port_ << "\n"
           << "ServerName 127.0.0.1\nLogLevel info\nBrowsing Off\nWebInterface No\n"
           << "DefaultAuthType None\n"
           << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
}

bool PrivateCups::StartOnce() {
    port_ = test::UnusedLoopbackPort();
    if (port_ == 0) return false;
    WriteConfiguration();
    // The strings are built before the fork, so that the child allocates no memory between fork
    // and exec; that could hang if another thread held the allocator's lock.
    const std::string cupsd = Find("cupsd");
    const std::string conf = (directory_ / "conf/cupsd.conf").string();
    const std::string files = (directory_ / "conf/cups-files.conf").string();
    const std::string output = (directory_ / "log/cupsd.out").string();
    pid_ = ::fork();
    // The child leaves this branch only through execl or _exit, so it never runs on into the
    // test's code. _exit also skips the exit handlers and buffered output copied from the parent.
    // With -f the daemon stays in the foreground, so pid_ is the daemon itself.
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // the daemon ends with the test, however it ends
        // Truncated each time: after several attempts this file holds the last one's output only.
        const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, STDIN_FILENO);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::execl(cupsd.c_str(), cupsd.c_str(), "-f", "-c", conf.c_str(), "-s", files.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid_ > 0 && WaitUntilListening();
}

bool PrivateCups::WaitUntilListening() {
    const auto deadline = std::chrono::steady_clock::now() + StartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Looking for an ended child first saves waiting out the full limit. The wait has reaped
        // it, so pid_ is cleared to keep Stop from signalling a number that may since belong to
        // another process.
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;  // it ended: the configuration or the port did not suit it
            return false;
        }
        if (Accepts(port_)) return true;
        std::this_thread::sleep_for(PollInterval);
    }
    // pid_ stays set here, as the daemon still runs and the caller has to stop it.
    return false;
}

void PrivateCups::Stop() {
    // Makes a repeated Stop harmless, and matters for kill: a pid of 0 would signal the test's own
    // process group, and -1 every process it may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + StopLimit;
    // waitpid both asks whether the daemon has ended and reaps it. After SIGKILL the wait blocks,
    // so no zombie is left.
    while (::waitpid(pid_, nullptr, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    pid_ = -1;
}

::testing::AssertionResult PrivateCups::AddRawQueue(const std::string& queue,
                                                    const std::string& uri) const {
    // The place of -E matters: after -p it enables the queue, while before it lpadmin would take
    // it as a request for encryption.
    const CommandResult added =
        RunCommand({Find("lpadmin"), "-h", Server(), "-p", queue, "-E", "-v", uri, "-m", "raw"});
    if (added.status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "lpadmin ended with status " << added.status << "; the daemon's log:\n"
           << Log();
}

::testing::AssertionResult PrivateCups::Administer(const std::vector<std::string>& command) const {
    std::vector<std::string> argv = {Find(command.front()), "-h", Server()};
    argv.insert(argv.end(), command.begin() + 1, command.end());
    const CommandResult done = RunCommand(argv);
    if (done.status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << command.front() << " ended with status " << done.status << "; the daemon's log:\n"
           << Log();
}

std::string PrivateCups::RawPrintCommand(const std::string& queue) const {
    // The parts are joined by spaces without quoting, so the queue name has to be a plain word.
    return Find("lp") + " -h " + Server() + " -d " + queue + " -o raw";
}

std::string PrivateCups::Server() const {
    // The port is that of the latest attempt, and 0 before Start.
    return "127.0.0.1:" + std::to_string(port_);
}

std::string PrivateCups::Log() const {
    return Tail(directory_ / "log/error_log") + Tail(directory_ / "log/cupsd.out");
}

}  // namespace tabry::e2e
