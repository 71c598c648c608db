#include "platform/terminal.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include "platform/key_decoder.h"
#include "platform/screen_model.h"
#include "platform/terminal_restore.h"

#include <curses.h>
#include <term.h>

namespace tabry {

namespace {

constexpr int EscapeDelayMs = 25;
// The size notice, word by word; the size itself is never broken.
constexpr std::array<std::string_view, 8> SizeNoticeWords = {"Tabry", "needs", "a",     "terminal",
                                                             "of",    "at",    "least", "80 x 25."};
constexpr int QuitKey = 10;
// The capabilities that give the terminal back, in the order sent.
constexpr const char* RestoreCapabilities[] = {"sgr0", "cnorm", "rmkx", "rmcup"};

// The locale's character set is what the terminal is taken to show; it is never changed.
bool LocaleIsUtf8() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

bool NoColourWanted() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && value[0] != '\0';
}

// A capability's string without its padding ("$<5>"), which only a real-time writer honours.
std::string CapabilityText(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    std::string text;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        text.push_back(*p);
    }
    return text;
}

std::string UnusableTerminal() {
    const char* term = std::getenv("TERM");
    return std::string("cannot use the terminal type \"") + (term != nullptr ? term : "") + "\"";
}

std::string RestoreSequence() {
    std::string sequence;
    for (const char* name : RestoreCapabilities) sequence += CapabilityText(name);
    return sequence;
}

}  // namespace

std::vector<std::string> SizeNoticeLines(int width) {
    std::vector<std::string> rows;
    for (const std::string_view word : SizeNoticeWords) {
        if (!rows.empty() &&
            rows.back().size() + 1 + word.size() <= static_cast<std::size_t>(width)) {
            rows.back() += ' ';
            rows.back() += word;
        } else {
            rows.emplace_back(word);
        }
    }
    return rows;
}

Terminal::Terminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw std::runtime_error("standard input and output must be a terminal");
    utf8_ = LocaleIsUtf8();
    tcgetattr(STDOUT_FILENO, &shellModes_);
    // Armed before ncurses starts, so that it leaves the termination signals to us.
    ArmTerminalRestore(STDOUT_FILENO, shellModes_);
    session_ = newterm(nullptr, stdout, stdin);
    // A terminal that cannot place the cursor cannot show the screen either.
    if (session_ == nullptr || CapabilityText("cup").empty()) {
        if (session_ != nullptr) {
            endwin();
            delscreen(session_);
        }
        tcsetattr(STDOUT_FILENO, TCSANOW, &shellModes_);
        DisarmTerminalRestore();
        throw std::runtime_error(UnusableTerminal());
    }
    SetTerminalRestoreSequence(RestoreSequence());
    set_escdelay(EscapeDelayMs);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    typeahead(-1);
    leaveok(stdscr, TRUE);
    curs_set(0);
    if (has_colors() && !NoColourWanted()) {
        start_color();
        // Pair 0 keeps the terminal's own colours: the margin beyond the 80 x 25 screen and the
        // size notice show in them, and resetting to them after each update costs fewer bytes.
        use_default_colors();
        depth_ = colour::ChooseDepth(COLORS, false);
    }
}

Terminal::~Terminal() {
    endwin();
    delscreen(session_);
    tcsetattr(STDOUT_FILENO, TCSANOW, &shellModes_);
    DisarmTerminalRestore();
}

int Terminal::PairCapacity() const {
    return depth_ == colour::ColourDepth::Mono ? 0 : COLOR_PAIRS;
}

bool Terminal::BigEnough() const {
    return LINES >= Screen::Rows && COLS >= Screen::Cols;
}

void Terminal::WaitUntilBigEnough() {
    KeyDecoder decoder;
    while (!BigEnough()) {
        ShowSizeNotice();
        wtimeout(stdscr, -1);
        wint_t ch = 0;
        const int kind = wget_wch(stdscr, &ch);
        if (kind == ERR) {
            CheckStillThere();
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
    WaitUntilBigEnough();
    if (redraw_) redraw_();
}

void Terminal::CheckStillThere() const {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        std::raise(SIGHUP);
}

void Terminal::ShowSizeNotice() const {
    werase(stdscr);
    wattrset(stdscr, A_NORMAL);
    const std::vector<std::string> notice = SizeNoticeLines(COLS);
    for (int row = 0; row < LINES && row < static_cast<int>(notice.size()); ++row)
        mvwaddnstr(stdscr, row, 0, notice[static_cast<std::size_t>(row)].c_str(), COLS);
    wrefresh(stdscr);
}

}  // namespace tabry
