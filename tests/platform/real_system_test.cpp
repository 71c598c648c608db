/*
 * Checks two pieces of RealSystem: the joining of program arguments into one command tail, and the
 * opening of installed files by name from a data directory.
 */
#include "platform/real_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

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
    // One space goes between arguments, even empty ones, and only leading spaces are dropped: "a",
    // "" and "b " give "a", two spaces, then "b ".
    for (const Case& c : cases) EXPECT_EQ(RealSystem::JoinCommandTail(c.arguments), c.tail);
}

TEST(RealSystem, InstalledFilesOpenOnlyByPlainName) {
    const auto root =
        std::filesystem::temp_directory_path() / ("tabry-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data");
    std::ofstream(root / "data" / "WIDELOGO.TXT") << "Logo\r\n";
    // This file really exists one level above the data directory, so a null result for
    // "../SECRET.TXT" comes from the name being refused, not from a missing file.
    std::ofstream(root / "SECRET.TXT") << "not ours";
    RealSystem system({}, root / "data");

    const auto logo = system.OpenInstalledFile("WIDELOGO.TXT");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Get(), std::optional<std::uint8_t>('L'));
    for (const char* name : {"../SECRET.TXT", "/etc/passwd", "..", "", "MISSING.TXT"})
        EXPECT_EQ(system.OpenInstalledFile(name), nullptr) << name;
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tabry
