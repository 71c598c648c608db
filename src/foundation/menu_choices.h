#pragma once
// The three menu choices. Their numbers are those of the menus' items and the tables' columns
// (1-based); None is the menu left with Esc, or no preset.

namespace tabry {

enum class LabelSize { None = 0, In35x10 = 1, In35x15 = 2, In40x15 = 3, In50x15 = 4 };
inline constexpr int LabelSizeCount = 4;

enum class DriveChoice { None = 0, DriveA = 1, DriveB = 2, Information = 3, SpecialSetups = 4 };
inline constexpr int DriveItemCount = 4;

enum class LabelType {
    None = 0,
    LogoNotesFiles = 1,
    LogoNotes = 2,
    LogoFiles = 3,
    NotesFiles = 4,
    OnlyFiles = 5,
    OnlyNotes = 6,
    ViewFiles = 7,
};
inline constexpr int LabelTypeCount = 7;
inline constexpr int PrintedLabelTypeCount = 6;  // View Files prints nothing

// The choice of a menu item number, 0 for None. Pre: the number is one of the choice's.
constexpr LabelSize LabelSizeOf(int number) {
    return static_cast<LabelSize>(number);
}
constexpr DriveChoice DriveChoiceOf(int number) {
    return static_cast<DriveChoice>(number);
}
constexpr LabelType LabelTypeOf(int number) {
    return static_cast<LabelType>(number);
}

// The item number of a choice, as the menus and tables count.
constexpr int Number(LabelSize size) {
    return static_cast<int>(size);
}
constexpr int Number(DriveChoice drive) {
    return static_cast<int>(drive);
}
constexpr int Number(LabelType type) {
    return static_cast<int>(type);
}

}  // namespace tabry
