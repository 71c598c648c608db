#include "platform/music_macro.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tabry {
namespace {

constexpr double D4 = 293.6648;
constexpr double A4 = 440.0;
constexpr double C4 = 261.6256;

void ExpectTones(std::string_view macro, const std::vector<MacroTone>& expected) {
    SCOPED_TRACE(macro);
    const auto tones = ParseMusicMacro(macro);
    ASSERT_EQ(tones.size(), expected.size());
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_NEAR(tones[i].hz, expected[i].hz, 0.001) << "tone " << i;
        EXPECT_NEAR(tones[i].seconds, expected[i].seconds, 1e-9) << "tone " << i;
    }
}

// A note sounds 7/8 of its length and is silent for the rest.
std::vector<MacroTone> Note(double hz, double seconds) {
    return {{hz, seconds * 7 / 8}, {0, seconds / 8}};
}

std::vector<MacroTone> Join(std::initializer_list<std::vector<MacroTone>> parts) {
    std::vector<MacroTone> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(MusicMacro, AttentionTuneIsEightThirtySecondNotesOfDAndA) {
    // Tempo 120: a quarter note is half a second, a thirty-second note 1/16 s.
    const double n = 0.0625;
    ExpectTones("L32DADADADA", Join({Note(D4, n), Note(A4, n), Note(D4, n), Note(A4, n),
                                     Note(D4, n), Note(A4, n), Note(D4, n), Note(A4, n)}));
}

TEST(MusicMacro, LengthsOctavesTempoAndRests) {
    struct Case {
        std::string_view macro;
        std::vector<MacroTone> tones;
    };
    const Case cases[] = {
        {"C", Note(C4, 0.5)},     // defaults: L4, O4, T120
        {"c8", Note(C4, 0.25)},   // lower case, own length
        {"C4.", Note(C4, 0.75)},  // a dot adds half
        {"O2C", Note(C4 / 4, 0.5)},
        {"O4>C<<C", Join({Note(C4 * 2, 0.5), Note(C4 / 2, 0.5)})},
        {"C#D-", Join({Note(277.1826, 0.5), Note(277.1826, 0.5)})},
        {"T60L2A", Note(A4, 2.0)},
        {"P8", {{0, 0.25}}},           // a rest is all silence
        {"L64 A", Note(A4, 0.03125)},  // spaces are ignored
        {"O9C", Note(C4 * 4, 0.5)},    // octaves stop at 6
    };
    for (const Case& c : cases) ExpectTones(c.macro, c.tones);
}

}  // namespace
}  // namespace tabry
