#pragma once
// The line editor's moves by word over its work text. Positions are 1-based, as the editor
// counts its cells; a word is a run of characters other than the space.

#include <string_view>

namespace tabry {

// Word left from p: the first character of the word at or before the cursor (skipping the
// spaces just before it), or 1. Gives p itself when p is 1.
int WordLeft(std::string_view work, int p);

// Word right from p within the text's first `length` characters: the first character of the
// next word, or p when no word follows inside the text.
int WordRight(std::string_view work, int p, int length);

}  // namespace tabry
