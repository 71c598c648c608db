#pragma once
// A program context on the test platform for driving entry routines and dialogs: keys are
// scripted one group per key, as typed one at a time, and fields are placed as a caller would.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/context.h"
#include "support/test_platform.h"

namespace tabry::test {

inline constexpr std::uint8_t WhiteOnBlue = MakeAttr(7, 1);
inline constexpr std::uint8_t BlackOnWhite = MakeAttr(0, 7);
inline constexpr std::uint8_t BlackOnCyan = MakeAttr(0, 3);
inline constexpr std::uint8_t RedOnCyan = MakeAttr(4, 3);

struct EntryRig {
    EntryRig() { LoadTables(ctx.tables); }

    // Puts the cursor on the field's first cell and keeps it, in white on blue, as a caller
    // would before the field opens.
    void PlaceField(int row, int col) {
        ctx.ui.KeepPlace(row, col);
        ctx.ui.KeepColours({7, 1});
        ctx.screen.Locate(row, col);
    }
    // The field at the place kept, `width` cells wide, in the colours kept.
    EntryField Field(int width) const {
        const ScreenContext& kept = ctx.ui.Kept();
        return {kept.inputRow, kept.inputCol, width, ctx.ui.KeptColours()};
    }

    // Each key arrives on its own, when the program next waits.
    void Keys(const std::vector<Key>& keys) {
        for (const Key& key : keys) tp.keyboard.Press(key);
    }

    std::vector<double> ToneFrequencies() const {
        std::vector<double> hz;
        for (const auto& tone : tp.speaker.tones) hz.push_back(tone.hz);
        return hz;
    }

    TestPlatform tp;
    Context ctx{tp.platform};
};

// Stands in for the help screen: it leaves its own colours selected and the cursor at the
// recorded field position, as the help screen does when it returns.
inline void HelpLikeAction(Context& ctx) {
    ctx.screen.SelectColours(0, 3);
    ctx.screen.Locate(ctx.ui.Kept().inputRow, ctx.ui.Kept().inputCol);
}

// Every cell of row from..to has the attribute.
inline ::testing::AssertionResult RowAttrIs(const Screen& screen, int row, int from, int to,
                                            std::uint8_t attr) {
    for (int col = from; col <= to; ++col) {
        if (screen.At(row, col).attr != attr)
            return ::testing::AssertionFailure()
                   << "cell " << row << "," << col << " has attribute "
                   << int(screen.At(row, col).attr) << ", not " << int(attr);
    }
    return ::testing::AssertionSuccess();
}

inline std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

}  // namespace tabry::test
