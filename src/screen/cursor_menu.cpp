#include "screen/cursor_menu.h"

#include "app/context.h"
#include "entry/keyboard.h"

namespace tabry {

// Thin for now: Enter takes the first item, Esc leaves.
int CursorMenu(Context& ctx, const std::vector<std::string_view>& items, int) {
    for (;;) {
        const Key key = ReadKey(ctx);
        if (key.IsChar(keys::Esc)) return 0;
        if (key.IsChar(keys::Enter)) return items.empty() ? 0 : 1;
    }
}

}  // namespace tabry
