/*
 * Feeds argument lists to ParseCommandLine and checks the front end it picks together with the
 * fields that go with it. The parser reports mistakes in its result, as FrontEnd::UsageError with
 * a message, so the tests need no files and catch no exceptions.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace tabry {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, TheFullScreenOptionStringStaysTheProgramsOwn) {
    // A --batch that follows /R does not switch the front end.
    for (const Args& args : {Args{}, Args{"/Q7aX6"}, Args{"-x"}, Args{"/R", "--batch"}}) {
        const CommandLine line = ParseCommandLine(args);
        // Args{} has no first element, so the failure message must not index it.
        EXPECT_EQ(line.frontEnd, FrontEnd::FullScreen) << (args.empty() ? "" : args[0]);
    }
}

TEST(CommandLine, HelpAndVersionAreAnswered) {
    EXPECT_EQ(ParseCommandLine({"--help"}).frontEnd, FrontEnd::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).frontEnd, FrontEnd::Version);
    // Help wins even when --version comes first.
    EXPECT_EQ(ParseCommandLine({"--version", "--help"}).frontEnd, FrontEnd::Help);
}

TEST(CommandLine, BatchTakesItsOptionStringCountContinuationAndSources) {
    // Options may stand after a source, and -- ends them, so -b.img counts as a source despite its
    // dash.
    const CommandLine line =
        ParseCommandLine({"--batch=/.2", "a.img", "--count=12", "--continuation", "--", "-b.img"});
    EXPECT_EQ(line.frontEnd, FrontEnd::Batch);
    EXPECT_EQ(line.optionString, "/.2");
    EXPECT_EQ(line.count, 12);
    EXPECT_TRUE(line.continuation);
    EXPECT_EQ(line.sources, (Args{"a.img", "-b.img"}));

    // Without their options the count is 1 and continuation is off.
    const CommandLine plain = ParseCommandLine({"--batch", "a.img"});
    EXPECT_EQ(plain.frontEnd, FrontEnd::Batch);
    EXPECT_EQ(plain.optionString, "");
    EXPECT_EQ(plain.count, 1);
    EXPECT_FALSE(plain.continuation);
}

TEST(CommandLine, ListTakesSources) {
    const CommandLine line = ParseCommandLine({"--list", "a.img", "dir"});
    EXPECT_EQ(line.frontEnd, FrontEnd::List);
    EXPECT_EQ(line.sources, (Args{"a.img", "dir"}));
}

TEST(CommandLine, UsageErrorsSayWhatIsWrongWithoutLettingControlsThrough) {
    const struct {
        Args args;
        std::string error;
    } cases[] = {
        {{"--batch"}, "no source given"},
        {{"--list"}, "no source given"},
        {{"--batch", "--list", "a"}, "--batch and --list cannot go together"},
        {{"--count=2", "a"}, "--count and --continuation go with --batch"},
        {{"--list", "--continuation", "a"},
         "--count and --continuation go with --batch, not --list"},
        {{"--batch", "--count=0", "a"}, "--count wants a number from 1 to 99, not '0'"},
        {{"--batch", "--count=100", "a"}, "--count wants a number from 1 to 99, not '100'"},
        {{"--batch", "--count=2x", "a"}, "--count wants a number from 1 to 99, not '2x'"},
        {{"--batch", "--count", "a"}, "--count wants a number from 1 to 99, not 'a'"},
        {{"--batch=/..a.7", "a"}, "label type 7 (View Files) prints no labels"},
        {{"--batch=/..a.9", "a"}, "label type 7 (View Files) prints no labels"},
        {{"--bogus\x1b[2J", "a"}, "unknown option or missing value: '--bogus\\x1b[2J'"},
        {{"--list=x", "a"}, "unknown option or missing value: '--list=x'"},
    };
    // The counts 0 and 100 sit just outside the range at either end, and --count without an equals
    // sign takes the next argument as its value. Type 9 gets the same message as type 7. The
    // escape byte must come back as visible text, a backslash followed by x1b.
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.frontEnd, FrontEnd::UsageError) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
}

}  // namespace
}  // namespace tabry
