// The real terminal display and keyboard on whatever terminal this runs on, in the locale the
// environment gives (as the program), reporting on file descriptor 3 to whoever holds the
// other side of the terminal.
//   terminal_probe screens: presents a fixed series of screens, marking the end of each and
//       waiting for a key before the next, so that what each change costs can be counted;
//   terminal_probe keys: reports every key it reads ("Char 97", "Extended 72", "Function 1")
//       until F10.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/screen_model.h"
#include "terminal/terminal.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_keyboard.h"

namespace {

using tabry::Cell;
using tabry::Key;
using tabry::Screen;

constexpr int MarkDescriptor = 3;
constexpr int EndKey = 10;

class Probe {
  public:
    Probe() : display_(terminal_), keyboard_(terminal_), marks_(fdopen(MarkDescriptor, "w")) {}

    Screen screen;

    void Mark(const std::string& text) {
        if (marks_ == nullptr) return;
        std::fprintf(marks_, "%s\n", text.c_str());
        std::fflush(marks_);
    }

    void Present() { display_.Present(screen); }

    void Step(const char* name) {
        Present();
        Mark(name);
        NextKey();
    }

    Key NextKey() {
        for (;;) {
            if (const auto key = keyboard_.Poll()) return *key;
            keyboard_.WaitForInput(-1);
        }
    }

  private:
    tabry::Terminal terminal_;
    tabry::TerminalDisplay display_;
    tabry::TerminalKeyboard keyboard_;
    std::FILE* marks_;
};

// A screen like the program's main window: a blue desk, a cyan panel with a shadow, text.
void DrawWindow(Screen& screen) {
    screen.SelectColours(7, 1);
    screen.Clear();
    for (int row = 4; row <= 20; ++row)
        for (int col = 7; col <= 72; ++col) screen.At(row, col).attr = 0x00;
    for (int row = 3; row <= 19; ++row)
        for (int col = 9; col <= 74; ++col) screen.At(row, col).attr = 0x30;
    screen.SelectColours(0, 3);
    for (int row = 5; row <= 17; row += 2) {
        screen.Locate(row, 12);
        screen.Print("Label size, drive, type, title, notes and the file list");
    }
}

void Screens(Probe& probe) {
    Screen& screen = probe.screen;
    DrawWindow(screen);
    probe.Step("first screen");

    screen.At(12, 40) = Cell{'X', 0x30};
    probe.Step("one cell");

    screen.Locate(10, 20);
    screen.ShowCursor(true);
    probe.Step("cursor shown");

    screen.SelectColours(0, 3);
    screen.Print("a");
    probe.Step("one typed character");

    screen.RemapColour(3, 38);
    probe.Step("palette remap");

    for (int row = 1; row <= Screen::Rows; ++row) {
        for (int col = 1; col <= Screen::Cols; ++col)
            screen.At(row, col) = Cell{static_cast<std::uint8_t>('A' + (row + col) % 26), 0x1F};
    }
    probe.Step("whole screen");

    const std::string controls = {7, 27, 13, 10, 0};
    for (std::size_t i = 0; i < controls.size(); ++i)
        screen.At(1, 1 + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(controls[i]), 0x07};
    probe.Step("control bytes");

    for (int byte = 0; byte < 256; ++byte)
        screen.At(1 + byte / Screen::Cols, 1 + byte % Screen::Cols) =
            Cell{static_cast<std::uint8_t>(byte), 0x07};
    probe.Step("every glyph");
}

void Keys(Probe& probe) {
    probe.Present();
    probe.Mark("ready");
    for (;;) {
        const Key key = probe.NextKey();
        const char* kind = key.kind == Key::Kind::Char       ? "Char"
                           : key.kind == Key::Kind::Extended ? "Extended"
                                                             : "Function";
        probe.Mark(std::string(kind) + " " + std::to_string(key.code));
        if (key.IsFunction() && key.code == EndKey) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    Probe probe;
    if (argc > 1 && std::strcmp(argv[1], "keys") == 0) {
        Keys(probe);
    } else {
        Screens(probe);
    }
    return 0;
}
