#include "terminal/curses_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace tabry {

namespace {

// The terminfo functions and variables come with it, from the library it links.
constexpr const char* CursesLibraryName = "libncursesw.so.6";

template <typename To>
bool Bind(void* library, const char* name, To& to) {
    to = reinterpret_cast<To>(dlsym(library, name));
    return to != nullptr;
}

bool BindAll(void* library, CursesLibrary& c) {
    return Bind(library, "newterm", c.newterm) && Bind(library, "endwin", c.endwin) &&
           Bind(library, "delscreen", c.delscreen) &&
           Bind(library, "set_escdelay", c.set_escdelay) && Bind(library, "cbreak", c.cbreak) &&
           Bind(library, "noecho", c.noecho) && Bind(library, "nonl", c.nonl) &&
           Bind(library, "intrflush", c.intrflush) && Bind(library, "keypad", c.keypad) &&
           Bind(library, "typeahead", c.typeahead) && Bind(library, "curs_set", c.curs_set) &&
           Bind(library, "wtouchln", c.wtouchln) && Bind(library, "has_colors", c.has_colors) &&
           Bind(library, "def_prog_mode", c.def_prog_mode) &&
           Bind(library, "wtimeout", c.wtimeout) && Bind(library, "wget_wch", c.wget_wch) &&
           Bind(library, "wnoutrefresh", c.wnoutrefresh) &&
           Bind(library, "key_defined", c.key_defined) && Bind(library, "tigetstr", c.tigetstr) &&
           Bind(library, "tigetnum", c.tigetnum) && Bind(library, "tigetflag", c.tigetflag) &&
           Bind(library, "tiparm", c.tiparm) && Bind(library, "stdscr", c.window) &&
           Bind(library, "LINES", c.lineCount) && Bind(library, "COLS", c.columnCount) &&
           Bind(library, "acs_map", c.acsMap);
}

const CursesLibrary& Load() {
    void* library = dlopen(CursesLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw std::runtime_error(std::string("cannot load ") + CursesLibraryName + ": " +
                                 dlerror());
    static CursesLibrary c;
    if (!BindAll(library, c))
        throw std::runtime_error(std::string(CursesLibraryName) + " lacks what the program uses");
    return c;
}

}  // namespace

const CursesLibrary& Curses() {
    static const CursesLibrary& curses = Load();
    return curses;
}

}  // namespace tabry
