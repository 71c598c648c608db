// The program's own 8 x 8 font. Printable ASCII is drawn by hand in a 5 x 7 printer style
// (columns 1 to 5 of the cell, descenders on row 7); the rest is built from rules.

#include <array>
#include <string_view>

#include "preview/font.h"

namespace tabry::preview {

namespace {

// Width and height of the cell in dots, so columns and rows both run from 0 to 7. The design
// strings, the line positions used by DrawBox, the small square in DrawBlocks and rows 1 and 6 in
// DrawMissing are plain numbers that fit this size and do not follow from it, so they have to
// change together with it.
constexpr int CellSize = 8;
// With DesignLeft at 1, a design fills columns 1 to 5 and leaves 0, 6 and 7 blank, which puts
// three blank columns between neighbouring characters.
constexpr int DesignWidth = 5;
constexpr int DesignLeft = 1;  // the design's first column in the cell

// The string is 47 characters long: 8 groups of 5 and 7 separating spaces. Blank dots have to be
// written as '.', since DrawDesign takes a space as the end of a row, and a row with too many dots
// would run on into the columns right of the design.
struct Design {
    char ch;
    std::string_view rows;  // 8 rows of DesignWidth dots ('#'), separated by spaces
};

// clang-format off
constexpr std::array<Design, 95> AsciiDesigns = {{
    {' ', "..... ..... ..... ..... ..... ..... ..... ....."},
    {'!', "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#.. ....."},
    {'"', ".#.#. .#.#. ..... ..... ..... ..... ..... ....."},
    {'#', ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#. ....."},
    {'$', "..#.. .#### #.#.. .###. ..#.# ####. ..#.. ....."},
    {'%', "##... ##..# ...#. ..#.. .#... #..## ...## ....."},
    {'&', ".##.. #..#. #.#.. .#... #.#.# #..#. .##.# ....."},
    {'\'', "..#.. ..#.. .#... ..... ..... ..... ..... ....."},
    {'(', "...#. ..#.. .#... .#... .#... ..#.. ...#. ....."},
    {')', ".#... ..#.. ...#. ...#. ...#. ..#.. .#... ....."},
    {'*', "..... ..#.. #.#.# .###. #.#.# ..#.. ..... ....."},
    {'+', "..... ..#.. ..#.. ##### ..#.. ..#.. ..... ....."},
    {',', "..... ..... ..... ..... ..... .##.. ..#.. .#..."},
    {'-', "..... ..... ..... ##### ..... ..... ..... ....."},
    {'.', "..... ..... ..... ..... ..... .##.. .##.. ....."},
    {'/', "..... ....# ...#. ..#.. .#... #.... ..... ....."},
    {'0', ".###. #...# #..## #.#.# ##..# #...# .###. ....."},
    {'1', "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###. ....."},
    {'2', ".###. #...# ....# ...#. ..#.. .#... ##### ....."},
    {'3', "##### ...#. ..#.. ...#. ....# #...# .###. ....."},
    {'4', "...#. ..##. .#.#. #..#. ##### ...#. ...#. ....."},
    {'5', "##### #.... ####. ....# ....# #...# .###. ....."},
    {'6', "..##. .#... #.... ####. #...# #...# .###. ....."},
    {'7', "##### ....# ...#. ..#.. .#... .#... .#... ....."},
    {'8', ".###. #...# #...# .###. #...# #...# .###. ....."},
    {'9', ".###. #...# #...# .#### ....# ...#. .##.. ....."},
    {':', "..... .##.. .##.. ..... .##.. .##.. ..... ....."},
    {';', "..... .##.. .##.. ..... .##.. ..#.. .#... ....."},
    {'<', "...#. ..#.. .#... #.... .#... ..#.. ...#. ....."},
    {'=', "..... ..... ##### ..... ##### ..... ..... ....."},
    {'>', ".#... ..#.. ...#. ....# ...#. ..#.. .#... ....."},
    {'?', ".###. #...# ....# ...#. ..#.. ..... ..#.. ....."},
    {'@', ".###. #...# ....# .##.# #.#.# #.#.# .###. ....."},
    {'A', ".###. #...# #...# ##### #...# #...# #...# ....."},
    {'B', "####. #...# #...# ####. #...# #...# ####. ....."},
    {'C', ".###. #...# #.... #.... #.... #...# .###. ....."},
    {'D', "###.. #..#. #...# #...# #...# #..#. ###.. ....."},
    {'E', "##### #.... #.... ####. #.... #.... ##### ....."},
    {'F', "##### #.... #.... ####. #.... #.... #.... ....."},
    {'G', ".###. #...# #.... #.### #...# #...# .#### ....."},
    {'H', "#...# #...# #...# ##### #...# #...# #...# ....."},
    {'I', ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###. ....."},
    {'J', "..### ...#. ...#. ...#. ...#. #..#. .##.. ....."},
    {'K', "#...# #..#. #.#.. ##... #.#.. #..#. #...# ....."},
    {'L', "#.... #.... #.... #.... #.... #.... ##### ....."},
    {'M', "#...# ##.## #.#.# #.#.# #...# #...# #...# ....."},
    {'N', "#...# #...# ##..# #.#.# #..## #...# #...# ....."},
    {'O', ".###. #...# #...# #...# #...# #...# .###. ....."},
    {'P', "####. #...# #...# ####. #.... #.... #.... ....."},
    {'Q', ".###. #...# #...# #...# #.#.# #..#. .##.# ....."},
    {'R', "####. #...# #...# ####. #.#.. #..#. #...# ....."},
    {'S', ".#### #.... #.... .###. ....# ....# ####. ....."},
    {'T', "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ....."},
    {'U', "#...# #...# #...# #...# #...# #...# .###. ....."},
    {'V', "#...# #...# #...# #...# #...# .#.#. ..#.. ....."},
    {'W', "#...# #...# #...# #.#.# #.#.# #.#.# .#.#. ....."},
    {'X', "#...# #...# .#.#. ..#.. .#.#. #...# #...# ....."},
    {'Y', "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.. ....."},
    {'Z', "##### ....# ...#. ..#.. .#... #.... ##### ....."},
    {'[', ".###. .#... .#... .#... .#... .#... .###. ....."},
    {'\\', "..... #.... .#... ..#.. ...#. ....# ..... ....."},
    {']', ".###. ...#. ...#. ...#. ...#. ...#. .###. ....."},
    {'^', "..#.. .#.#. #...# ..... ..... ..... ..... ....."},
    {'_', "..... ..... ..... ..... ..... ..... ..... #####"},
    {'`', ".#... ..#.. ...#. ..... ..... ..... ..... ....."},
    {'a', "..... ..... .###. ....# .#### #...# .#### ....."},
    {'b', "#.... #.... #.##. ##..# #...# #...# ####. ....."},
    {'c', "..... ..... .###. #.... #.... #...# .###. ....."},
    {'d', "....# ....# .##.# #..## #...# #...# .#### ....."},
    {'e', "..... ..... .###. #...# ##### #.... .###. ....."},
    {'f', "..##. .#..# .#... ###.. .#... .#... .#... ....."},
    {'g', "..... ..... .#### #...# #...# .#### ....# .###."},
    {'h', "#.... #.... #.##. ##..# #...# #...# #...# ....."},
    {'i', "..#.. ..... .##.. ..#.. ..#.. ..#.. .###. ....."},
    {'j', "...#. ..... ..##. ...#. ...#. ...#. #..#. .##.."},
    {'k', "#.... #.... #..#. #.#.. ##... #.#.. #..#. ....."},
    {'l', ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###. ....."},
    {'m', "..... ..... ##.#. #.#.# #.#.# #...# #...# ....."},
    {'n', "..... ..... #.##. ##..# #...# #...# #...# ....."},
    {'o', "..... ..... .###. #...# #...# #...# .###. ....."},
    {'p', "..... ..... ####. #...# #...# ####. #.... #...."},
    {'q', "..... ..... .##.# #..## #...# .#### ....# ....#"},
    {'r', "..... ..... #.##. ##..# #.... #.... #.... ....."},
    {'s', "..... ..... .###. #.... .###. ....# ####. ....."},
    {'t', ".#... .#... ###.. .#... .#... .#..# ..##. ....."},
    {'u', "..... ..... #...# #...# #...# #..## .##.# ....."},
    {'v', "..... ..... #...# #...# #...# .#.#. ..#.. ....."},
    {'w', "..... ..... #...# #...# #.#.# #.#.# .#.#. ....."},
    {'x', "..... ..... #...# .#.#. ..#.. .#.#. #...# ....."},
    {'y', "..... ..... #...# #...# #...# .#### ....# .###."},
    {'z', "..... ..... ##### ...#. ..#.. .#... ##### ....."},
    {'{', "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#. ....."},
    {'|', "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ....."},
    {'}', ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#... ....."},
    {'~', "..... ..... .#... #.#.# ...#. ..... ..... ....."},
}};

// A few signs of the upper half, in the same style.
constexpr std::array<Design, 13> SignDesigns = {{
    {'\xE6', "..... ..... #...# #...# #...# ##..# #.##. #...."},  // mu
    {'\xF1', "..#.. ..#.. ##### ..#.. ..#.. ..... ##### ....."},  // plus-minus
    {'\xF2', ".#... ..#.. ...#. ..#.. .#... ..... ##### ....."},  // greater or equal
    {'\xF3', "...#. ..#.. .#... ..#.. ...#. ..... ##### ....."},  // less or equal
    {'\xF6', "..... ..#.. ..... ##### ..... ..#.. ..... ....."},  // division
    {'\xF8', ".###. .#.#. .###. ..... ..... ..... ..... ....."},  // degree
    {'\xF9', "..... ..... ..... .##.. .##.. ..... ..... ....."},  // bullet operator
    {'\xFA', "..... ..... ..... ..#.. ..... ..... ..... ....."},  // middle dot
    {'\xFD', ".##.. ...#. ..#.. .###. ..... ..... ..... ....."},  // superscript two
    {'\xA6', ".###. ...#. .###. .###. ..... ##### ..... ....."},  // feminine ordinal
    {'\xAA', "..... ..... ..... ##### ....# ....# ..... ....."},  // not sign
    {'\xAE', "..... ..#.# .#.#. #.#.. .#.#. ..#.# ..... ....."},  // left guillemet
    {'\xAF', "..... #.#.. .#.#. ..#.# .#.#. #.#.. ..... ....."},  // right guillemet
}};
// clang-format on

// Line kinds of a box-drawing character's four arms.
enum Arm : std::uint8_t { NoLine = 0, Single = 1, Double = 2 };
// The table below fills this by position, so the order up, down, left, right matters: swapping two
// arms still compiles but turns the character.
struct BoxArms {
    std::uint8_t byte;
    Arm up, down, left, right;
};

// {181, Single, Single, Double, NoLine}, for example, is a single vertical line through the whole
// cell with a double line joining it from the left. Where both arms of an axis are present they
// are of the same kind, so a line never changes between single and double inside a cell.
constexpr std::array<BoxArms, 40> BoxCharacters = {{
    {179, Single, Single, NoLine, NoLine}, {180, Single, Single, Single, NoLine},
    {181, Single, Single, Double, NoLine}, {182, Double, Double, Single, NoLine},
    {183, NoLine, Double, Single, NoLine}, {184, NoLine, Single, Double, NoLine},
    {185, Double, Double, Double, NoLine}, {186, Double, Double, NoLine, NoLine},
    {187, NoLine, Double, Double, NoLine}, {188, Double, NoLine, Double, NoLine},
    {189, Double, NoLine, Single, NoLine}, {190, Single, NoLine, Double, NoLine},
    {191, NoLine, Single, Single, NoLine}, {192, Single, NoLine, NoLine, Single},
    {193, Single, NoLine, Single, Single}, {194, NoLine, Single, Single, Single},
    {195, Single, Single, NoLine, Single}, {196, NoLine, NoLine, Single, Single},
    {197, Single, Single, Single, Single}, {198, Single, Single, NoLine, Double},
    {199, Double, Double, NoLine, Single}, {200, Double, NoLine, NoLine, Double},
    {201, NoLine, Double, NoLine, Double}, {202, Double, NoLine, Double, Double},
    {203, NoLine, Double, Double, Double}, {204, Double, Double, NoLine, Double},
    {205, NoLine, NoLine, Double, Double}, {206, Double, Double, Double, Double},
    {207, Single, NoLine, Double, Double}, {208, Double, NoLine, Single, Single},
    {209, NoLine, Single, Double, Double}, {210, NoLine, Double, Single, Single},
    {211, Double, NoLine, NoLine, Single}, {212, Single, NoLine, NoLine, Double},
    {213, NoLine, Single, NoLine, Double}, {214, NoLine, Double, NoLine, Single},
    {215, Double, Double, Single, Single}, {216, Single, Single, Double, Double},
    {217, Single, NoLine, Single, NoLine}, {218, NoLine, Single, NoLine, Single},
}};

// Where the lines of each kind run: a single line on row/column 3, a double one on 2 and 4.
constexpr int Centre = 3;
// Lower position first: DrawBox takes [0] as the near line and [1] as the far one, seen from the
// top or left. The two sit on either side of Centre, which leaves a one-dot gap at 3.
constexpr std::array<int, 2> DoubleLines = {2, 4};

// Accents of the lower-case letters, drawn on rows 0 and 1 above the x-height.
enum class Accent { Acute, Grave, Circumflex, Diaeresis, Ring, Tilde, Cedilla };
// Indexed by the value of Accent, so the strings must stay in the order of the enumerators. Each
// holds row 0 and then row 1 in the format of Design. The entry for Cedilla is never read, because
// DrawComposed handles that accent before it looks here.
constexpr std::array<std::string_view, 7> AccentRows = {
    "...#. ..#..", ".#... ..#..", "..#.. .#.#.", ".#.#. .....", ".###. .#.#.", ".##.# #..#.", ""};

// A letter made from the glyph of another one instead of having a design of its own.
struct Composed {
    std::uint8_t byte;
    char base;
    bool accented;  // false: the base letter alone (capitals have no room above)
    // Read only when `accented` is true; in the other entries its value has no effect.
    Accent accent;
};

// The bases are all ASCII letters and the bytes made from them all lie above 127, so no entry
// depends on another and their order is free. An entry with `false` gives an exact copy: 155
// prints just like 'c'. Bytes left out here and in the other tables, such as 145 and 146, end up
// as the hollow box.
constexpr std::array<Composed, 42> ComposedLetters = {{
    {128, 'C', true, Accent::Cedilla},    {129, 'u', true, Accent::Diaeresis},
    {130, 'e', true, Accent::Acute},      {131, 'a', true, Accent::Circumflex},
    {132, 'a', true, Accent::Diaeresis},  {133, 'a', true, Accent::Grave},
    {134, 'a', true, Accent::Ring},       {135, 'c', true, Accent::Cedilla},
    {136, 'e', true, Accent::Circumflex}, {137, 'e', true, Accent::Diaeresis},
    {138, 'e', true, Accent::Grave},      {139, 'i', true, Accent::Diaeresis},
    {140, 'i', true, Accent::Circumflex}, {141, 'i', true, Accent::Grave},
    {142, 'A', false, Accent::Diaeresis}, {143, 'A', false, Accent::Ring},
    {144, 'E', false, Accent::Acute},     {147, 'o', true, Accent::Circumflex},
    {148, 'o', true, Accent::Diaeresis},  {149, 'o', true, Accent::Grave},
    {150, 'u', true, Accent::Circumflex}, {151, 'u', true, Accent::Grave},
    {152, 'y', true, Accent::Diaeresis},  {153, 'O', false, Accent::Diaeresis},
    {154, 'U', false, Accent::Diaeresis}, {155, 'c', false, Accent::Acute},
    {156, 'L', false, Accent::Acute},     {157, 'Y', false, Accent::Acute},
    {158, 'P', false, Accent::Acute},     {159, 'f', false, Accent::Acute},
    {160, 'a', true, Accent::Acute},      {161, 'i', true, Accent::Acute},
    {162, 'o', true, Accent::Acute},      {163, 'u', true, Accent::Acute},
    {164, 'n', true, Accent::Tilde},      {165, 'N', false, Accent::Tilde},
    {167, 'o', false, Accent::Acute},     {224, 'a', false, Accent::Acute},
    {225, 'B', false, Accent::Acute},     {227, 'n', false, Accent::Acute},
    {228, 'E', false, Accent::Acute},     {235, 'o', false, Accent::Acute},
}};

// Adds the dots of a design to whatever the glyph already holds: a '.' moves on without clearing
// anything. That lets DrawComposed lay an accent over a copied letter. `firstRow` is the cell row
// that the first group of the string lands on.
void DrawDesign(Font& font, std::uint8_t byte, std::string_view rows, int firstRow = 0) {
    int row = firstRow, col = 0;
    for (const char c : rows) {
        // In "...#. ..#..", the first '#' is at col 3 of row 0 and so goes to cell column 4; the
        // space then starts row 1 at col 0, and the second '#' goes to column 3.
        if (c == ' ') {
            ++row;
            col = 0;
            continue;
        }
        // Rows below the cell are dropped, but columns are not checked here: the tables have to
        // keep to DesignWidth.
        if (c == '#' && row < CellSize) font.SetDot(byte, DesignLeft + col, row);
        ++col;
    }
}

// Both ends are included, so 0 to 7 fills the whole row; nothing is drawn when `from` is greater
// than `to`. DrawVertical works the same way.
void DrawHorizontal(Font& font, std::uint8_t byte, int row, int from, int to) {
    for (int c = from; c <= to; ++c) font.SetDot(byte, c, row);
}

void DrawVertical(Font& font, std::uint8_t byte, int col, int from, int to) {
    for (int r = from; r <= to; ++r) font.SetDot(byte, col, r);
}

// Each arm runs from the cell's edge to the far line of the crossing arms, so corners and
// junctions close.
void DrawBox(Font& font, const BoxArms& box) {
    // One double arm is enough to make the axis double, so a corner with only a down arm is
    // treated like a full vertical line.
    const bool verticalDouble = box.up == Double || box.down == Double;
    const bool horizontalDouble = box.left == Double || box.right == Double;
    // The columns nearest to and farthest from the left edge that the vertical arms occupy; rowLow
    // and rowHigh are the same for the horizontal arms. When the crossing axis is single or absent
    // both values are Centre, so for 196 the left arm covers columns 0 to 3 and the right arm 3 to
    // 7, meeting without a gap.
    const int innerLow = verticalDouble ? DoubleLines[0] : Centre;
    const int innerHigh = verticalDouble ? DoubleLines[1] : Centre;
    const int rowLow = horizontalDouble ? DoubleLines[0] : Centre;
    const int rowHigh = horizontalDouble ? DoubleLines[1] : Centre;
    // A single arm yields the same position twice, so its line is simply drawn over itself and the
    // loops below need no separate case for it.
    auto lines = [](Arm arm) -> std::array<int, 2> {
        return arm == Double ? DoubleLines : std::array<int, 2>{Centre, Centre};
    };
    const int last = CellSize - 1;
    // Traced for 187 (double down and left): the left arm draws rows 2 and 4 over columns 0 to 4,
    // and the down arm draws columns 2 and 4 over rows 2 to 7. They overlap in a closed square
    // around the blank dot at 3, 3. Stopping at the near line instead would leave the outer corner
    // open.
    if (box.left != NoLine) {
        for (const int r : lines(box.left)) DrawHorizontal(font, box.byte, r, 0, innerHigh);
    }
    if (box.right != NoLine) {
        for (const int r : lines(box.right)) DrawHorizontal(font, box.byte, r, innerLow, last);
    }
    if (box.up != NoLine) {
        for (const int c : lines(box.up)) DrawVertical(font, box.byte, c, 0, rowHigh);
    }
    if (box.down != NoLine) {
        for (const int c : lines(box.down)) DrawVertical(font, box.byte, c, rowLow, last);
    }
}

// Draws the shades and solid shapes in one pass over the cell, each line being the test for one
// byte. The shade patterns repeat every 4 columns and 8 rows, so they join without a seam between
// neighbouring cells.
void DrawBlocks(Font& font) {
    for (int r = 0; r < CellSize; ++r) {
        for (int c = 0; c < CellSize; ++c) {
            // Two dots on every second row, moved one column left each time: columns 0 and 4 on
            // row 0, 3 and 7 on row 2, 2 and 6 on row 4, 1 and 5 on row 6. That is 8 dots of 64.
            if ((r % 2 == 0) && ((c + r / 2) % 4 == 0)) font.SetDot(176, c, r);     // light shade
            if ((r + c) % 2 == 0) font.SetDot(177, c, r);                           // medium shade
            // The reverse idea: all dots except two on each odd row, beginning with columns 1 and
            // 5 on row 1, which leaves 56 of 64 set.
            if (!((r % 2 == 1) && ((c + r / 2) % 4 == 1))) font.SetDot(178, c, r);  // dark shade
            font.SetDot(219, c, r);                                                 // full block
            if (r >= CellSize / 2) font.SetDot(220, c, r);                          // lower half
            if (c < CellSize / 2) font.SetDot(221, c, r);                           // left half
            if (c >= CellSize / 2) font.SetDot(222, c, r);                          // right half
            if (r < CellSize / 2) font.SetDot(223, c, r);                           // upper half
            if (r >= 2 && r <= 5 && c >= 2 && c <= 5) font.SetDot(254, c, r);       // small square
        }
    }
}

// Starts from a copy of the base letter's glyph, so the base must already be drawn; a base still
// blank would give a blank letter, which MakeBuiltInFont would then turn into a hollow box.
void DrawComposed(Font& font, const Composed& letter) {
    font.SetGlyph(letter.byte, font.GlyphOf(static_cast<std::uint8_t>(letter.base)));
    if (!letter.accented) return;
    // The cedilla hangs below the letter as a single dot at column 3 of row 7. Returning here also
    // keeps rows 0 and 1, which the capital C of byte 128 needs for its top.
    if (letter.accent == Accent::Cedilla) {
        DrawDesign(font, letter.byte, "..#..", CellSize - 1);
        return;
    }
    Glyph glyph = font.GlyphOf(letter.byte);
    // Clearing is harmless for the other accented bases, whose designs begin at row 2. A capital
    // would lose its top two rows, so the capitals in the table are marked as not accented, apart
    // from the C with its cedilla.
    glyph.rows[0] = glyph.rows[1] = 0;  // the dot of the i gives way to the accent
    font.SetGlyph(letter.byte, glyph);
    DrawDesign(font, letter.byte, AccentRows[static_cast<std::size_t>(letter.accent)]);
}

// Mirrored signs: the inverted question and exclamation marks, and the reversed not sign.
void DrawTurned(Font& font, std::uint8_t byte, char base, bool flipRows, bool flipColumns) {
    // Rows map as 6 - r: the dot of '!' moves from row 6 to row 0 and its stroke from rows 0 to 4
    // to rows 2 to 6. A base with a descender on row 7 would lose it.
    const int height = CellSize - 1;  // turn about the 7 design rows, keeping row 7 blank
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < CellSize; ++c) {
            if (!font.Dot(static_cast<std::uint8_t>(base), c, r)) continue;
            const int toRow = flipRows ? height - 1 - r : r;
            // Works out to 6 - c, which swaps columns 1 and 5 and leaves the middle column 3 in
            // place. Column 7 would give -1, hence the range check below.
            const int toCol = flipColumns ? 2 * DesignLeft + DesignWidth - 1 - c : c;
            if (toCol >= 0 && toCol < CellSize) font.SetDot(byte, toCol, toRow);
        }
    }
}

// A rectangle over columns 1 to 5 and rows 1 to 6, so that an undrawn byte is visible on the page
// and not mistaken for a space.
void DrawMissing(Font& font, std::uint8_t byte) {
    DrawHorizontal(font, byte, 1, DesignLeft, DesignLeft + DesignWidth - 1);
    DrawHorizontal(font, byte, 6, DesignLeft, DesignLeft + DesignWidth - 1);
    DrawVertical(font, byte, DesignLeft, 1, 6);
    DrawVertical(font, byte, DesignLeft + DesignWidth - 1, 1, 6);
}

// The order matters. DrawComposed and DrawTurned read glyphs that the design tables put in place,
// and the hollow boxes come last because any byte still blank by then counts as having no shape.
Font MakeBuiltInFont() {
    Font font(CellSize, CellSize);
    for (const Design& d : AsciiDesigns) DrawDesign(font, static_cast<std::uint8_t>(d.ch), d.rows);
    // The cast matters for these bytes: where char is signed, '\xE6' is negative, and the cast
    // brings it back to 230.
    for (const Design& d : SignDesigns) DrawDesign(font, static_cast<std::uint8_t>(d.ch), d.rows);
    for (const BoxArms& box : BoxCharacters) DrawBox(font, box);
    DrawBlocks(font);
    for (const Composed& letter : ComposedLetters) DrawComposed(font, letter);
    DrawTurned(font, 173, '!', true, false);     // inverted exclamation
    DrawTurned(font, 168, '?', true, true);      // inverted question
    // The base here is itself one of the SignDesigns, so this has to follow their loop and not
    // just the ASCII one.
    DrawTurned(font, 169, '\xAA', false, true);  // reversed not sign
    // Bytes 0, 32 and 255 print blank; everything else without a shape shows as a hollow box.
    for (int b = 1; b < 255; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        // The space has a design without dots, so Blank cannot tell it from an undrawn byte and it
        // is excluded by name. Any other glyph left blank on purpose would need the same
        // exception.
        if (b != ' ' && font.Blank(byte)) DrawMissing(font, byte);
    }
    return font;
}

}  // namespace

const Font& BuiltInFont() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The language guarantees that this initialisation happens once, even if several
    // threads make the first call together.
    static const Font font = MakeBuiltInFont();
    return font;
}

}  // namespace tabry::preview
