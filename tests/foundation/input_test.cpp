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

// tp_ must stay declared before ctx_: members are built in declaration order, and ctx_ is made
// from tp_.platform.
class InputTest : public ::testing::Test {
  protected:
    InputTest() { ArmFunctionKeys(ctx_); }
    TestPlatform tp_;
    Context ctx_{tp_.platform};
};

// F5 is handled inside ReadKey: it turns the setting on, runs the callback once and reads on, so
// the caller receives only the x.
TEST_F(InputTest, ReadKeyServesFunctionKeysAndRestoresTheField) {
    tp_.keyboard.Press({F(5), Ch('x')});
    int restored = 0;
    const Key key = ReadKey(ctx_.ui, [&] { ++restored; });
    EXPECT_EQ(key, Ch('x'));
    EXPECT_TRUE(ctx_.state.settings.soundPrompts);
    EXPECT_EQ(restored, 1);
}

TEST_F(InputTest, KeysTypedAheadAreReadInOrder) {
    tp_.keyboard.Type("ab");
    tp_.keyboard.ReleaseNext();  // typed before anyone asked
    EXPECT_EQ(ReadKey(ctx_.ui), Ch('a'));
    EXPECT_EQ(ReadKey(ctx_.ui), Ch('b'));
}

// The two Type calls are released separately, so only "abc" is waiting when the flush runs; "d"
// must survive it.
TEST_F(InputTest, FlushKeysDiscardsWaitingKeysAndNeverWaits) {
    tp_.keyboard.Type("abc");
    tp_.keyboard.Type("d");
    tp_.keyboard.ReleaseNext();
    FlushKeys(ctx_.ui);
    EXPECT_EQ(tp_.keyboard.WaitCount(), 0u);
    EXPECT_FALSE(KeyWaiting(ctx_.ui));
    EXPECT_EQ(ReadKey(ctx_.ui), Ch('d'));
}

// The z is typed but not yet released, so TakeKey must come back empty instead of waiting for it.
TEST_F(InputTest, TakeKeyNeverWaits) {
    tp_.keyboard.Type("z");
    EXPECT_FALSE(TakeKey(ctx_.ui).has_value());
    EXPECT_EQ(tp_.keyboard.WaitCount(), 0u);
}

// With prompts off the clock must not move either, so a silent beep costs no time.
TEST_F(InputTest, PromptBeepOnlyWithSoundPrompts) {
    PromptBeep(ctx_.ui);
    EXPECT_TRUE(tp_.speaker.tones.empty());
    EXPECT_EQ(tp_.clock.now, 0);
    ctx_.state.settings.soundPrompts = true;
    PromptBeep(ctx_.ui);
    ASSERT_EQ(tp_.speaker.tones.size(), 1u);
    EXPECT_EQ(tp_.speaker.tones[0].hz, 2500);
    EXPECT_DOUBLE_EQ(tp_.speaker.tones[0].seconds, 0.5 / 18.2);
}

// F6 is already waiting when the pause begins; serving it switches printDate off without
// lengthening the pause.
TEST_F(InputTest, PauseTakesItsTimeAndServesFunctionKeys) {
    tp_.keyboard.Press(F(6));
    tp_.keyboard.ReleaseNext();
    Pause(ctx_.ui, 1.0);
    EXPECT_NEAR(tp_.clock.now, 1.0, 1e-9);
    EXPECT_FALSE(ctx_.state.settings.printDate);
}

}  // namespace
}  // namespace tabry
