#include "platform/real_system.h"

#include <gtest/gtest.h>

namespace tabry {
namespace {

TEST(RealSystem, CommandTailJoinsArgumentsAndDropsLeadingSpaces) {
    struct Case {
        std::vector<std::string> arguments;
        std::string tail;
    };
    const Case cases[] = {
        {{}, ""},
        {{"/Q"}, "/Q"},
        {{"/r3B", "extra"}, "/r3B extra"},
        {{"  /Q7aX6"}, "/Q7aX6"},
        {{"", "/R"}, "/R"},
        {{"a", "", "b "}, "a  b "},
    };
    for (const Case& c : cases) EXPECT_EQ(RealSystem::JoinCommandTail(c.arguments), c.tail);
}

}  // namespace
}  // namespace tabry
