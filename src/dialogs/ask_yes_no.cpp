#include "dialogs/ask_yes_no.h"

#include <algorithm>
#include <optional>

#include "dialogs/entry_field.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"

namespace tabry {

namespace {

// Y, y, N or n as the upper-case answer.
std::optional<char> YesNoLetter(const Key& key) {
    if (key.kind != Key::Kind::Char) return std::nullopt;
    switch (key.code) {
        case 'Y':
        case 'y':
            return 'Y';
        case 'N':
        case 'n':
            return 'N';
        default:
            return std::nullopt;
    }
}

// The result a key ends the question with, or nothing for a key that is ignored.
std::optional<EntryResult> EndingOf(const Key& key) {
    if (key.IsChar(keys::Tab) || key.IsChar(keys::Enter)) return EntryResult::Forward;
    if (key.IsChar(keys::Esc)) return EntryResult::Escape;
    if (key.IsExtended(scan::Down) || key.IsExtended(scan::Right)) return EntryResult::Forward;
    if (key.IsExtended(scan::Up) || key.IsExtended(scan::Left) || key.IsExtended(scan::ShiftTab))
        return EntryResult::Back;
    return std::nullopt;
}

}  // namespace

EntryResult AskYesNo(Context& ctx, std::string& answer) {
    // The cursor rests on the last cell of what is shown: the answer cell for one letter.
    const int shown = std::max<int>(static_cast<int>(answer.size()), 1);
    const EntryField field = OpenField(ctx, shown);
    ShowFieldText(ctx, field, 1, answer.empty() ? std::string(" ") : answer);
    ShowFieldCursor(ctx, field, shown, CursorShape::Normal);
    const auto restore = [&] { ShowFieldCursor(ctx, field, shown, CursorShape::Normal); };

    EntryResult result = EntryResult::Forward;
    for (;;) {
        const Key key = ReadKey(ctx, restore);
        if (const auto letter = YesNoLetter(key)) {
            answer = std::string(1, *letter);
            ShowFieldText(ctx, field, shown, answer);
            break;
        }
        if (const auto ending = EndingOf(key)) {
            result = *ending;
            break;
        }
    }
    CloseField(ctx);
    return result;
}

}  // namespace tabry
