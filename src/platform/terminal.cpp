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

std::string UnusableTerminal() {
    const char* term = std::getenv("TERM");
    return std::string("cannot use the terminal type \"") + (term != nullptr ? term : "") + "\"";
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
    def_prog_mode();
    return modes;
}

template <std::size_t N>
std::string SequenceOf(const char* const (&names)[N]) {
    std::string sequence;
    for (const char* name : names) sequence += TerminfoString(name);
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
    // Armed before ncurses starts, so that it leaves the termination and stop signals to us.
    ArmTerminalRestore(STDOUT_FILENO, shellModes_);
    session_ = newterm(nullptr, stdout, stdin);
    // A terminal that cannot place the cursor cannot show the screen either.
    if (session_ == nullptr || TerminfoString("cup").empty()) {
        if (session_ != nullptr) {
            endwin();
            delscreen(session_);
        }
        tcsetattr(STDOUT_FILENO, TCSANOW, &shellModes_);
        DisarmTerminalRestore();
        throw std::runtime_error(UnusableTerminal());
    }
    SetTerminalRestoreSequence(SequenceOf(RestoreCapabilities));
    set_escdelay(EscapeDelayMs);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    typeahead(-1);
    // ncurses' start-up strings went out with the keypad's; where the terminal has no keypad
    // string they are still held, and hiding the cursor sends them. Otherwise the first screen
    // hides it, in the same write.
    const bool startSent = keypad_xmit != nullptr && keypad_xmit != reinterpret_cast<char*>(-1);
    if (!startSent) curs_set(0);
    // A new window is marked as changed all over (and has not moved): marked as drawn it is
    // never refreshed by wgetch.
    untouchwin(stdscr);
    const termios programModes = WithoutFlowControl();
    SetTerminalResumeSequence(SequenceOf(ResumeCapabilities), programModes);

    TerminalStrings strings = TerminalStrings::Current();
    // The colours are ANSI ones (setaf, setab); the terminal's own stay for what lies beyond
    // the screen and for the size notice.
    if (has_colors() && !NoColourWanted() && !strings.setaf.empty() && !strings.setab.empty())
        depth_ = colour::ChooseDepth(tigetnum("colors"), false);
    output_ =
        std::make_unique<TerminalOutput>(std::move(strings), depth_ != colour::ColourDepth::Mono);
    output_->SetSize(LINES, COLS);
    if (!startSent) output_->AssumeCursorMode(CursorMode::Hidden);
}

Terminal::~Terminal() {
    // Attributes and colours are left set between updates: the shell gets the terminal's own,
    // and the cursor.
    output_->Normal();
    output_->SetCursorMode(CursorMode::Normal);
    Flush();
    endwin();
    delscreen(session_);
    tcsetattr(STDOUT_FILENO, TCSANOW, &shellModes_);
    DisarmTerminalRestore();
}

void Terminal::KeepNcursesQuiet() {
    // A window that is untouched and has not moved is never refreshed by wgetch.
    wnoutrefresh(stdscr);
}

bool Terminal::BigEnough() const {
    return LINES >= Screen::Rows && COLS >= Screen::Cols;
}

void Terminal::Flush() {
    output_->Flush(STDOUT_FILENO);
}

void Terminal::WaitUntilBigEnough() {
    KeyDecoder decoder;
    while (!BigEnough()) {
        ShowSizeNotice();
        wtimeout(stdscr, -1);
        wint_t ch = 0;
        const int kind = wget_wch(stdscr, &ch);
        if (kind == ERR) {
            // After a stop the notice is drawn again, as the loop goes round.
            if (TakeTerminalResumed()) output_->Forget();
            CheckStillThere();
            continue;
        }
        if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
            output_->SetSize(LINES, COLS);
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
    output_->SetSize(LINES, COLS);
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
    out.SetSize(LINES, COLS);
    out.SetCursorMode(CursorMode::Hidden);
    out.Normal();
    out.ClearScreen();
    const std::vector<std::string> notice = SizeNoticeLines(COLS);
    for (int row = 0; row < LINES && row < static_cast<int>(notice.size()); ++row) {
        out.MoveTo(row, 0);
        const std::string& line = notice[static_cast<std::size_t>(row)];
        for (std::size_t col = 0; col < line.size() && static_cast<int>(col) < COLS; ++col)
            out.Put(std::string_view(&line[col], 1));
    }
    Flush();
}

}  // namespace tabry
