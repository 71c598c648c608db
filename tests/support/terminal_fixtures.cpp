/*
 * Builds the capability sets of several terminals as plain values. Each set starts from the cursor
 * moves and attributes in AnsiMoves, then adds, replaces or clears what differs, and AcsFrom fills
 * its table of line-drawing characters. The strings keep their terminfo parameter codes, so
 * whoever uses them must still expand them.
 */
#include "support/terminal_fixtures.h"

#include <string_view>

namespace tabry::test {

namespace {

// Reads acsc as pairs: the letter for a VT100 graphic, then the byte the terminal wants for it. A
// last byte without a partner is ignored, as are letters beyond the table and bytes that are not
// printable ASCII.
void AcsFrom(TerminalStrings& s, std::string_view acsc) {
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto letter = static_cast<unsigned char>(acsc[i]);
        const char shown = acsc[i + 1];
        if (letter < s.acs.size() && shown > ' ' && shown < 0x7F) s.acs[letter] = shown;
    }
}

TerminalStrings AnsiMoves() {
    TerminalStrings s;
    // %i adds one to both parameters: row 4, column 9 counted from zero becomes ESC [ 5 ; 10 H.
    s.cup = "\x1b[%i%p1%d;%p2%dH";
    s.home = "\x1b[H";
    s.hpa = "\x1b[%i%p1%dG";
    s.vpa = "\x1b[%i%p1%dd";
    s.cuf = "\x1b[%p1%dC";
    s.cuf1 = "\x1b[C";
    s.cub = "\x1b[%p1%dD";
    s.cub1 = "\b";
    s.cr = "\r";
    s.el = "\x1b[K";
    s.csr = "\x1b[%i%p1%d;%p2%dr";
    s.ri = "\x1bM";
    s.ind = "\n";
    s.bold = "\x1b[1m";
    s.blink = "\x1b[5m";
    s.rev = "\x1b[7m";
    s.op = "\x1b[39;49m";
    s.rmam = "\x1b[?7l";
    s.smam = "\x1b[?7h";
    s.am = true;
    s.xenl = true;
    s.msgr = true;
    return s;
}

// Three ranges of colour: 4 gives ESC [ 34 m, 12 gives ESC [ 94 m (12 - 8 = 4 after the 9), and
// 200 gives ESC [ 38;5;200 m. The background string works alike with 4, 10 and 48.
constexpr const char* SetafExtended =
    "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
constexpr const char* SetabExtended =
    "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";

}  // namespace

TerminalStrings XtermStrings() {
    TerminalStrings s = AnsiMoves();
    s.ech = "\x1b[%p1%dX";
    s.clear = "\x1b[H\x1b[2J";
    s.sgr0 = "\x1b(B\x1b[m";
    // The leading 0 resets everything, so one string sets the full state. Bold and underline give
    // ESC ( B, then ESC [ 0;1;4 m; the ninth parameter picks the character set.
    s.sgr =
        "%?%p9%t\x1b(0%e\x1b(B%;\x1b[0%?%p6%t;1%;%?%p5%t;2%;%?%p2%t;4%;%?%p1%p3%|%t;7%;%?%p4%t;"
        "5%;%?%p7%t;8%;m";
    s.smacs = "\x1b(0";
    s.rmacs = "\x1b(B";
    s.setaf = SetafExtended;
    s.setab = SetabExtended;
    s.civis = "\x1b[?25l";
    s.cnorm = "\x1b[?12l\x1b[?25h";
    s.cvvis = "\x1b[?12;25h";
    s.rin = "\x1b[%p1%dT";
    s.indn = "\x1b[%p1%dS";
    s.bce = true;
    AcsFrom(s, "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
    return s;
}

TerminalStrings TmuxStrings() {
    TerminalStrings s = AnsiMoves();
    s.clear = "\x1b[H\x1b[J";
    s.sgr0 = "\x1b[m\x0f";
    s.sgr =
        "\x1b[0%?%p6%t;1%;%?%p2%t;4%;%?%p1%p3%|%t;7%;%?%p4%t;5%;%?%p5%t;2%;%?%p7%t;8%;m%?%p9%"
        "t\x0e%e\x0f%;";
    s.smacs = "\x0e";
    s.rmacs = "\x0f";
    s.setaf = SetafExtended;
    s.setab = SetabExtended;
    s.civis = "\x1b[?25l";
    s.cnorm = "\x1b[34h\x1b[?25h";
    s.cvvis = "\x1b[34l";
    s.rin = "\x1b[%p1%dT";
    s.indn = "\x1b[%p1%dS";
    AcsFrom(s, "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
    return s;
}

TerminalStrings LinuxStrings() {
    TerminalStrings s = AnsiMoves();
    s.ech = "\x1b[%p1%dX";
    s.clear = "\x1b[H\x1b[J";
    s.sgr0 = "\x1b[m\x0f";
    s.sgr =
        "\x1b[0;10%?%p1%t;7%;%?%p2%t;4%;%?%p3%t;7%;%?%p4%t;5%;%?%p5%t;2%;%?%p6%t;1%;m%?%p9%t"
        "\x0e%e\x0f%;";
    s.smacs = "\x0e";
    s.rmacs = "\x0f";
    s.setaf = "\x1b[3%p1%dm";
    s.setab = "\x1b[4%p1%dm";
    s.civis = "\x1b[?25l\x1b[?1c";
    s.cnorm = "\x1b[?25h\x1b[?0c";
    s.cvvis = "\x1b[?25h\x1b[?8c";
    s.bce = true;
    // A mask of attributes that do not go with colour: 2 for underline plus 16 for dim.
    s.ncv = 18;
    AcsFrom(s, "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
    return s;
}

TerminalStrings Vt100Strings() {
    TerminalStrings s = AnsiMoves();
    // Empty stands for a capability the terminal lacks, so the moves inherited from AnsiMoves are
    // taken out.
    s.hpa.clear();
    s.vpa.clear();
    s.op.clear();
    s.clear = "\x1b[H\x1b[J";
    s.sgr0 = "\x1b[m\x0f";
    s.sgr = "\x1b[0%?%p1%p6%|%t;1%;%?%p2%t;4%;%?%p1%p3%|%t;7%;%?%p4%t;5%;m%?%p9%t\x0e%e\x0f%;";
    s.smacs = "\x0e";
    s.rmacs = "\x0f";
    AcsFrom(s, "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
    return s;
}

TerminalStrings EagerWrapStrings() {
    TerminalStrings s = XtermStrings();
    s.xenl = false;
    return s;
}

}  // namespace tabry::test
