/*
 * Checks ParseCommandLine on lists of arguments: which front end is chosen and the option string,
 * sources and values that come with it, or else a UsageError and its exact message. The
 * full-screen tests pass in a made-up file system, because there what exists can decide whether an
 * argument is accepted as a source. The tests of the other front ends call the parser without one.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace tabry {
namespace {

using Args = std::vector<std::string>;

// The files and folders of a made-up machine: a root with a folder Q and a file a.img, a
// working directory with disk.img, b.img and c.img.
bool MadeUpPathExists(const std::string& path) {
    for (const char* present :
         {"/Q", "/a.img", "/home/me/disk.img", "disk.img", "b.img", "c.img", "//Q", "/Q/"}) {
        // Compared as text, with no tidying of the path, so /Q, //Q and /Q/ each need an entry of
        // their own.
        if (path == present) return true;
    }
    return false;
}

TEST(CommandLine, TheFullScreenTakesAnOptionStringAndUpToTwoSources) {
    // A second slash makes an argument a source: //Q and /Q/ name the root's folder Q, where /Q
    // alone is the option string. That string may stand before or after the sources.
    const struct {
        Args args;
        std::string optionString;
        Args sources;
    } cases[] = {
        {{}, "", {}},
        {{"/Q7aX6"}, "/Q7aX6", {}},
        {{"/R2A"}, "/R2A", {}},
        {{"/.2"}, "/.2", {}},
        // Shaped as an option string it is one, though the root has a folder Q and a.img.
        {{"/Q"}, "/Q", {}},
        {{"/a.img"}, "/a.img", {}},
        {{"//Q"}, "", {"//Q"}},
        {{"/Q/"}, "", {"/Q/"}},
        // Longer, with no folder, and no such path: still the option string.
        {{"/Q7aX6more"}, "/Q7aX6more", {}},
        {{"disk.img"}, "", {"disk.img"}},
        {{"/home/me/disk.img", "/Q"}, "/Q", {"/home/me/disk.img"}},
        {{"/R", "disk.img", "b.img"}, "/R", {"disk.img", "b.img"}},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args, MadeUpPathExists);
        // When a case fails, the parser's own message tells which argument it refused.
        EXPECT_EQ(line.frontEnd, FrontEnd::FullScreen) << line.error;
        EXPECT_EQ(line.optionString, c.optionString);
        EXPECT_EQ(line.sources, c.sources);
    }
}

TEST(CommandLine, TheFullScreenNamesWhatItCannotTake) {
    // An argument with a folder in it, such as /abs/path.img, is taken for a path even when
    // nothing is there. Of too many option strings or sources, the message names the first in
    // excess: the second string, the third source. The hex escape in the last case stops at the
    // bracket, so the argument holds one ESC byte, which the message spells out as the four
    // characters \x1b.
    const struct {
        Args args;
        std::string error;
    } cases[] = {
        {{"foo"}, "no such file or folder: 'foo'"},
        {{"/abs/path.img"}, "no such file or folder: '/abs/path.img'"},
        {{"-x"}, "unknown option: '-x'"},
        {{"/home/me/disk.img", "--list"}, "an option of two dashes comes first: '--list'"},
        {{"/Q", "/R"}, "more than one option string: '/R'"},
        {{"disk.img", "b.img", "c.img"}, "at most two sources (drives A and B): 'c.img'"},
        {{"no\x1b[2J"}, "no such file or folder: 'no\\x1b[2J'"},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args, MadeUpPathExists);
        EXPECT_EQ(line.frontEnd, FrontEnd::UsageError) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
    EXPECT_EQ(ParseCommandLine({"-h"}, MadeUpPathExists).frontEnd, FrontEnd::Help);
    // -h is accepted after a source too, where a two-dash option such as --list is refused.
    EXPECT_EQ(ParseCommandLine({"disk.img", "-h"}, MadeUpPathExists).frontEnd, FrontEnd::Help);
}

TEST(CommandLine, HelpAndVersionAreAnswered) {
    EXPECT_EQ(ParseCommandLine({"--help"}).frontEnd, FrontEnd::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).frontEnd, FrontEnd::Version);
    // Help wins even though the version is asked for first.
    EXPECT_EQ(ParseCommandLine({"--version", "--help"}).frontEnd, FrontEnd::Help);
}

TEST(CommandLine, BatchTakesItsOptionStringCountContinuationAndSources) {
    // The bare -- ends the options, so -b.img after it is a source despite its dash; a.img shows
    // that a source may also stand between options.
    const CommandLine line =
        ParseCommandLine({"--batch=/.2", "a.img", "--count=12", "--continuation", "--", "-b.img"});
    EXPECT_EQ(line.frontEnd, FrontEnd::Batch);
    EXPECT_EQ(line.optionString, "/.2");
    EXPECT_EQ(line.count, 12);
    EXPECT_TRUE(line.continuation);
    EXPECT_EQ(line.sources, (Args{"a.img", "-b.img"}));

    // --batch takes a value only with an equals sign: a.img is a source here, not the option
    // string, and the count falls back to 1.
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

TEST(CommandLine, HealthMapAndMarkingGoWithTheHeadlessFrontEnds) {
    const CommandLine health = ParseCommandLine({"--health", "--map=disk.log", "a.img"});
    EXPECT_EQ(health.frontEnd, FrontEnd::Health);
    EXPECT_EQ(health.mapFile, "disk.log");
    EXPECT_EQ(health.sources, (Args{"a.img"}));
    const CommandLine batch = ParseCommandLine({"--batch", "--mark-damaged", "a.img"});
    EXPECT_EQ(batch.frontEnd, FrontEnd::Batch);
    EXPECT_TRUE(batch.markDamaged);
    EXPECT_FALSE(ParseCommandLine({"--batch", "a.img"}).markDamaged);
    // --map also takes its value from the next argument, so m is the mapfile and only a.img is
    // left as the source.
    EXPECT_EQ(ParseCommandLine({"--list", "--map", "m", "a.img"}).mapFile, "m");

    // --health clashes with --batch and --list whichever comes first, with one message for both.
    // An empty value after --map= counts as no name.
    const struct {
        Args args;
        std::string error;
    } cases[] = {
        {{"--health"}, "no source given"},
        {{"--health", "--list", "a"}, "--health goes with neither --batch nor --list"},
        {{"--batch", "--health", "a"}, "--health goes with neither --batch nor --list"},
        {{"--list", "--mark-damaged", "a"}, "--mark-damaged goes with --batch"},
        {{"--health", "--count=2", "a"}, "--count and --continuation go with --batch"},
        {{"--map=m", "a"}, "--map goes with --batch, --list or --health"},
        {{"--health", "--map=", "a"}, "--map wants the name of a mapfile"},
        {{"--list", "--map=m", "a", "b"}, "--map goes with one source"},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.frontEnd, FrontEnd::UsageError) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLine, UsageErrorsSayWhatIsWrongWithoutLettingControlsThrough) {
    // 0 and 100 lie just outside the range, and 2x fails for the text after its digit. A bare
    // --count takes the next argument, so a is read as the number, and that is reported rather
    // than the source now lacking. The option strings ending in 7 and 9 get the same message,
    // which names type 7 both times.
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
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.frontEnd, FrontEnd::UsageError) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
}

}  // namespace
}  // namespace tabry
