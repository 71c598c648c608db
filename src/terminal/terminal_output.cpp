#include "terminal/terminal_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "platform/screen_model.h"
#include "terminal/curses_library.h"

namespace tabry {

namespace {

// no_color_video's bits for the attributes the program uses (ncurses' A_ values >> 16).
constexpr int NcvReverse = 4;
constexpr int NcvBlink = 8;
constexpr int NcvBold = 32;
// Room for a whole screen's update, so that one seldom grows the buffer.
constexpr std::size_t InitialBuffer = 8192;
// One-parameter expansions are kept for parameters below this.
constexpr int CacheSize = 1024;
// The letters of the VT100 line-drawing set that ncurses' ACS names.
constexpr std::string_view AcsLetters = "`afgijklmnopqrstuvwxyz{|}~+,-.0";

std::string WithoutPadding(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

// A string capability's value as tigetstr gives it, without padding; empty when the terminal
// has none.
std::string StringCap(const char* value) {
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return WithoutPadding(value);
}

void Shortest(std::string& best, std::string candidate) {
    if (!candidate.empty() && (best.empty() || candidate.size() < best.size()))
        best = std::move(candidate);
}

std::string Repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

}  // namespace

std::string TerminfoString(const char* name) {
    return StringCap(Curses().tigetstr(name));
}

TerminalStrings TerminalStrings::Current() {
    TerminalStrings s;
    s.cup = TerminfoString("cup");
    s.home = TerminfoString("home");
    s.hpa = TerminfoString("hpa");
    s.vpa = TerminfoString("vpa");
    s.cuf = TerminfoString("cuf");
    s.cuf1 = TerminfoString("cuf1");
    s.cub = TerminfoString("cub");
    s.cub1 = TerminfoString("cub1");
    s.cr = TerminfoString("cr");
    s.ech = TerminfoString("ech");
    s.el = TerminfoString("el");
    s.clear = TerminfoString("clear");
    s.sgr0 = TerminfoString("sgr0");
    s.sgr = TerminfoString("sgr");
    s.bold = TerminfoString("bold");
    s.blink = TerminfoString("blink");
    s.rev = TerminfoString("rev");
    s.smacs = TerminfoString("smacs");
    s.rmacs = TerminfoString("rmacs");
    s.setaf = TerminfoString("setaf");
    s.setab = TerminfoString("setab");
    s.op = TerminfoString("op");
    s.civis = TerminfoString("civis");
    s.cnorm = TerminfoString("cnorm");
    s.cvvis = TerminfoString("cvvis");
    s.csr = TerminfoString("csr");
    s.ri = TerminfoString("ri");
    s.rin = TerminfoString("rin");
    s.ind = TerminfoString("ind");
    s.indn = TerminfoString("indn");
    s.rmam = TerminfoString("rmam");
    s.smam = TerminfoString("smam");
    const CursesLibrary& c = Curses();
    s.am = c.tigetflag("am") > 0;
    s.xenl = c.tigetflag("xenl") > 0;
    s.bce = c.tigetflag("bce") > 0;
    s.msgr = c.tigetflag("msgr") > 0;
    s.ncv = std::max<int>(0, c.tigetnum("ncv"));
    // A letter shows in the line-drawing set where ncurses maps it there (the terminal's acsc
    // holds it) to a byte that is plain ASCII: some terminals' sets are made of bytes above 127,
    // which an 8-bit terminal may take for control codes.
    if (!s.smacs.empty()) {
        for (const char letter : AcsLetters) {
            const chtype mapped = c.acsMap[static_cast<unsigned char>(letter)];
            const chtype byte = mapped & A_CHARTEXT;
            if ((mapped & A_ALTCHARSET) != 0 && byte > ' ' && byte < 0x7F)
                s.acs[static_cast<unsigned char>(letter)] = static_cast<char>(byte);
        }
    }
    return s;
}

TerminalOutput::TerminalOutput(TerminalStrings strings, bool colours)
    : s_(std::move(strings)), colours_(colours) {
    out_.reserve(InitialBuffer);
}

void TerminalOutput::SetSize(int lineCount, int columnCount) {
    lines_ = lineCount;
    columns_ = columnCount;
    row_ = col_ = -1;
}

void TerminalOutput::Forget() {
    row_ = col_ = -1;
    lookKnown_ = false;
    cursorMode_ = -1;
}

std::string TerminalOutput::Expand(const std::string& cap, int p1, int p2) const {
    if (cap.empty()) return {};
    return WithoutPadding(Curses().tiparm(cap.c_str(), p1, p2));
}

const std::string& TerminalOutput::Cached(std::vector<std::string>& cache, const std::string& cap,
                                          int p) const {
    static const std::string none;
    if (cap.empty()) return none;
    if (p < 0 || p >= CacheSize) {
        static thread_local std::string scratch;
        scratch = Expand(cap, p);
        return scratch;
    }
    const auto at = static_cast<std::size_t>(p);
    if (cache.size() <= at) cache.resize(at + 1);
    std::string& entry = cache[at];
    if (entry.empty()) entry = Expand(cap, p);
    return entry;
}

const std::string& TerminalOutput::Sgr(const Look& look, bool acs) const {
    const std::size_t key =
        (look.bold ? 1U : 0U) | (look.blink ? 2U : 0U) | (look.reverse ? 4U : 0U) | (acs ? 8U : 0U);
    if (!sgrMade_[key]) {
        sgr_[key] = s_.sgr.empty()
                        ? std::string()
                        : WithoutPadding(Curses().tiparm(s_.sgr.c_str(), 0, 0, look.reverse ? 1 : 0,
                                                         look.blink ? 1 : 0, 0, look.bold ? 1 : 0,
                                                         0, 0, acs ? 1 : 0));
        sgrMade_[key] = true;
    }
    return sgr_[key];
}

std::string TerminalOutput::MoveString(int row, int col) const {
    if (CursorKnown() && row == row_ && col == col_) return {};
    std::string best = Expand(s_.cup, row, col);
    if (row == 0 && col == 0) Shortest(best, s_.home);
    if (!CursorKnown()) return best;
    if (row == row_) {
        Shortest(best, Cached(hpa_, s_.hpa, col));
        if (col > col_) {
            const int n = col - col_;
            if (n == 1) Shortest(best, s_.cuf1);
            Shortest(best, Cached(cuf_, s_.cuf, n));
        } else {
            const int n = col_ - col;
            if (n <= 4 && !s_.cub1.empty()) Shortest(best, Repeated(s_.cub1, n));
            Shortest(best, Cached(cub_, s_.cub, n));
            if (col == 0) Shortest(best, s_.cr);
        }
    } else if (col == col_) {
        Shortest(best, Cached(vpa_, s_.vpa, row));
    }
    return best;
}

std::size_t TerminalOutput::MoveCost(int row, int col) const {
    std::size_t cost = MoveString(row, col).size();
    // Without msgr the attributes go off before a move (and on again after it).
    if (!s_.msgr && lookKnown_ && (look_.bold || look_.blink || look_.reverse))
        cost += s_.sgr0.size() + Attributes(look_, acs_).size();
    return cost;
}

void TerminalOutput::MoveTo(int row, int col) {
    if (CursorKnown() && row == row_ && col == col_) return;
    if (!s_.msgr && lookKnown_ && (look_.bold || look_.blink || look_.reverse))
        SetLook(Look{look_.fg, look_.bg, false, false, false}, acs_);
    Append(MoveString(row, col));
    row_ = row;
    col_ = col;
}

Look TerminalOutput::Masked(const Look& look) const {
    Look out = look;
    if (!colours_) {
        out.fg = out.bg = Look::DefaultColour;
        return out;
    }
    if (out.fg != Look::DefaultColour || out.bg != Look::DefaultColour) {
        if ((s_.ncv & NcvReverse) != 0) out.reverse = false;
        if ((s_.ncv & NcvBlink) != 0) out.blink = false;
        if ((s_.ncv & NcvBold) != 0) out.bold = false;
    }
    return out;
}

// The attributes of `look` from none: sgr with them, or each one's own string.
std::string TerminalOutput::Attributes(const Look& look, bool acs) const {
    std::string own;
    if (look.bold) own += s_.bold;
    if (look.blink) own += s_.blink;
    if (look.reverse) own += s_.rev;
    if (acs) own += s_.smacs;
    return own;
}

void TerminalOutput::AppendLook(std::string& out, const Look& look, bool acs) const {
    const auto colours = [&](const Look& from, std::string& text) {
        Look now = from;
        if ((look.fg == Look::DefaultColour && now.fg != Look::DefaultColour) ||
            (look.bg == Look::DefaultColour && now.bg != Look::DefaultColour)) {
            text += s_.op;
            now.fg = now.bg = Look::DefaultColour;
        }
        if (look.fg != now.fg) text += Setaf(look.fg);
        if (look.bg != now.bg) text += Setab(look.bg);
    };
    // From what is set: only what is new, where nothing has to go off.
    const bool attrsOff = !lookKnown_ || (look_.bold && !look.bold) ||
                          (look_.blink && !look.blink) || (look_.reverse && !look.reverse);
    const bool opMissing =
        s_.op.empty() && ((look.fg == Look::DefaultColour && look_.fg != Look::DefaultColour) ||
                          (look.bg == Look::DefaultColour && look_.bg != Look::DefaultColour));
    const bool acsOffMissing = acs_ && !acs && s_.rmacs.empty();
    const bool stepPossible = !attrsOff && !opMissing && !acsOffMissing;
    // A reset sets every colour that is not the terminal's own again: it can only be shorter
    // when attributes come on or the colours go back to the terminal's own. Otherwise the step
    // goes straight out.
    const bool attrsOn = (look.bold && !look_.bold) || (look.blink && !look_.blink) ||
                         (look.reverse && !look_.reverse);
    const bool stepIsShortest = stepPossible && !attrsOn && look.fg != Look::DefaultColour &&
                                look.bg != Look::DefaultColour;
    std::string trial;
    std::string& step = stepIsShortest ? out : trial;
    if (stepPossible) {
        if (look.bold && !look_.bold) step += s_.bold;
        if (look.blink && !look_.blink) step += s_.blink;
        if (look.reverse && !look_.reverse) step += s_.rev;
        if (acs && !acs_) step += s_.smacs;
        if (!acs && acs_) step += s_.rmacs;
        colours(look_, step);
        if (stepIsShortest) return;
    }
    // From scratch: the attributes reset (sgr0, or sgr with those wanted), which the terminal
    // takes to reset the colours too.
    std::string reset;
    if (!lookKnown_ && colours_) reset += s_.op;
    const std::string& viaSgr = Sgr(look, acs);
    const std::string own = Attributes(look, acs);
    if (!viaSgr.empty() && viaSgr.size() < s_.sgr0.size() + own.size()) {
        reset += viaSgr;
    } else {
        reset += s_.sgr0;
        reset += own;
    }
    colours(Look{}, reset);
    out += stepPossible && step.size() <= reset.size() ? step : reset;
}

void TerminalOutput::SetLook(const Look& wanted, bool acs) {
    const Look look = Masked(wanted);
    if (lookKnown_ && look == look_ && acs == acs_) return;
    AppendLook(out_, look, acs);
    look_ = look;
    acs_ = acs;
    lookKnown_ = true;
}

void TerminalOutput::Put(std::string_view cell) {
    const bool bottomRight = row_ == lines_ - 1 && col_ == columns_ - 1;
    if (bottomRight && s_.am && !s_.xenl) {
        // Writing there would scroll the terminal: only with the margins off.
        if (s_.rmam.empty() || s_.smam.empty()) return;
        Append(s_.rmam);
        Append(cell);
        Append(s_.smam);
        row_ = col_ = -1;
        return;
    }
    Append(cell);
    if (!CursorKnown()) return;
    ++col_;
    if (col_ >= columns_) {
        if (s_.xenl) {
            row_ = col_ = -1;  // held at the margin until the next character
        } else if (s_.am) {
            ++row_;
            col_ = 0;
        } else {
            col_ = columns_ - 1;
        }
    }
}

bool TerminalOutput::CanErase(const Look& wanted) const {
    // Bold and blinking do not show on a blank; reverse video does.
    const Look look = Masked(wanted);
    if (look.reverse) return false;
    return look.bg == Look::DefaultColour || s_.bce;
}

std::size_t TerminalOutput::EraseCharsCost(int count) const {
    return Cached(ech_, s_.ech, count).size();
}

void TerminalOutput::EraseChars(int count) {
    Append(Cached(ech_, s_.ech, count));
}

void TerminalOutput::ClearLine() {
    Append(s_.el);
}

void TerminalOutput::ClearScreen() {
    Append(s_.clear);
    row_ = col_ = 0;
}

bool TerminalOutput::CanScroll() const {
    return !s_.csr.empty() && (!s_.ri.empty() || !s_.rin.empty()) &&
           (!s_.ind.empty() || !s_.indn.empty());
}

void TerminalOutput::Scroll(int top, int bottom, int count) {
    if (!lookKnown_) Normal();
    // Lines coming in take the current background on a terminal that says so (bce), and may
    // on one that does not; beyond the screen's own columns it must be the terminal's own.
    if ((!s_.bce || columns_ > Screen::Cols) && look_.bg != Look::DefaultColour)
        SetLook(
            Look{Look::DefaultColour, Look::DefaultColour, look_.bold, look_.blink, look_.reverse},
            acs_);
    const bool whole = top == 0 && bottom == lines_ - 1;
    if (!whole) Append(Expand(s_.csr, top, bottom));
    const int n = std::abs(count);
    Append(Expand(s_.cup, count > 0 ? top : bottom, 0));
    const std::string& one = count > 0 ? s_.ri : s_.ind;
    const std::string& many = count > 0 ? s_.rin : s_.indn;
    const std::string repeated = one.empty() ? std::string() : Repeated(one, n);
    const std::string parameter = Expand(many, n);
    Append(!parameter.empty() && (repeated.empty() || parameter.size() < repeated.size())
               ? parameter
               : repeated);
    if (!whole) Append(Expand(s_.csr, 0, lines_ - 1));
    row_ = col_ = -1;
}

Look TerminalOutput::ErasedLook() const {
    if (!s_.bce || !lookKnown_) return Look{};
    return Look{Look::DefaultColour, look_.bg, false, false, false};
}

void TerminalOutput::SetCursorMode(CursorMode mode) {
    const int value = static_cast<int>(mode);
    if (value == cursorMode_) return;
    if (mode == CursorMode::Hidden) {
        Append(s_.civis);
    } else if (mode == CursorMode::Insert && !s_.cvvis.empty()) {
        Append(s_.cvvis);
    } else {
        Append(s_.cnorm);
    }
    cursorMode_ = value;
}

void TerminalOutput::Normal() {
    if (lookKnown_ && look_ == Look{} && !acs_) return;
    if (colours_ &&
        (!lookKnown_ || look_.fg != Look::DefaultColour || look_.bg != Look::DefaultColour))
        Append(s_.op);
    if (!lookKnown_ || look_.bold || look_.blink || look_.reverse || acs_) Append(s_.sgr0);
    look_ = Look{};
    acs_ = false;
    lookKnown_ = true;
}

void TerminalOutput::Rewind(const Checkpoint& mark) {
    out_.resize(mark.size);
    row_ = mark.row;
    col_ = mark.col;
    look_ = mark.look;
    acs_ = mark.acs;
    lookKnown_ = mark.lookKnown;
    cursorMode_ = mark.cursorMode;
}

std::string TerminalOutput::Take() {
    std::string taken;
    taken.swap(out_);
    return taken;
}

void TerminalOutput::Flush(int fd) {
    std::size_t done = 0;
    while (done < out_.size()) {
        const ssize_t n = ::write(fd, out_.data() + done, out_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // the terminal has gone: what it did not take is dropped
        }
    }
    out_.clear();
}

}  // namespace tabry
