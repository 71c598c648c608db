#pragma once
// The program's colour pairs by what they show, foreground on background. Screens name their
// colours from here; a pair that only one screen uses for one thing stays with that screen.

#include "platform/screen_model.h"

namespace tabry::theme {

inline constexpr Colours Plain{7, 0};        // white on black: a closed field, mono text
inline constexpr Colours Panel{0, 3};        // black on cyan: the dialogs' text on the panel
inline constexpr Colours PanelAnswer{4, 3};  // red on cyan: an answer given on the panel
inline constexpr Colours Field{7, 1};        // white on blue: entry fields, header lines
inline constexpr Colours Sheet{0, 7};        // black on white: curtain text, accepted entries
inline constexpr Colours SheetText{1, 7};    // blue on white: the curtain screens' text
inline constexpr Colours SheetAccent{4, 7};  // red on white: menu headings, curtain answers
inline constexpr Colours Menu{8, 7};         // grey on white: the menus
inline constexpr Colours Chosen{7, 4};       // white on red: a chosen item, the title heading
inline constexpr Colours Hint{14, 1};        // yellow on blue: the key hint on row 25
inline constexpr Colours Alert{14, 4};       // yellow on red: notices

}  // namespace tabry::theme
