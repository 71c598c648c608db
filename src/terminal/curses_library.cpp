/*
 * Loads ncurses at run time and fills one table of function and variable pointers for the terminal
 * code. Curses() calls Load() on first use; Load() opens the library, has BindAll look up each
 * symbol and returns the table only when all are bound, so callers need not test single pointers.
 */
#include "terminal/curses_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "platform/loaded_library.h"

namespace tabry {

namespace {

// The terminfo functions and variables come with it, from the library it links.
constexpr const char* CursesLibraryName = "libncursesw.so.6";

// The chain stops at the first symbol that fails, leaving the later ones unbound, so the table
// must not be used after false. The variables are bound by address: ncurses sets stdscr, LINES and
// COLS when newterm runs, and the accessors read them afresh at each call.
bool BindAll(void* library, CursesLibrary& c) {
    return BindSymbol(library, "newterm", c.newterm) && BindSymbol(library, "endwin", c.endwin) &&
           BindSymbol(library, "delscreen", c.delscreen) &&
           BindSymbol(library, "set_escdelay", c.setEscdelay) &&
           BindSymbol(library, "cbreak", c.cbreak) && BindSymbol(library, "noecho", c.noecho) &&
           BindSymbol(library, "nonl", c.nonl) && BindSymbol(library, "intrflush", c.intrflush) &&
           BindSymbol(library, "keypad", c.keypad) &&
           BindSymbol(library, "typeahead", c.typeahead) &&
           BindSymbol(library, "curs_set", c.cursSet) &&
           BindSymbol(library, "wtouchln", c.wtouchln) &&
           BindSymbol(library, "has_colors", c.hasColors) &&
           BindSymbol(library, "def_prog_mode", c.defProgMode) &&
           BindSymbol(library, "wtimeout", c.wtimeout) &&
           BindSymbol(library, "wget_wch", c.wgetWch) &&
           BindSymbol(library, "wnoutrefresh", c.wnoutrefresh) &&
           BindSymbol(library, "key_defined", c.keyDefined) &&
           BindSymbol(library, "tigetstr", c.tigetstr) &&
           BindSymbol(library, "tigetnum", c.tigetnum) &&
           BindSymbol(library, "tigetflag", c.tigetflag) &&
           BindSymbol(library, "tiparm", c.tiparm) && BindSymbol(library, "stdscr", c.window) &&
           BindSymbol(library, "LINES", c.lineCount) &&
           BindSymbol(library, "COLS", c.columnCount) && BindSymbol(library, "acs_map", c.acsMap);
}

const CursesLibrary& Load() {
    void* library = LoadLibrary(CursesLibraryName);
    if (library == nullptr)
        throw std::runtime_error(std::string("cannot load ") + CursesLibraryName + ": " +
                                 dlerror());
    // Static because Load returns a reference to it, which must outlive the call.
    static CursesLibrary c;
    if (!BindAll(library, c))
        throw std::runtime_error(std::string(CursesLibraryName) + " lacks what the program uses");
    return c;
}

}  // namespace

const CursesLibrary& Curses() {
    // The initializer runs once, even with several threads. If Load throws, the static stays
    // uninitialized and the next call tries again.
    static const CursesLibrary& curses = Load();
    return curses;
}

}  // namespace tabry
