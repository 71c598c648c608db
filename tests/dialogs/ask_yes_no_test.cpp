/*
 * Feeds scripted keys to AskYesNo, a one-cell field for Y or N, and checks its result, the answer
 * string and the screen. Each case builds its own EntryRig, places the field, queues the keys and
 * only then makes the call, since the field reads from that queue. The first test lets the field
 * return; the second runs out of keys on purpose, to look at the field while it waits.
 */
#include "dialogs/ask_yes_no.h"

#include <gtest/gtest.h>

#include "app/settings_keys.h"
#include "dialogs/entry_rig.h"

namespace tabry {
namespace {

using namespace test;

constexpr int Row = 12;
constexpr int Col = 61;

struct AnswerCase {
    const char* name;
    std::string answer;
    std::vector<Key> keys;
    std::string expected;
    EntryResult result;
    // Character expected in the cell; an empty answer stays an empty string but shows as a space.
    char shown;
};

TEST(AskYesNo, Keys) {
    const std::vector<AnswerCase> cases = {
        {"LowerCaseNTakenAtOnce", "Y", {Ch('n')}, "N", EntryResult::Forward, 'N'},
        {"LowerCaseY", "N", {Ch('y')}, "Y", EntryResult::Forward, 'Y'},
        {"UpperCaseN", "Y", {Ch('N')}, "N", EntryResult::Forward, 'N'},
        {"EnterKeepsTheDefault", "Y", {Enter}, "Y", EntryResult::Forward, 'Y'},
        {"TabKeepsTheDefault", "N", {Tab}, "N", EntryResult::Forward, 'N'},
        {"EmptyAnswerIsOneBlankCell", "", {Enter}, "", EntryResult::Forward, ' '},
        {"OtherLettersDigitsAndKeysIgnored",
         "N",
         {Ch('x'), Ch('5'), Ch(' '), Ext(scan::PgUp), Del, Ch('y')},
         "Y",
         EntryResult::Forward,
         'Y'},
        {"EscKeepsTheAnswer", "Y", {Esc}, "Y", EntryResult::Escape, 'Y'},
        {"UpGoesBack", "N", {Up}, "N", EntryResult::Back, 'N'},
        {"LeftGoesBack", "N", {Left}, "N", EntryResult::Back, 'N'},
        {"ShiftTabGoesBack", "N", {ShiftTab}, "N", EntryResult::Back, 'N'},
        {"DownGoesOn", "N", {Down}, "N", EntryResult::Forward, 'N'},
        {"RightGoesOn", "N", {Right}, "N", EntryResult::Forward, 'N'},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EntryRig rig;
        rig.PlaceField(Row, Col);
        rig.Keys(c.keys);
        std::string answer = c.answer;

        EXPECT_EQ(AskYesNo(rig.ctx, rig.Field(1), answer), c.result);

        EXPECT_EQ(answer, c.expected);
        // Fails if the field returned before taking the whole script, for instance by stopping at
        // a key it should ignore.
        EXPECT_TRUE(rig.tp.keyboard.Exhausted());
        const Screen& screen = rig.ctx.screen;
        EXPECT_EQ(screen.At(Row, Col).ch, c.shown);
        EXPECT_EQ(screen.At(Row, Col).attr, WhiteOnBlue);
        // The next cell keeps attribute 7, so the field has painted one cell only.
        EXPECT_EQ(screen.At(Row, Col + 1).attr, 7);
        EXPECT_FALSE(screen.CursorVisible());
        EXPECT_EQ(screen.CurrentAttr(), MakeAttr(7, 0));
        EXPECT_TRUE(rig.tp.speaker.tones.empty());
    }
}

TEST(AskYesNo, CursorWaitsOnTheAnswerCell) {
    for (const bool afterActions : {false, true}) {
        SCOPED_TRACE(afterActions ? "after F5 and help" : "at the start");
        EntryRig rig;
        ArmFunctionKeys(rig.ctx);
        rig.ctx.functionKeys.Arm(FunctionKey::F1, [&] { HelpLikeAction(rig.ctx); });
        rig.PlaceField(Row, Col);
        if (afterActions) rig.Keys({F(5), F(1)});
        std::string answer = "Y";
        // With no key left, the wait for one throws ScriptEnded, and the cursor and colours can be
        // checked as they were during the wait.
        EXPECT_THROW((void)AskYesNo(rig.ctx, rig.Field(1), answer), ScriptEnded);
        const Screen& screen = rig.ctx.screen;
        EXPECT_EQ(screen.CursorRow(), Row);
        EXPECT_EQ(screen.CursorCol(), Col);
        EXPECT_TRUE(screen.CursorVisible());
        EXPECT_EQ(screen.CurrentAttr(), WhiteOnBlue);
    }
}

}  // namespace
}  // namespace tabry
