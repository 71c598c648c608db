// The runs without a terminal load no library of the full-screen terminal: neither ncurses nor
// its terminfo library.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_command.h"
#include "support/fat_fixture.h"

namespace tabry::e2e {
namespace {

// The libraries the dynamic loader reports loading for the run, as its debug output says.
std::string LoaderReport(const std::string& environment, const std::vector<std::string>& args) {
    std::string command = environment + " LD_DEBUG=libs " + ShellQuote(TABRY_BINARY);
    for (const std::string& a : args) command += " " + ShellQuote(a);
    return RunCommand({"/bin/sh", "-c", command + " 2>&1 >/dev/null"}).output;
}

TEST(HeadlessRuns, LoadNoTerminalLibrary) {
    test::FatImage image;
    image.Label("PLAIN").File("A.TXT", "a");
    const test::ScratchDir dir;
    const std::string printer = "TABRY_LPT1=" + ShellQuote(dir.Path() + "/labels.prn");
    const std::vector<std::vector<std::string>> runs = {
        {"--version"}, {"--help"}, {"--list", image.Path()}, {"--batch", image.Path()}};
    for (const auto& args : runs) {
        const std::string report = LoaderReport(printer, args);
        EXPECT_NE(report.find("libc.so.6"), std::string::npos) << args[0] << ": " << report;
        EXPECT_EQ(report.find("libncurses"), std::string::npos) << args[0];
        EXPECT_EQ(report.find("libtinfo"), std::string::npos) << args[0];
    }
}

}  // namespace
}  // namespace tabry::e2e
