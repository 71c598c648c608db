#include <gtest/gtest.h>

#include "app/context.h"
#include "app/program.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

TEST(Spine, StartUpDrawsTheMainWindow) {
    TestPlatform tp;
    Context ctx(tp.platform);
    StartUp(ctx);
    EXPECT_EQ(ctx.screen.At(4, 7).attr, 0);     // shadow
    EXPECT_EQ(ctx.screen.At(3, 9).attr, 0x30);  // panel
    EXPECT_EQ(tp.printer.bytes, "\x1BO");
}

}  // namespace
}  // namespace tabry
