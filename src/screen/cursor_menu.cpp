#include "screen/cursor_menu.h"

#include <string>

#include "codepage/cp437.h"
#include "foundation/keyboard.h"
#include "foundation/ui.h"

namespace tabry {

namespace {

// Where the menu stands and how it looks.
struct MenuBox {
    int row;  // upper-left corner of the frame
    int col;
    int width;  // inner width
    int fg;     // normal colours
    int bg;
};

int CountItems(const std::vector<std::string_view>& items) {
    int n = static_cast<int>(items.size());
    while (n > 0 && items[static_cast<std::size_t>(n - 1)].empty()) --n;
    return n;
}

// The item cut or padded to exactly the inner width.
std::string Fitted(std::string_view item, int width) {
    std::string text(item.substr(0, static_cast<std::size_t>(width)));
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

std::string Rule(char left, int width, char right) {
    return left + std::string(static_cast<std::size_t>(width), cp437::DoubleHorizontal) + right;
}

void DrawFrame(Screen& screen, const MenuBox& box, const std::vector<std::string_view>& items,
               int n) {
    screen.SelectColours(box.fg, box.bg);
    screen.Locate(box.row, box.col);
    screen.Print(Rule(cp437::DoubleTopLeft, box.width, cp437::DoubleTopRight));
    for (int i = 1; i <= n; ++i) {
        screen.Locate(box.row + i, box.col);
        screen.Print(cp437::DoubleVertical +
                     Fitted(items[static_cast<std::size_t>(i - 1)], box.width) +
                     cp437::DoubleVertical);
    }
    screen.Locate(box.row + n + 1, box.col);
    screen.Print(Rule(cp437::DoubleBottomLeft, box.width, cp437::DoubleBottomRight));
}

// Item i in its place, highlighted (colours swapped) or plain; the normal colours are
// selected afterwards either way.
void DrawItem(Screen& screen, const MenuBox& box, std::string_view item, int i, bool highlighted) {
    if (highlighted) {
        screen.SelectColours(box.bg, box.fg);
    } else {
        screen.SelectColours(box.fg, box.bg);
    }
    screen.Locate(box.row + i, box.col + 1);
    screen.Print(Fitted(item, box.width));
    screen.SelectColours(box.fg, box.bg);
}

// The item the bar moves to for an extended key; other keys leave it where it is.
int MoveBar(const Key& key, int current, int n) {
    if (key.kind != Key::Kind::Extended) return current;
    switch (key.code) {
        case scan::Up:
            return current == 1 ? n : current - 1;
        case scan::Down:
            return current == n ? 1 : current + 1;
        case scan::Home:
            return 1;
        case scan::End:
            return n;
        default:
            return current;
    }
}

}  // namespace

int CursorMenu(Ui& ui, EntryField place, const std::vector<std::string_view>& items) {
    Screen& screen = ui.screen;
    // Black on black would hide the items.
    if (place.colours.fg == 0 && place.colours.bg == 0) place.colours.fg = 7;
    ui.KeepColours(place.colours);
    const MenuBox box{place.row, place.col, place.width, place.colours.fg, place.colours.bg};
    const int n = CountItems(items);
    DrawFrame(screen, box, items, n);
    if (n == 0) return 0;

    int current = 1;
    for (;;) {
        const std::string_view item = items[static_cast<std::size_t>(current - 1)];
        DrawItem(screen, box, item, current, true);
        const Key key = ReadKey(ui);
        if (key.IsChar(keys::Esc) || key.IsChar(keys::Enter)) {
            // A function-key action may have selected other colours meanwhile.
            screen.SelectColours(box.fg, box.bg);
            return key.IsChar(keys::Enter) ? current : 0;
        }
        DrawItem(screen, box, item, current, false);
        current = MoveBar(key, current, n);
    }
}

}  // namespace tabry
