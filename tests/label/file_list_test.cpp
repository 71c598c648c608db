/*
 * Checks how file names become the printed lines of a label: each name is padded to a fixed slot,
 * the names are sorted if wanted, and the slots are placed in columns either down or across. The
 * expected lines are put together by small helpers that spell out the spacing of each label size,
 * so a shifted bar or a lost space shows up as a difference. Names count from 0 in the catalogue
 * but lines count from 1.
 */
#include "label/file_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/context.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

const std::string B = "\xB3";  // the vertical rule
// As wide as a name slot, so an unused place keeps the bars after it in line.
const std::string Blank(13, ' ');

// Slot of the file named Fn (no extension).
std::string S(int n) {
    return NameSlot("F" + std::to_string(n));
}

// Arranges the files F1 to Fn on construction, so a test only has to compare lines. The platform
// is declared first because the context is built from it.
struct Layout {
    TestPlatform tp;
    Context ctx{tp.platform};
    Layout(int labelSize, int files, bool stacked) {
        // Indexed by label size from 1; the leading 0 only fills the unused place.
        static constexpr int Widths[] = {0, 57, 57, 66, 80};
        ctx.state.menu.labelSize = LabelSizeOf(labelSize);
        ctx.state.menu.labelWidth = Widths[labelSize];
        ctx.state.settings.stackFiles = stacked;
        // Sorting must be off: by bytes F10 comes before F2, which would upset the numbered order
        // the layouts expect.
        ctx.state.settings.sortFiles = false;
        for (int i = 1; i <= files; ++i) ctx.catalogue.fileNames.push_back("F" + std::to_string(i));
        ctx.catalogue.fileCount = files;
        ArrangeFileList(ctx.catalogue, FileListChoicesOf(ctx.state));
    }
    const std::string& Line(int k) const { return ctx.catalogue.fileLines[k]; }
};

// Lines of sizes 1 and 2: three entries of 15, then 12 characters of the fourth slot.
std::string Narrow(const std::string& a, const std::string& b, const std::string& c,
                   const std::string& d) {
    // Three entries of 13 + 2 make 45, and the cut fourth slot brings the line to the label's 57.
    // The cut drops only the slot's last, 13th character.
    return a + B + " " + b + B + " " + c + B + " " + d.substr(0, 12);
}
// 2 + 4 * 13 + 3 * 4 = 66, the whole width of the label.
std::string Medium(const std::string& a, const std::string& b, const std::string& c,
                   const std::string& d) {
    const std::string sep = " " + B + "  ";
    return "  " + a + sep + b + sep + c + sep + d;
}
// 4 + 5 * 13 + 4 * 2 = 77, three short of the label's 80.
std::string Wide(const std::string& a, const std::string& b, const std::string& c,
                 const std::string& d, const std::string& e) {
    return "    " + a + B + " " + b + B + " " + c + B + " " + d + B + " " + e;
}

// A slot has 13 characters: the name padded to 8, then the dot and extension padded to 5. A name
// without an extension is padded straight through, with no dot.
TEST(FileList, NameSlots) {
    EXPECT_EQ(NameSlot("AB.C"), "AB      .C   ");
    EXPECT_EQ(NameSlot("COMMAND.COM"), "COMMAND .COM ");
    EXPECT_EQ(NameSlot("README"), "README       ");
}

// The byte 0x80 must sort after Z, which a comparison of signed characters would get wrong. The
// range 0, 0 holds one name, so nothing moves.
TEST(FileList, SortPutsPrefixesFirstByUnsignedBytes) {
    std::vector<std::string> names = {"", "B.TXT", "A.TXT", "AB", "A", "\x80Z", "Z"};
    Sort(names, 0, 6);
    EXPECT_EQ(names, (std::vector<std::string>{"", "A", "A.TXT", "AB", "B.TXT", "Z", "\x80Z"}));
    std::vector<std::string> one = {"", "B", "A"};
    Sort(one, 0, 0);
    EXPECT_EQ(one, (std::vector<std::string>{"", "B", "A"}));
}

// Against the library's sort of the same texts: shuffled names, some alike in their first
// twelve bytes, sorted whole and in a range that leaves the ends where they are.
TEST(FileList, SortOrdersAsComparingTheWholeBytes) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        // 7919 and 300 have no common factor, so each number from 0 to 299 turns up exactly once,
        // out of order. The 30 names added below differ only in their 13th character and include
        // duplicates.
        names.push_back("F" + std::to_string((i * 7919) % 300) + ".DAT");
        if (i % 10 == 0) names.push_back("SAMEHEAD1234" + std::to_string(i % 7));
    }
    std::vector<std::string> whole = names;
    Sort(whole, 0, whole.size() - 1);
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(whole, expected);

    std::vector<std::string> middle = names;
    // The last argument is counted from the first, not from the start of the list: 5 and 100 sort
    // the places 5 to 105, which is why the library's range ends before 106.
    Sort(middle, 5, 100);
    expected = names;
    std::sort(expected.begin() + 5, expected.begin() + 106);
    EXPECT_EQ(middle, expected);
}

TEST(FileList, StackedLayoutsOfEverySize) {
    {
        // R is the number of lines used, the files divided by the columns and rounded up: 9 over 4
        // gives 3. Names run down each column, so the fourth column stays empty here.
        const Layout l(1, 9, true);  // R = 3
        EXPECT_EQ(l.Line(1), Narrow(S(1), S(4), S(7), Blank));
        EXPECT_EQ(l.Line(3), Narrow(S(3), S(6), S(9), Blank));
        EXPECT_EQ(l.Line(4), Narrow(Blank, Blank, Blank, Blank));
        EXPECT_EQ(l.Line(1).size(), 57u);
    }
    {
        const Layout l(2, 17, true);  // R = 5
        EXPECT_EQ(l.Line(1), Narrow(S(1), S(6), S(11), S(16)));
        EXPECT_EQ(l.Line(2), Narrow(S(2), S(7), S(12), S(17)));
        EXPECT_EQ(l.Line(3), Narrow(S(3), S(8), S(13), Blank));
    }
    {
        const Layout l(3, 5, true);  // R = 2
        EXPECT_EQ(l.Line(1), Medium(S(1), S(3), S(5), Blank));
        EXPECT_EQ(l.Line(2), Medium(S(2), S(4), Blank, Blank));
        EXPECT_EQ(l.Line(1).size(), 66u);
    }
    {
        // This size has five columns, so 6 files need 2 lines and fill only the first three
        // columns.
        const Layout l(4, 6, true);  // R = 2
        EXPECT_EQ(l.Line(1), Wide(S(1), S(3), S(5), Blank, Blank));
        EXPECT_EQ(l.Line(2), Wide(S(2), S(4), S(6), Blank, Blank));
        EXPECT_EQ(l.Line(250), Wide(Blank, Blank, Blank, Blank, Blank));
        EXPECT_EQ(l.Line(1).size(), 77u);
    }
}

TEST(FileList, LayoutsNotStackedRunAcrossTheLines) {
    {
        const Layout l(1, 6, false);
        EXPECT_EQ(l.Line(1), Narrow(S(1), S(2), S(3), S(4)));
        EXPECT_EQ(l.Line(2), Narrow(S(5), S(6), Blank, Blank));
        EXPECT_EQ(l.Line(3), Narrow(Blank, Blank, Blank, Blank));
    }
    {
        const Layout l(2, 5, false);
        EXPECT_EQ(l.Line(2), Narrow(S(5), Blank, Blank, Blank));
    }
    {
        const Layout l(3, 6, false);
        EXPECT_EQ(l.Line(1), Medium(S(1), S(2), S(3), S(4)));
        EXPECT_EQ(l.Line(2), Medium(S(5), S(6), Blank, Blank));
    }
    {
        const Layout l(4, 6, false);
        EXPECT_EQ(l.Line(1), Wide(S(1), S(2), S(3), S(4), S(5)));
        EXPECT_EQ(l.Line(2), Wide(S(6), Blank, Blank, Blank, Blank));
    }
}

// Rounding up from no files must not upset the arranging: the first, a middle and the 250th line
// are still written, bars included.
TEST(FileList, NoFilesGiveBlankLinesWithTheirBars) {
    const Layout l(2, 0, true);
    for (int k : {1, 125, 250}) EXPECT_EQ(l.Line(k), Narrow(Blank, Blank, Blank, Blank)) << k;
}

// Four names fill one line of four columns whether stacked or not, so this test does not depend on
// that setting. Sorting is left at its default, which the expected order needs to be on.
TEST(FileList, PlainRuleAndSortedNames) {
    TestPlatform tp;
    Context ctx(tp.platform);
    ctx.state.menu.labelSize = LabelSizeOf(1);
    ctx.state.menu.labelWidth = 57;
    ctx.state.settings.verticalRule = '|';
    ctx.catalogue.fileNames = {"B.TXT", "A.TXT", "AB", "A"};
    ctx.catalogue.fileCount = 4;
    ArrangeFileList(ctx.catalogue, FileListChoicesOf(ctx.state));
    EXPECT_EQ(ctx.catalogue.fileLines[1],
              "A            | A       .TXT | AB           | B       .TXT");
    EXPECT_EQ(ctx.catalogue.fileLines[2], std::string(13, ' ') + "| " + std::string(13, ' ') +
                                              "| " + std::string(13, ' ') + "| " +
                                              std::string(12, ' '));
}

}  // namespace
}  // namespace tabry
