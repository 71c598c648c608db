/*
 * Runs ShowBanner on a test platform and checks the finished screen, the tones sounded and the
 * time waited. The fixture empties the panel, a test sets what it needs (sound, display mode, a
 * key press) before the call, and cells are read back afterwards. One test looks at the animation
 * part way, from the speaker's callback. The timing test makes a fresh platform for each turn,
 * since tones and slept time add up.
 */
#include "app/banner.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "app/settings_keys.h"
#include "codepage/cp437.h"
#include "foundation/context.h"
#include "foundation/timing.h"
#include "screen/window.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

// The emblem as it stands when the animation is over: first line at row 11, column 29.
const std::vector<std::string> FinalEmblem = {
    " ▀▀█▀▀ ▄▀▀▀▄ █▀▀▀▄ █▀▀▀▄ █   █ ", "   █   █▄▄▄█ █▄▄▄▀ █▄▄▄▀  ▀▄▀  ",
    "   █   █   █ █   █ █ ▀▄    █   ", "   ▀   ▀   ▀ ▀▀▀▀  ▀   ▀   ▀   ",
    " Floppy disk labels, made easy ",
};
constexpr int FinalRow = 11;
constexpr int FinalCol = 29;
constexpr int Width = 31;

class Banner : public testing::Test {
  protected:
    Banner() {
        // The main window as the wipe leaves it: an empty panel.
        ScrollWindow(ctx_.screen, {3, 9, 19, 74}, 0, MakeAttr(1, 3));
    }
    TestPlatform tp_;
    Context ctx_{tp_.platform};
};

TEST_F(Banner, EndsSixRowsDownAndSixteenColumnsRight) {
    ShowBanner(ctx_.ui);
    const std::string blank(74 - 9 + 1, ' ');
    for (int row = 3; row <= 19; ++row) {
        SCOPED_TRACE(row);
        // Negative above the emblem and 5 or more below it, where the row must be blank; row 15
        // gives 4, the caption.
        const int line = row - FinalRow;
        std::string expected = blank;
        // 20 blanks put the emblem at column 9 + 20 = 29, and 20 + 31 + 15 fills the 66 cells
        // read.
        if (line >= 0 && line < 5)
            expected = std::string(20, ' ') + FinalEmblem[line] + std::string(15, ' ');
        EXPECT_EQ(cp437::ToUtf8(ctx_.screen.RowText(row, 9, 74)), expected);
    }
    for (int col = FinalCol; col < FinalCol + Width; ++col) {
        for (int row = FinalRow; row < FinalRow + 4; ++row)
            EXPECT_EQ(ctx_.screen.At(row, col).attr, MakeAttr(14, 3));
        EXPECT_EQ(ctx_.screen.At(FinalRow + 4, col).attr, MakeAttr(4, 3));
    }
    // The rows it left at the top are black on cyan.
    EXPECT_EQ(ctx_.screen.At(3, 40).attr, MakeAttr(0, 3));
}

TEST_F(Banner, BarSlidesInToColumnFourteenUnderAFallingTone) {
    ctx_.state.settings.soundPrompts = true;
    std::vector<std::string> barRows;
    tp_.speaker.onTone = [&] {
        // The sweep falls from 7500 to 2000 Hz in steps of 100, which is 56 tones, so the screen
        // is caught once, as the last of them sounds.
        if (tp_.speaker.tones.size() != 56) return;
        EXPECT_EQ(tp_.speaker.tones.back().hz, 2000);
        for (int row = 4; row <= 9; ++row)
            barRows.push_back(cp437::ToUtf8(ctx_.screen.RowText(row, 12, 71)));
    };
    ShowBanner(ctx_.ui);
    const std::string blank(60, ' ');
    // The text read starts at column 12, so two blanks put the bar on columns 14 and 15; it must
    // stand on rows 5 to 8.
    const std::string bar = "  ██" + std::string(56, ' ');
    EXPECT_EQ(barRows, (std::vector<std::string>{blank, bar, bar, bar, bar, blank}));
}

TEST_F(Banner, LettersAreWhiteOnBlackInMonochrome) {
    ctx_.state.settings.displayMode = DisplayMode::Mono;
    ShowBanner(ctx_.ui);
    EXPECT_EQ(ctx_.screen.At(FinalRow, FinalCol + 3).attr, MakeAttr(7, 0));
    EXPECT_EQ(ctx_.screen.At(FinalRow + 4, FinalCol + 3).attr, MakeAttr(4, 3));
}

// A settings key served during the first wait puts the colours of the field under way back;
// the letters drawn after it keep the banner's own.
TEST_F(Banner, LettersKeepTheirColoursWhenAFunctionKeyActsMeanwhile) {
    ArmFunctionKeys(ctx_);
    // Unlike the letters' 14 on 3, so a letter drawn in these colours would show up below.
    ctx_.ui.KeepColours({8, 7});
    tp_.keyboard.Press(F(5));
    tp_.keyboard.ReleaseNext();
    ShowBanner(ctx_.ui);
    // Proves that the key was acted on while the banner ran; without it the colour check would
    // show nothing.
    EXPECT_EQ(ctx_.screen.RowText(24, 10, 18), "Sound On ");
    for (int row = FinalRow; row < FinalRow + 4; ++row)
        EXPECT_EQ(ctx_.screen.At(row, FinalCol + 3).attr, MakeAttr(14, 3)) << row;
}

double TotalSeconds(const decltype(RecordingSpeaker::tones)& tones) {
    return std::accumulate(tones.begin(), tones.end(), 0.0,
                           [](double sum, const auto& t) { return sum + t.seconds; });
}

TEST_F(Banner, WaitsTheSameWithSoundOnOrOffAndSoundsOnlyWhenOn) {
    // 1 + 0.84 + 1.05 + 1.36 = 4.25 seconds, whether tones sound or not.
    constexpr double Waits = 1 + 4 * 0.21 + 6 * 0.175 + 16 * 0.085;
    for (const bool sound : {false, true}) {
        SCOPED_TRACE(sound);
        TestPlatform run;
        Context c{run.platform};
        c.state.settings.soundPrompts = sound;
        ShowBanner(c.ui);
        EXPECT_NEAR(run.clock.slept, Waits, 1e-9);
        if (!sound) {
            EXPECT_TRUE(run.speaker.tones.empty());
            continue;
        }
        std::vector<double> pitches;
        for (int hz = 7500; hz >= 2000; hz -= 100) pitches.push_back(hz);
        for (const double hz : {3825, 3925, 4025, 4125, 4225}) pitches.push_back(hz);
        // Two rounds of four pairs are 16 tones, 77 in all with the 56 of the sweep and the 5
        // rising ones.
        for (int twice = 0; twice < 2; ++twice)
            for (int i = 0; i < 4; ++i) pitches.insert(pitches.end(), {40, 50});
        std::vector<double> heard;
        for (const auto& t : run.speaker.tones) heard.push_back(t.hz);
        EXPECT_EQ(heard, pitches);
        // 13.16 + 5.75 + 8.8 = 27.71 ticks; the last term is the eight 40 and 50 Hz pairs.
        const double ticks = 56 * 0.235 + 5 * 1.15 + 8 * (0.45 + 0.65);
        EXPECT_NEAR(TotalSeconds(run.speaker.tones), TicksToSeconds(ticks), 1e-9);
    }
}

}  // namespace
}  // namespace tabry
