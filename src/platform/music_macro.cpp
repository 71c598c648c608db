/*
 * Turns a music-macro string into a list of timed tones. ParseMusicMacro takes one command letter
 * at a time through Reader, which holds the position in the text. Octave, length and tempo carry
 * over from command to command and affect only the notes that follow. A note adds two entries,
 * sound then gap, while a rest adds one.
 */
#include "platform/music_macro.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tabry {

namespace {

constexpr int DefaultOctave = 4;
constexpr int DefaultLength = 4;
constexpr int DefaultTempo = 120;
constexpr double Articulation = 7.0 / 8.0;
// Semitones above C of the letters A..G.
constexpr int LetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

// Equal temperament from A4 = 440 Hz; octave 4 holds middle C.
double NoteHz(int octave, int semitone) {
    // Counts semitones from A4, so C4 gives -9, about 261.6 Hz. A semitone of -1 or 12, from C- or
    // B#, runs into the neighbouring octave without special handling.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

class Reader {
  public:
    explicit Reader(std::string_view s) : s_(s) {}
    bool Done() const { return i_ >= s_.size(); }
    char Next() { return static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_++]))); }
    bool Peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
    // Without a digit at the current position nothing is consumed and the fallback stands.
    int Number(int fallback) {
        int n = 0;
        bool any = false;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
            n = n * 10 + (s_[i_++] - '0');
            any = true;
        }
        return any ? n : fallback;
    }
    int Dots() {
        int dots = 0;
        while (Peek('.')) {
            ++i_;
            ++dots;
        }
        return dots;
    }

  private:
    std::string_view s_;
    std::size_t i_ = 0;
};

double LengthSeconds(int length, int tempo, int dots) {
    // A length 4 at tempo 120 lasts 0.5 s; one dot makes it 0.75, two make it 0.875.
    double seconds = (60.0 / tempo) * 4.0 / length;
    double add = seconds / 2;
    for (int d = 0; d < dots; ++d, add /= 2) seconds += add;
    return seconds;
}

void AddNote(std::vector<MacroTone>& out, double hz, double seconds) {
    // The two parts add up to the full length, so the gap separates repeated notes without slowing
    // the tempo.
    out.push_back({hz, seconds * Articulation});
    out.push_back({0, seconds * (1 - Articulation)});
}

}  // namespace

std::vector<MacroTone> ParseMusicMacro(std::string_view macro) {
    std::vector<MacroTone> out;
    int octave = DefaultOctave, length = DefaultLength, tempo = DefaultTempo;
    Reader r(macro);
    while (!r.Done()) {
        const char c = r.Next();
        if (c >= 'A' && c <= 'G') {
            int semitone = LetterSemitone[c - 'A'];
            if (r.Peek('#') || r.Peek('+')) {
                r.Next();
                ++semitone;
            } else if (r.Peek('-')) {
                r.Next();
                --semitone;
            }
            // The minimum of 1 keeps a written 0 from becoming a division by zero in
            // LengthSeconds.
            const int noteLength = std::max(1, r.Number(length));
            const int dots = r.Dots();
            AddNote(out, NoteHz(octave, semitone), LengthSeconds(noteLength, tempo, dots));
        } else if (c == 'P') {
            const int restLength = std::max(1, r.Number(length));
            out.push_back({0, LengthSeconds(restLength, tempo, r.Dots())});
        } else if (c == 'L') {
            // A bare L keeps the current length, and L0 becomes 1.
            length = std::clamp(r.Number(length), 1, 64);
        } else if (c == 'O') {
            octave = std::clamp(r.Number(octave), 0, 6);
        } else if (c == 'T') {
            tempo = std::clamp(r.Number(tempo), 32, 255);
        } else if (c == '<') {
            octave = std::max(0, octave - 1);
        } else if (c == '>') {
            octave = std::min(6, octave + 1);
        }
    }
    return out;
}

}  // namespace tabry
