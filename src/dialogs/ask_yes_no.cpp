#include "dialogs/ask_yes_no.h"

#include <algorithm>
#include <optional>

#include "dialogs/entry_field.h"
#include "foundation/keyboard.h"
#include "foundation/ui.h"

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

// The result a key ends the question with, or nothing for a key that is ignored: the keys
// that leave any field, and Right and Left as well.
std::optional<EntryResult> EndingOf(const Key& key) {
    if (const auto leaving = LeavingKey(key)) return leaving;
    if (key.IsExtended(scan::Right)) return EntryResult::Forward;
    if (key.IsExtended(scan::Left)) return EntryResult::Back;
    return std::nullopt;
}

}  // namespace

EntryResult AskYesNo(Ui& ui, EntryField place, std::string& answer) {
    // The cursor rests on the last cell of what is shown: the answer cell for one letter.
    const int shown = std::max<int>(static_cast<int>(answer.size()), 1);
    place.width = shown;
    const EntryField field = OpenField(ui, place);
    ShowFieldText(ui, field, 1, answer.empty() ? std::string(" ") : answer);
    ShowFieldCursor(ui, field, shown, CursorShape::Normal);
    const auto restore = [&] { ShowFieldCursor(ui, field, shown, CursorShape::Normal); };

    EntryResult result = EntryResult::Forward;
    for (;;) {
        const Key key = ReadKey(ui, restore);
        if (const auto letter = YesNoLetter(key)) {
            answer = std::string(1, *letter);
            ShowFieldText(ui, field, shown, answer);
            break;
        }
        if (const auto ending = EndingOf(key)) {
            result = *ending;
            break;
        }
    }
    CloseField(ui);
    return result;
}

}  // namespace tabry
