// Keyboard reading, waiting and the timing helpers on the test platform.
#include <gtest/gtest.h>

#include "app/settings_keys.h"
#include "foundation/context.h"
#include "foundation/keyboard.h"
#include "foundation/timing.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

class InputTest : public ::testing::Test {
  protected:
    InputTest() { ArmFunctionKeys(ctx); }
    TestPlatform tp;
    Context ctx{tp.platform};
};

TEST_F(InputTest, ReadKeyServesFunctionKeysAndRestoresTheField) {
    tp.keyboard.Press({F(5), Ch('x')});
    int restored = 0;
    const Key key = ReadKey(ctx.ui, [&] { ++restored; });
    EXPECT_EQ(key, Ch('x'));
    EXPECT_TRUE(ctx.state.settings.SoundPrompts);
    EXPECT_EQ(restored, 1);
}

TEST_F(InputTest, KeysTypedAheadAreReadInOrder) {
    tp.keyboard.Type("ab");
    tp.keyboard.ReleaseNext();  // typed before anyone asked
    EXPECT_EQ(ReadKey(ctx.ui), Ch('a'));
    EXPECT_EQ(ReadKey(ctx.ui), Ch('b'));
}

TEST_F(InputTest, FlushKeysDiscardsWaitingKeysAndNeverWaits) {
    tp.keyboard.Type("abc");
    tp.keyboard.Type("d");
    tp.keyboard.ReleaseNext();
    FlushKeys(ctx.ui);
    EXPECT_EQ(tp.keyboard.WaitCount(), 0u);
    EXPECT_FALSE(KeyWaiting(ctx.ui));
    EXPECT_EQ(ReadKey(ctx.ui), Ch('d'));
}

TEST_F(InputTest, TakeKeyNeverWaits) {
    tp.keyboard.Type("z");
    EXPECT_FALSE(TakeKey(ctx.ui).has_value());
    EXPECT_EQ(tp.keyboard.WaitCount(), 0u);
}

TEST_F(InputTest, PromptBeepOnlyWithSoundPrompts) {
    PromptBeep(ctx.ui);
    EXPECT_TRUE(tp.speaker.tones.empty());
    EXPECT_EQ(tp.clock.now, 0);
    ctx.state.settings.SoundPrompts = true;
    PromptBeep(ctx.ui);
    ASSERT_EQ(tp.speaker.tones.size(), 1u);
    EXPECT_EQ(tp.speaker.tones[0].hz, 2500);
    EXPECT_DOUBLE_EQ(tp.speaker.tones[0].seconds, 0.5 / 18.2);
}

TEST_F(InputTest, PauseTakesItsTimeAndServesFunctionKeys) {
    tp.keyboard.Press(F(6));
    tp.keyboard.ReleaseNext();
    Pause(ctx.ui, 1.0);
    EXPECT_NEAR(tp.clock.now, 1.0, 1e-9);
    EXPECT_FALSE(ctx.state.settings.PrintDate);
}

}  // namespace
}  // namespace tabry
