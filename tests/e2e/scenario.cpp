/*
 * Builds the fixed inputs that the scenarios label and compares the printed bytes with the
 * expected ones. The tree functions describe disk contents, WorkJob turns a finished disk into the
 * job whose labels are expected, and WithDrives hands image paths to a session through its
 * environment. SameBytes uses Visible to print the stretch around the first difference. Nothing
 * here changes shared state, so the calls need no order.
 */
#include "e2e/scenario.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace tabry::e2e {

namespace {

// Must agree with the count in tabry_session.cpp: that one goes into the logo file, this one into
// the expected job.
constexpr int LogoItemCount = 47;
constexpr std::size_t ContextBytes = 40;

}  // namespace

// The root gives 9 listed files (SECRET.SYS is hidden), UTILS 3, OLD 1 and DOCS 2, which makes 15;
// adding a file changes that sum.
DiskTree WorkTree() {
    DiskTree utils{
        "UTILS", {{"ZIP.EXE"}, {"UNZIP.EXE"}, {"LIST.COM"}}, {{"OLD", {{"V1.DOC"}}, {}}}};
    DiskTree docs{"DOCS", {{"MANUAL.DOC"}, {"INDEX.DOC"}}, {}};
    return DiskTree{"",
                    {{"README.TXT"},
                     {"COMMAND.COM"},
                     {"B.TXT"},
                     {"A.TXT"},
                     {"AB"},
                     {"A"},
                     {"SECRET.SYS", "x", "+h"},
                     {"AUTOEXEC.BAT"},
                     {"CONFIG.SYS"},
                     {"GAME.EXE"}},
                    {utils, docs}};
}

DiskTree ArchiveTree() {
    return DiskTree{
        "", NumberedFiles("R", 150, "DAT"), {{"SUB", NumberedFiles("S", 50, "TXT"), {}}}};
}

std::vector<std::string> LogoItems() {
    std::vector<std::string> items;
    for (int n = 1; n <= LogoItemCount; ++n) items.push_back("Logo line " + std::to_string(n));
    return items;
}

LabelJob WorkJob(const FatDisk& disk, int size, int type) {
    LabelJob job;
    job.size = size;
    job.type = type;
    job.title = disk.Label();
    job.logo = LogoItems();
    job.disk = disk.Facts();
    job.dateText = TodayText();
    return job;
}

SessionOptions WithDrives(const std::string& driveA, const std::string& driveB) {
    SessionOptions options;
    options.environment = {"TZ=UTC0", "TABRY_DRIVE_A=" + driveA};
    // Without a second drive the variable is left out altogether, not set to an empty value.
    if (!driveB.empty()) options.environment.push_back("TABRY_DRIVE_B=" + driveB);
    return options;
}

std::string Cp437(const std::string& utf8) {
    static const std::pair<std::string, std::string> glyphs[] = {
        {"é", "\x82"}, {"½", "\xab"}, {"ñ", "\xa4"}, {"€", ""}, {"←", ""}, {"☺", ""}};
    std::string out = utf8;
    for (const auto& [glyph, byte] : glyphs) {
        // Replaces one occurrence a turn and searches again from the start; this ends because no
        // replacement contains the glyph it stands for.
        for (std::size_t at; (at = out.find(glyph)) != std::string::npos;)
            out.replace(at, glyph.size(), byte);
    }
    return out;
}

std::string Visible(const std::string& bytes) {
    static const char* const names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                          "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                          "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                          "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, byte 0x82 would be negative, pass the test below 32 and index
        // outside names.
        const auto b = static_cast<unsigned char>(c);
        if (b < 32) {
            out += std::string("<") + names[b] + ">";
        } else if (b >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", b);
            out += hex;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    // The form with both ends stops at the shorter string, so when one is a prefix of the other
    // the difference lies at its length.
    const auto diff = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const std::size_t at = static_cast<std::size_t>(diff.first - expected.begin());
    // The subtraction is unsigned and would wrap near the start. A difference at 100 shows bytes
    // 60 to 139, one at 10 shows 0 to 79.
    const std::size_t from = at > ContextBytes ? at - ContextBytes : 0;
    return ::testing::AssertionFailure()
           << "the printer bytes differ at byte " << at << " (expected " << expected.size()
           << " bytes, got " << actual.size() << ")\n  expected: ..."
           << Visible(expected.substr(from, 2 * ContextBytes)) << "\n  got:      ..."
           << Visible(actual.substr(from, 2 * ContextBytes));
}

}  // namespace tabry::e2e
