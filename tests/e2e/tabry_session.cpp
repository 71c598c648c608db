/*
 * Runs the program in a private tmux server and learns what it did from files in one temporary
 * directory. The constructor writes the logo and the tmux configuration, then starts a pane whose
 * script records the process id, the exit status and the terminal modes. The other methods send
 * keys through tmux, capture the pane or read those files. The status file marks the end of the
 * program, so WaitForExit belongs before SttyAfterExit.
 */
#include "e2e/tabry_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "e2e/run_command.h"

namespace tabry::e2e {

namespace {

constexpr int Columns = 80;
constexpr const char* SessionName = "tabry";
// Bounds a single wait; QuitWithF10 makes two in a row and can take about 30 seconds.
constexpr auto TimeLimit = std::chrono::seconds(15);
constexpr auto PollInterval = std::chrono::milliseconds(20);
constexpr int LogoItems = 47;
// What the closing screen shows at row 23, column 27 while it waits for a key.
constexpr const char* ClosingPrompt = " PRESS any key to go to DOS ";

// Files in the session's directory.
constexpr const char* LogoFile = "WIDELOGO.TXT";
constexpr const char* PrinterFile = "lpt1.prn";
constexpr const char* ConfigFile = "tmux.conf";
constexpr const char* SocketFile = "tmux.sock";
constexpr const char* PidFile = "tabry.pid";
// The script renames the finished part file to this name after writing the terminal modes, so once
// it exists both the status and stty.txt are complete.
constexpr const char* StatusFile = "status";
constexpr const char* StatusPartFile = "status.part";  // becomes StatusFile once complete
constexpr const char* SttyFile = "stty.txt";

// The tmux server of a session: no status line (the pane is the whole window), a plain shell,
// and the terminal type under test.
std::string Config(const std::string& term) {
    return "set -g status off\n"
           "set -g default-shell /bin/sh\n"
           "set -g default-terminal " +
           term + "\n";
}

// A file that cannot be opened reads as an empty string, which Signal relies on. Binary mode keeps
// printer bytes unchanged.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tabry-e2e-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so the same string is returned
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary directory");
    return pattern;
}

}  // namespace

std::string StandardLogo() {
    std::string logo;
    for (int item = 1; item <= LogoItems; ++item)
        logo += "Logo line " + std::to_string(item) + "\r\n";
    return logo;
}

bool TabrySession::Available() {
    // An empty configured path and a file that may not be executed both count as tmux missing.
    return TABRY_TMUX[0] != '\0' && access(TABRY_TMUX, X_OK) == 0;
}

TabrySession::TabrySession(SessionOptions options) : directory_(MakeDirectory()) {
    socket_ = (directory_ / SocketFile).string();
    if (options.logo) WriteFile(directory_ / LogoFile, *options.logo);
    // Has to exist before the next command, which starts the server that reads it.
    WriteFile(directory_ / ConfigFile, Config(options.term));
    // With -d the command returns while the pane runs on, so the program may not have drawn
    // anything yet when the constructor ends; callers wait for what they need.
    Tmux({"-f", (directory_ / ConfigFile).string(), "new-session", "-d", "-x",
          std::to_string(Columns), "-y", std::to_string(options.rows), "-s", SessionName,
          PaneCommand(options)});
}

TabrySession::~TabrySession() {
    // The server goes first, so that the pane is no longer in use when its directory is deleted.
    // The error code keeps remove_all from throwing out of the destructor.
    Tmux({"kill-server"});
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

// The pane runs the program under a small shell script that afterwards records the exit
// status and the terminal modes, then keeps the pane open for capturing. The inner shell
// writes its process id and then becomes the program, so the id is the program's own.
std::string TabrySession::PaneCommand(const SessionOptions& options) const {
    const auto in = [this](const char* file) { return ShellQuote((directory_ / file).string()); };
    // The exec keeps the process id just written. env -i drops the inherited environment, so the
    // variables of whoever runs the tests cannot change the result; TERM is passed on as tmux set
    // it.
    std::string program = "echo $$ > " + in(PidFile) + "; exec env -i PATH=/usr/bin:/bin HOME=" +
                          ShellQuote(directory_.string()) +
                          " TERM=\"$TERM\" LC_ALL=C.UTF-8 TABRY_LPT1=" +
                          (options.printer ? ShellQuote(*options.printer) : in(PrinterFile));
    for (const std::string& variable : options.environment) program += " " + ShellQuote(variable);
    program += " " + ShellQuote(options.binary);
    // Each word is quoted here for the inner shell, and the whole line is quoted once more for the
    // outer one, so spaces and quotes in an argument survive both.
    for (const std::string& argument : options.arguments) program += " " + ShellQuote(argument);
    // The wrapper traps SIGINT (a Ctrl-C reaches the whole process group) so that it outlives
    // the program; the program itself gets the default action, as from any shell.
    return "trap : INT; cd " + ShellQuote(directory_.string()) + " && sh -c " +
           ShellQuote(program) + "; echo $? > " + in(StatusPartFile) + "; stty -a > " +
           in(SttyFile) + "; mv " + in(StatusPartFile) + " " + in(StatusFile) +
           "; exec sleep 86400";
}

std::vector<std::string> TabrySession::Tmux(std::vector<std::string> arguments) const {
    // Naming the socket in each command keeps it on this session's server, away from other
    // sessions and the user's own tmux.
    arguments.insert(arguments.begin(), {TABRY_TMUX, "-S", socket_});
    const CommandResult result = RunCommand(arguments);
    std::vector<std::string> lines;
    std::istringstream out(result.output);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
}

std::string TabrySession::Query(const std::string& format) const {
    const auto lines = Tmux({"display-message", "-p", "-t", SessionName, format});
    // No output, as when the server cannot be reached, gives an empty string.
    return lines.empty() ? std::string() : lines.front();
}

void TabrySession::Keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments = {"send-keys", "-t", SessionName};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    Tmux(arguments);
}

void TabrySession::Type(const std::string& text) const {
    // -l sends the text literally, so "Enter" is typed as five letters, and -- lets it begin with
    // a dash.
    Tmux({"send-keys", "-t", SessionName, "-l", "--", text});
}

void TabrySession::Resize(int columns, int rows) const {
    Tmux({"resize-window", "-t", SessionName, "-x", std::to_string(columns), "-y",
          std::to_string(rows)});
}

void TabrySession::Signal(int signal) const {
    const std::string pid = ReadFile(directory_ / PidFile);
    // Until the inner shell has written its id there is nothing to signal, and stol would throw on
    // the empty text.
    if (!pid.empty()) kill(static_cast<pid_t>(std::stol(pid)), signal);
}

int TabrySession::KeysWaiting() const {
    const std::string tty = Query("#{pane_tty}");
    // O_NOCTTY keeps the pane's terminal from becoming the test's controlling terminal. If opening
    // or asking fails, the answer is 0, the same as for an empty queue.
    const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    int waiting = 0;
    if (::ioctl(fd, FIONREAD, &waiting) != 0) waiting = 0;
    ::close(fd);
    return waiting;
}

std::string TabrySession::PaneTitle() const {
    return Query("#{pane_title}");
}

bool TabrySession::Ended() const {
    return std::filesystem::exists(directory_ / StatusFile);
}

PaneCapture TabrySession::Capture() const {
    // -e keeps the colours and -N the trailing spaces, which can carry a background colour of
    // their own.
    const CommandResult result = RunCommand(
        {TABRY_TMUX, "-S", socket_, "capture-pane", "-p", "-e", "-N", "-t", SessionName});
    return PaneCapture::Parse(result.output, Columns);
}

std::string TabrySession::History() const {
    // "-S -" starts at the oldest line of the history rather than at the top of the visible pane.
    return RunCommand(
               {TABRY_TMUX, "-S", socket_, "capture-pane", "-p", "-S", "-", "-t", SessionName})
        .output;
}

bool TabrySession::WaitUntil(const std::function<bool(const PaneCapture&)>& done) const {
    return WaitUntil(done, TimeLimit);
}

bool TabrySession::WaitUntil(const std::function<bool(const PaneCapture&)>& done,
                             std::chrono::seconds timeLimit) const {
    const auto limit = std::chrono::steady_clock::now() + timeLimit;
    for (;;) {
        // The pane is tested before the clock, so `done` runs at least once, and once more after
        // the last sleep. The steady clock keeps the limit right when the system time changes.
        if (done(Capture())) return true;
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(PollInterval);
    }
}

std::optional<int> TabrySession::WaitForExit() const {
    const auto limit = std::chrono::steady_clock::now() + TimeLimit;
    while (!std::filesystem::exists(directory_ / StatusFile)) {
        if (std::chrono::steady_clock::now() > limit) return std::nullopt;
        std::this_thread::sleep_for(PollInterval);
    }
    // The rename guarantees a complete number here, so stoi does not meet a half-written file.
    return std::stoi(ReadFile(directory_ / StatusFile));
}

std::optional<int> TabrySession::QuitWithF10() const {
    Keys({"F10"});
    // F10 may end the program at once or lead to the closing screen. Waiting for either keeps
    // Enter from arriving before the prompt stands; 28 is the prompt's width in cells and must
    // change with its text.
    const auto endedOrAsking = [this](const PaneCapture& pane) {
        return std::filesystem::exists(directory_ / StatusFile) ||
               pane.Text(23, 27, 28) == ClosingPrompt;
    };
    WaitUntil(endedOrAsking);
    // Skipped when the program has ended by itself, since the pane then runs only the sleep.
    if (!std::filesystem::exists(directory_ / StatusFile)) Keys({"Enter"});
    return WaitForExit();
}

std::string TabrySession::SttyAfterExit() const {
    return ReadFile(directory_ / SttyFile);
}

bool TabrySession::AlternateScreen() const {
    return Query("#{alternate_on}") == "1";
}

std::string TabrySession::PrinterBytes() const {
    // Empty when the options named another printer, because the program then does not write to
    // this file.
    return ReadFile(directory_ / PrinterFile);
}

bool StandsOnPane(const PaneCapture& pane, const std::vector<ScreenText>& texts) {
    for (const ScreenText& t : texts) {
        // Measured in screen cells, not bytes, because a UTF-8 character can take several bytes.
        // An empty list of texts counts as standing.
        if (pane.Text(t.row, t.col, CellCount(t.text)) != t.text) return false;
    }
    return true;
}

::testing::AssertionResult ShowsTexts(const TabrySession& session,
                                      const std::vector<ScreenText>& texts) {
    // All texts must stand in the same capture; seeing them one after another is not enough.
    const auto allThere = [&texts](const PaneCapture& pane) { return StandsOnPane(pane, texts); };
    if (session.WaitUntil(allThere)) return ::testing::AssertionSuccess();
    // A fresh capture, taken after the wait gave up; the first text missing from it is the one
    // reported.
    const PaneCapture pane = session.Capture();
    for (const ScreenText& t : texts) {
        if (pane.Text(t.row, t.col, CellCount(t.text)) == t.text) continue;
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "row " << t.row << ", column " << t.col << ": expected \"" << t.text
                << "\"\n  the row holds: \"" << pane.Row(t.row) << "\"\n  the pane:\n";
        for (int row = 1; row <= pane.Rows(); ++row) failure << "  |" << pane.Row(row) << "|\n";
        return failure;
    }
    // Reached when the last capture does hold every text although none did within the time limit.
    return ::testing::AssertionFailure() << "the texts never stood all at once";
}

}  // namespace tabry::e2e
