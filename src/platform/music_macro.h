#pragma once
// A small player for the music-macro language: notes A..G with # + -, rests P, and L (length),
// O (octave), T (tempo), < and >. Defaults: octave 4, length 4, tempo 120, normal
// articulation (a note sounds 7/8 of its length).

#include <string_view>
#include <vector>

namespace tabry {

struct MacroTone {
    double hz;  // 0 for silence
    double seconds;
};

std::vector<MacroTone> ParseMusicMacro(std::string_view macro);

}  // namespace tabry
