/*
 * Runs ApplyOptions on one command tail at a time, each on a fresh ProgramState, and compares the
 * settings and presets it leaves behind. The options have no separators: a character's meaning
 * depends on its place after the slash, in the order printer, size, drive, sort and stack, label
 * type. A tail may end early, and the places it does not reach keep what they held.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace tabry {
namespace {

// One tail and the state expected after it. The size digit can carry the sound too: 3 gives size 3
// and leaves the sound on, while 7 gives size 2 and 9 gives size 4, both with the sound off. At
// the last place 8 and 9 both give type 7.
struct OptionCase {
    const char* tail;
    PrinterModel model;
    char horizontal;
    bool sound;
    int presetSize;
    std::string presetDrive;
    bool sort;
    bool stack;
    int presetType;
};

TEST(CommandLineOptions, ApplyAtTheirPlaces) {
    const OptionCase cases[] = {
        {"", PrinterModel::Fx, '\xC4', true, 0, "", true, true, 0},
        {"/Q", PrinterModel::Lq, '\xC4', true, 0, "", true, true, 0},
        {"/q", PrinterModel::Lq, '\xC4', true, 0, "", true, true, 0},
        {"/R3B", PrinterModel::Fx, '-', true, 3, "B", true, true, 0},
        {"/Q7aX6", PrinterModel::Lq, '\xC4', false, 2, "a", false, true, 6},
        {"/F9", PrinterModel::Fx, '\xC4', false, 4, "", true, true, 0},
        {"/R1AU9", PrinterModel::Fx, '-', true, 1, "A", false, false, 7},
        {"/Q2Bz8", PrinterModel::Lq, '\xC4', true, 2, "B", true, false, 7},
        // No slash: read from the first character; the length tests still end a 3-character tail
        // before the drive letter.
        {"Q2A", PrinterModel::Lq, '\xC4', true, 2, "", true, true, 0},
        {"Q2AX", PrinterModel::Lq, '\xC4', true, 2, "A", true, true, 0},
        {"x /Q1", PrinterModel::Lq, '\xC4', true, 1, "", true, true, 0},  // text before the slash
        {"/Qx", PrinterModel::Lq, '\xC4', true, 0, "", true, true, 0},    // a non-digit counts as 0
    };
    for (const OptionCase& c : cases) {
        ProgramState s;
        s.settings.soundPrompts = true;  // so that a quiet digit shows
        ApplyOptions(c.tail, s);
        SCOPED_TRACE(c.tail);
        EXPECT_EQ(s.settings.printerModel, c.model);
        EXPECT_EQ(s.settings.horizontalRule, c.horizontal);
        EXPECT_EQ(s.settings.verticalRule, c.horizontal == '-' ? '|' : '\xB3');
        EXPECT_EQ(s.settings.soundPrompts, c.sound);
        EXPECT_EQ(Number(s.presets.presetSize), c.presetSize);
        EXPECT_EQ(s.presets.presetDrive, c.presetDrive);
        EXPECT_EQ(s.settings.sortFiles, c.sort);
        EXPECT_EQ(s.settings.stackFiles, c.stack);
        EXPECT_EQ(Number(s.presets.presetLabelType), c.presetType);
    }
}

// Sound is not switched on first here, so false is the start value itself; the empty tail in the
// table leaves a true one alone.
TEST(CommandLineOptions, NoTailLeavesStartValues) {
    ProgramState s;
    ApplyOptions("", s);
    EXPECT_FALSE(s.settings.soundPrompts);
    EXPECT_TRUE(s.settings.printDate);
    EXPECT_EQ(Number(s.presets.presetSize), 0);
    EXPECT_TRUE(s.presets.presetDrive.empty());
}

}  // namespace
}  // namespace tabry
