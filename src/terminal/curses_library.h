#pragma once
// ncurses (ncursesw with its terminfo library), loaded when the full-screen terminal starts
// rather than with the program: the runs without a terminal (--list, --batch, --version,
// --help) never load it. Its headers give the types, key codes and attribute bits; its
// functions and variables are reached through here only.

#include <curses.h>

namespace tabry {

struct CursesLibrary {
    decltype(&::newterm) newterm = nullptr;
    decltype(&::endwin) endwin = nullptr;
    decltype(&::delscreen) delscreen = nullptr;
    decltype(&::set_escdelay) setEscdelay = nullptr;
    decltype(&::cbreak) cbreak = nullptr;
    decltype(&::noecho) noecho = nullptr;
    decltype(&::nonl) nonl = nullptr;
    decltype(&::intrflush) intrflush = nullptr;
    decltype(&::keypad) keypad = nullptr;
    decltype(&::typeahead) typeahead = nullptr;
    decltype(&::curs_set) cursSet = nullptr;
    decltype(&::wtouchln) wtouchln = nullptr;
    decltype(&::has_colors) hasColors = nullptr;
    decltype(&::def_prog_mode) defProgMode = nullptr;
    decltype(&::wtimeout) wtimeout = nullptr;
    decltype(&::wget_wch) wgetWch = nullptr;
    decltype(&::wnoutrefresh) wnoutrefresh = nullptr;
    decltype(&::key_defined) keyDefined = nullptr;
    decltype(&::tigetstr) tigetstr = nullptr;
    decltype(&::tigetnum) tigetnum = nullptr;
    decltype(&::tigetflag) tigetflag = nullptr;
    decltype(&::tiparm) tiparm = nullptr;
    // Its variables.
    WINDOW** window = nullptr;
    int* lineCount = nullptr;
    int* columnCount = nullptr;
    chtype* acsMap = nullptr;

    [[nodiscard]] WINDOW* Screen() const { return *window; }
    [[nodiscard]] int Lines() const { return *lineCount; }
    [[nodiscard]] int Cols() const { return *columnCount; }
};

// The library, loaded at the first call and kept loaded; throws std::runtime_error when it
// cannot be loaded.
const CursesLibrary& Curses();

}  // namespace tabry
