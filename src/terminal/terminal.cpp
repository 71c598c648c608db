#include "terminal/terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include "platform/screen_model.h"
#include "terminal/curses_library.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_restore.h"

namespace tabry {

namespace {

constexpr int EscapeDelayMs = 25;
// The size notice, word by word, with the sizes (never broken) in between.
constexpr std::array<std::string_view, 7> NeedsWords = {"Tabry", "needs", "a",    "terminal",
                                                        "of",    "at",    "least"};
constexpr std::array<std::string_view, 3> HasWords = {"This", "one", "is"};
constexpr std::array<std::string_view, 10> HowWords = {
    "Make", "the", "window", "larger", "(or", "its", "font", "smaller);", "F10", "quits."};
// How long a terminal asked to grow has to do so before the notice stands in.
constexpr int GrowWaitMs = 300;
constexpr std::size_t MostTermShown = 40;
constexpr int QuitKey = 10;
// The capabilities that give the terminal back, in the order sent, and those that take it
// again after a stop (the screen itself is drawn anew).
constexpr const char* RestoreCapabilities[] = {"op", "sgr0", "cnorm", "rmkx", "rmcup"};
constexpr const char* ResumeCapabilities[] = {"smcup", "enacs", "smkx", "civis"};

// The locale's character set is what the terminal is taken to show; it is never changed.
bool LocaleIsUtf8() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

bool NoColourWanted() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && value[0] != '\0';
}

// TERM is quoted cut short: a value of any length or content may stand there (the caller makes
// it safe to show).
std::string UnusableTerminal() {
    const char* value = std::getenv("TERM");
    std::string term = value != nullptr ? value : "";
    if (term.size() > MostTermShown) term = term.substr(0, MostTermShown) + "...";
    return "cannot use the terminal type \"" + term + "\"";
}

std::string SizeText(int rows, int cols) {
    return std::to_string(cols) + " x " + std::to_string(rows) + ".";
}

// Ctrl-S and Ctrl-Q are keys while the program runs, not XOFF and XON: with output flow
// control on, a Ctrl-S would hold every screen until a Ctrl-Q, the function keys seemingly
// dead meanwhile. ncurses is told these are the program's modes, so that it sets them again
// itself wherever it sets its modes; the shell's come back with the rest at the end.
termios WithoutFlowControl() {
    termios modes{};
    tcgetattr(STDOUT_FILENO, &modes);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
    Curses().defProgMode();
    return modes;
}

template <std::size_t N>
std::string SequenceOf(const char* const (&names)[N]) {
    std::string sequence;
    for (const char* name : names) sequence += TerminfoString(name);
    return sequence;
}

}  // namespace

std::vector<std::string> SizeNoticeLines(int width, int rows, int cols) {
    std::vector<std::string> noticeWords(NeedsWords.begin(), NeedsWords.end());
    noticeWords.push_back(SizeText(Screen::Rows, Screen::Cols));
    noticeWords.insert(noticeWords.end(), HasWords.begin(), HasWords.end());
    noticeWords.push_back(SizeText(rows, cols));
    noticeWords.insert(noticeWords.end(), HowWords.begin(), HowWords.end());
    std::vector<std::string> rowsOfText;
    for (const std::string& word : noticeWords) {
        if (!rowsOfText.empty() &&
            rowsOfText.back().size() + 1 + word.size() <= static_cast<std::size_t>(width)) {
            rowsOfText.back() += ' ';
            rowsOfText.back() += word;
        } else {
            rowsOfText.push_back(word);
        }
    }
    return rowsOfText;
}

Terminal::Terminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw std::runtime_error("standard input and output must be a terminal");
    utf8_ = LocaleIsUtf8();
    tcgetattr(STDOUT_FILENO, &shellModes_);
    // Armed before ncurses starts, so that it leaves the termination and stop signals to us.
    ArmTerminalRestore(STDOUT_FILENO, shellModes_);
    // The size is the terminal's own, always: LINES and COLUMNS left in the environment by a
    // shell or a script say nothing about the window the program is shown in, yet ncurses
    // would take them over the terminal's. (Its use_env and use_tioctl switches that ignore
    // them also stop it following a resize.)
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    const CursesLibrary& c = Curses();
    session_ = c.newterm(nullptr, stdout, stdin);
    // A terminal that cannot place the cursor cannot show the screen either.
    if (session_ == nullptr || TerminfoString("cup").empty()) {
        if (session_ != nullptr) {
            c.endwin();
            c.delscreen(session_);
        }
        tcsetattr(STDOUT_FILENO, TCSANOW, &shellModes_);
        DisarmTerminalRestore();
        throw std::runtime_error(UnusableTerminal());
    }
    SetTerminalRestoreSequence(SequenceOf(RestoreCapabilities));
    c.setEscdelay(EscapeDelayMs);
    c.cbreak();
    c.noecho();
    c.nonl();
    c.intrflush(c.Screen(), FALSE);
    c.keypad(c.Screen(), TRUE);
    c.typeahead(-1);
    // ncurses' start-up strings went out with the keypad's; where the terminal has no keypad
    // string they are still held, and hiding the cursor sends them. Otherwise the first screen
    // hides it, in the same write.
    const char* keypadStart = c.tigetstr("smkx");
    const bool startSent = keypadStart != nullptr && keypadStart != reinterpret_cast<char*>(-1);
    if (!startSent) c.cursSet(0);
    // A new window is marked as changed all over (and has not moved): marked as drawn it is
    // never refreshed by wgetch.
    c.wtouchln(c.Screen(), 0, getmaxy(c.Screen()), 0);
    const termios programModes = WithoutFlowControl();
    SetTerminalResumeSequence(SequenceOf(ResumeCapabilities), programModes);

    TerminalStrings strings = TerminalStrings::Current();
    // The colours are ANSI ones (setaf, setab); the terminal's own stay for what lies beyond
    // the screen and for the size notice.
    if (c.hasColors() && !NoColourWanted() && !strings.setaf.empty() && !strings.setab.empty())
        depth_ = colour::ChooseDepth(c.tigetnum("colors"), false);
    output_ =
        std::make_unique<TerminalOutput>(std::move(strings), depth_ != colour::ColourDepth::Mono);
    output_->SetSize(Curses().Lines(), Curses().Cols());
    if (!startSent) output_->AssumeCursorMode(CursorMode::Hidden);
    if (!BigEnough()) AskToGrow();
}

// The xterm window-size request (xterm, VTE terminals and others honour it), sent once, at the
// start: a terminal that grows reports it as a resize. One that does not meets the notice.
void Terminal::AskToGrow() {
    const CursesLibrary& c = Curses();
    const std::string request = "\x1b[8;" + std::to_string(std::max(c.Lines(), Screen::Rows)) +
                                ";" + std::to_string(std::max(c.Cols(), Screen::Cols)) + "t";
    Flush();
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, request.data() + sent, request.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
    c.wtimeout(c.Screen(), GrowWaitMs);
    wint_t ch = 0;
    // Keys typed meanwhile are dropped, as they would be while the notice stands.
    for (int kind; (kind = c.wgetWch(c.Screen(), &ch)) != ERR;) {
        if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
            output_->SetSize(Curses().Lines(), Curses().Cols());
            KeepNcursesQuiet();
            if (BigEnough()) return;
        }
    }
}

Terminal::~Terminal() {
    // Attributes and colours are left set between updates: the shell gets the terminal's own,
    // and the cursor.
    output_->Normal();
    output_->SetCursorMode(CursorMode::Normal);
    Flush();
    Curses().endwin();
    Curses().delscreen(session_);
    tcsetattr(STDOUT_FILENO, TCSANOW, &shellModes_);
    DisarmTerminalRestore();
}

void Terminal::KeepNcursesQuiet() {
    // A window that is untouched and has not moved is never refreshed by wgetch.
    Curses().wnoutrefresh(Curses().Screen());
}

bool Terminal::BigEnough() const {
    return Curses().Lines() >= Screen::Rows && Curses().Cols() >= Screen::Cols;
}

void Terminal::Flush() {
    output_->Flush(STDOUT_FILENO);
}

void Terminal::WaitUntilBigEnough() {
    KeyDecoder decoder;
    while (!BigEnough()) {
        ShowSizeNotice();
        const CursesLibrary& c = Curses();
        c.wtimeout(c.Screen(), -1);
        wint_t ch = 0;
        const int kind = c.wgetWch(c.Screen(), &ch);
        if (kind == ERR) {
            // After a stop the notice is drawn again, as the loop goes round.
            if (TakeTerminalResumed()) output_->Forget();
            CheckStillThere();
            continue;
        }
        if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
            output_->SetSize(Curses().Lines(), Curses().Cols());
            KeepNcursesQuiet();
            continue;
        }
        const RawInput input =
            kind == KEY_CODE_YES ? RawInput::KeyCode(static_cast<int>(ch)) : RawInput::Char(ch);
        for (const Key& key : decoder.Feed(input)) {
            if (key.IsFunction() && key.code == QuitKey) throw QuitAtSizeNotice{};
        }
    }
}

void Terminal::Resized() {
    output_->SetSize(Curses().Lines(), Curses().Cols());
    KeepNcursesQuiet();
    WaitUntilBigEnough();
    if (redraw_) redraw_();
}

void Terminal::CheckResumed() {
    if (!TakeTerminalResumed()) return;
    output_->Forget();
    Resized();
}

void Terminal::CheckStillThere() const {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        std::raise(SIGHUP);
}

void Terminal::ShowSizeNotice() {
    TerminalOutput& out = *output_;
    const int lines = Curses().Lines();
    const int cols = Curses().Cols();
    out.SetSize(lines, cols);
    out.SetCursorMode(CursorMode::Hidden);
    out.Normal();
    out.ClearScreen();
    const std::vector<std::string> notice = SizeNoticeLines(cols, lines, cols);
    for (int row = 0; row < lines && row < static_cast<int>(notice.size()); ++row) {
        out.MoveTo(row, 0);
        const std::string& line = notice[static_cast<std::size_t>(row)];
        for (std::size_t col = 0; col < line.size() && static_cast<int>(col) < cols; ++col)
            out.Put(std::string_view(&line[col], 1));
    }
    Flush();
}

}  // namespace tabry
