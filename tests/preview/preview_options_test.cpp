/*
 * Checks how command-line arguments become preview options, and how an output target becomes the
 * file names of numbered labels. Parse hands an argument list to the option parser, which answers
 * with either options or an error text. OutputNames::Parse likewise answers with a naming scheme
 * or fills in its error argument, and the scheme is then asked for a name by label number. The
 * tables compare whole messages and names, so rewording an error or changing the padding means
 * changing the tables too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview/output_names.h"
#include "preview/preview_options.h"

namespace tabry::preview {
namespace {

// Lets a test write its arguments as a braced list. The views refer to string literals, so they
// stay valid after the vector is gone.
ParsedOptions Parse(std::vector<std::string_view> args) {
    return ParsePreviewOptions(args);
}

TEST(PreviewOptions, ReadsEveryOptionInItsUsualForms) {
    auto p = Parse({"--lq", "--dpi", "300", "--width-in=4", "-o", "out", "labels.prn"});
    ASSERT_TRUE(p.options.has_value()) << p.error;
    EXPECT_EQ(p.options->model, PrinterModel::Lq);
    EXPECT_EQ(p.options->dotsPerInch, 300);
    EXPECT_EQ(p.options->labelWidthInches, 4.0);
    EXPECT_EQ(p.options->output, "out");
    EXPECT_EQ(p.options->input, "labels.prn");

    // A short option may have its value joined on: -oout/%03d.png is -o with the value
    // out/%03d.png. A lone dash is taken as the input, not as an option.
    p = Parse({"-oout/%03d.png", "--dpi=600", "--width-in", "3.5", "--font=builtin", "-"});
    ASSERT_TRUE(p.options.has_value()) << p.error;
    EXPECT_EQ(p.options->output, "out/%03d.png");
    EXPECT_EQ(p.options->dotsPerInch, 600);
    EXPECT_EQ(p.options->labelWidthInches, 3.5);
    EXPECT_EQ(p.options->font, "builtin");
    EXPECT_EQ(p.options->input, "-");

    // After -- an argument is an input even with a leading dash. Without it, -odd-name.prn would
    // read as -o with the value dd-name.prn.
    p = Parse({"--output=x", "--", "-odd-name.prn"});
    ASSERT_TRUE(p.options.has_value()) << p.error;
    EXPECT_EQ(p.options->input, "-odd-name.prn");

    // The input may come before the options, and --sheet selects PDF output without --pdf being
    // given.
    p = Parse({"in.prn", "--sheet=letter", "-o", "-", "--max-labels", "25"});
    ASSERT_TRUE(p.options.has_value()) << p.error;
    EXPECT_EQ(p.options->input, "in.prn");
    EXPECT_EQ(p.options->format, OutputFormat::Pdf);
    EXPECT_EQ(p.options->sheet, SheetSize::Letter);
    EXPECT_EQ(p.options->output, "-");
    EXPECT_EQ(p.options->maxLabels, 25);
    p = Parse({"--pdf", "--sheet", "a4"});
    ASSERT_TRUE(p.options.has_value()) << p.error;
    EXPECT_EQ(p.options->sheet, SheetSize::A4);
    EXPECT_EQ(Parse({"--pdf"}).options->sheet, SheetSize::Label);

    // An empty command line is valid and yields the defaults; it is not an error.
    p = Parse({});
    ASSERT_TRUE(p.options.has_value());
    EXPECT_EQ(p.options->format, OutputFormat::Png);
    EXPECT_EQ(p.options->maxLabels, DefaultMaxLabels);
    EXPECT_EQ(p.options->input, "-");
    EXPECT_EQ(p.options->model, std::nullopt);  // told by the stream
    // When both models are given, the later option wins.
    EXPECT_EQ(Parse({"--lq", "--fx"}).options->model, PrinterModel::Fx);
    EXPECT_FALSE(p.options->labelWidthInches.has_value());
    EXPECT_TRUE(Parse({"-h"}).options->help);
    EXPECT_TRUE(Parse({"--version"}).options->version);
}

// Neighbouring cases differ in cause. --output with nothing after it lacks a value, while
// --output= has one that is empty. --lq takes no value, so --lq=1 is unknown as a whole. In the
// cluster -hx the h is accepted, and the message names just -x.
TEST(PreviewOptions, MistakesAreNamed) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    } cases[] = {
        {{"--dpi", "100"}, "--dpi takes a whole number from 144 to 600, not '100'"},
        {{"--dpi=12x"}, "--dpi takes a whole number from 144 to 600, not '12x'"},
        {{"--width-in=0"}, "--width-in takes inches from 0.5 to 9, not '0'"},
        {{"--width-in", "wide"}, "--width-in takes inches from 0.5 to 9, not 'wide'"},
        {{"--output"}, "option '--output' needs a value"},
        {{"-o"}, "option '-o' needs a value"},
        {{"--output="}, "the output must not be empty"},
        {{"--colour"}, "unknown option '--colour'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-hx"}, "unknown option '-x'"},
        {{"--lq=1"}, "unknown option '--lq=1'"},
        {{"--sheet=a3"}, "--sheet takes a4 or letter, not 'a3'"},
        {{"--max-labels=0"}, "--max-labels takes a whole number from 1 to 1000000, not '0'"},
        {{"--max-labels", "many"},
         "--max-labels takes a whole number from 1 to 1000000, not 'many'"},
        {{"--sheet"}, "option '--sheet' needs a value"},
        {{"a.prn", "b.prn"}, "more than one input: 'b.prn'"},
    };
    for (const auto& c : cases) {
        const ParsedOptions p = Parse(c.args);
        EXPECT_FALSE(p.options.has_value()) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
}

TEST(OutputNames, DirectoriesAndPatterns) {
    struct Case {
        std::string target;
        int number;
        std::string name, directory;
    } cases[] = {
        {"out", 1, "out/label-001.png", "out"},
        {"out/", 12, "out/label-012.png", "out"},
        {".", 1, "./label-001.png", "."},
        {"/tmp", 1000, "/tmp/label-1000.png", "/tmp"},
        {"p-%d.png", 7, "p-7.png", ""},
        {"a/b/%03d.png", 5, "a/b/005.png", "a/b"},
        {"%3d.png", 5, "  5.png", ""},
        {"100%%-%02d.png", 3, "100%-03.png", ""},
        {"/%d", 2, "/2", "/"},
        // A file name: numbered beside it unless the stream holds one label (below).
        {"sheet.png", 2, "sheet-002.png", ""},
        {"out/Pic.PNG", 1, "out/Pic-001.png", "out"},
        {"out.png/", 1, "out.png/label-001.png", "out.png"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto names = OutputNames::Parse(c.target, error);
        ASSERT_TRUE(names.has_value()) << c.target << ": " << error;
        EXPECT_EQ(names->NameOf(c.number), c.name);
        EXPECT_EQ(names->Directory(), c.directory) << c.target;
    }
}

// ForLabels settles the naming once the number of labels is known: one label keeps out/one.png,
// two make the first out/one-001.png. It returns its result and leaves the const scheme as it was,
// so one parse can serve both counts.
TEST(OutputNames, AFileNameIsKeptForASingleLabel) {
    std::string error;
    const auto names = OutputNames::Parse("out/one.png", error);
    ASSERT_TRUE(names.has_value()) << error;
    EXPECT_EQ(names->ForLabels(1).NameOf(1), "out/one.png");
    EXPECT_EQ(names->ForLabels(2).NameOf(1), "out/one-001.png");
    EXPECT_EQ(names->ForLabels(1).Directory(), "out");
    // A directory of that name stays a directory.
    EXPECT_EQ(OutputNames::Parse("/tmp", error)->ForLabels(1).NameOf(1), "/tmp/label-001.png");
}

// Zero conversions are refused as well as two: in 50%%.png the %% is a literal percent sign, which
// leaves no place for the number. A plain width such as %3d is accepted above, but the flag in
// %-3d is not, and the width in %99999999999d is too large for a 32-bit int.
TEST(OutputNames, PatternsOtherThanOneNumberAreRefused) {
    // Nothing but the one number conversion may reach the name, so %s, %n and the like never
    // act on anything.
    for (const std::string target :
         {"%s.png", "%d-%d.png", "%", "out%", "%x", "%n", "%-3d", "%99999999999d", "50%%.png"}) {
        std::string error;
        EXPECT_FALSE(OutputNames::Parse(target, error).has_value()) << target;
        EXPECT_NE(error.find(target), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tabry::preview
