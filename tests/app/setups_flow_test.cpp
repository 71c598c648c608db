#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/program.h"
#include "foundation/context.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

TEST(SetupsFlow, SpecialSetupsFromTheDriveMenuComeBackToItWithTheNewRulesAndColours) {
    TestPlatform tp;
    tp.system.tail = "/Q";                          // an LQ printer, so the colours are asked too
    for (const Key key : {Enter,                    // size 1
                          Down, Down, Down, Enter,  // Special Setups
                          Ch('n'),                  // no box-drawing characters
                          Down, Enter,              // red logo
                          Down, Down, Enter,        // blue title
                          End, Enter,               // green rest
                          Ch('y')})                 // confirmed
        tp.keyboard.Press(key);
    bool checked = false;
    Context* current = nullptr;
    tp.keyboard.onExhausted = [&] {
        checked = true;
        const Context& ctx = *current;
        EXPECT_EQ(ctx.state.settings.horizontalRule, '-');
        EXPECT_EQ(ctx.state.settings.verticalRule, '|');
        EXPECT_EQ(ctx.state.settings.printColours.logo, 1);
        EXPECT_EQ(ctx.state.settings.printColours.title, 2);
        EXPECT_EQ(ctx.state.settings.printColours.rest, 6);
        // The drive menu waits again, its bar on the first drive; the setup's panel is gone.
        EXPECT_EQ(ctx.screen.RowText(9, 34, 53),
                  std::string(ctx.tables.DriveItem(DriveChoice::DriveA)));
        EXPECT_EQ(ctx.screen.RowText(12, 34, 53),
                  std::string(ctx.tables.DriveItem(DriveChoice::SpecialSetups)));
        EXPECT_EQ(ctx.screen.At(9, 34).attr, MakeAttr(7, 8));
        EXPECT_EQ(ctx.screen.At(16, 16).attr, 0x30);
    };
    EXPECT_THROW(RunProgram(tp.platform, [&](Context& ctx) { current = &ctx; }), ScriptEnded);
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace tabry
