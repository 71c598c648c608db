// The PDF documents: pages at the labels' sizes or sheets of them, checked with poppler's
// pdfinfo, and the ink of a page rendered by pdftoppm against the PNG picture of the label.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_command.h"
#include "preview/label_stream.h"
#include "preview/png_reader.h"
#include "preview/preview_run.h"
#include "preview/sheet_layout.h"

namespace tabry::preview {
namespace {

namespace fs = std::filesystem;

bool HavePoppler() {
    return e2e::RunCommand({"pdfinfo", "-v"}).status == 0 &&
           e2e::RunCommand({"pdftoppm", "-v"}).status == 0;
}

class PdfOutput : public testing::Test {
  protected:
    void SetUp() override {
        if (!HavePoppler()) GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are missing";
        dir_ = fs::temp_directory_path() /
               ("tabry-pdf-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the preview on `stream` with the built-in font; returns its exit status. Nothing
    // but the progress of long runs may be reported.
    int Preview(std::vector<std::string> args, const std::string& stream,
                std::string* out = nullptr) {
        args.push_back("--font=builtin");
        std::istringstream in(stream);
        std::ostringstream output, err;
        const std::vector<std::string_view> views(args.begin(), args.end());
        const int status = RunPreview(views, {in, output, err});
        EXPECT_EQ(err.str().find("label "), std::string::npos) << err.str();
        if (out != nullptr) *out = output.str();
        return status;
    }

    // "W x H" of every page, as pdfinfo reports it in points.
    std::vector<std::string> PageSizes(const std::string& pdf) const {
        const auto info = e2e::RunCommand({"pdfinfo", "-f", "1", "-l", "100000", pdf});
        std::vector<std::string> sizes;
        std::istringstream lines(info.output);
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find(" size: ");
            if (!line.starts_with("Page ") || at == std::string::npos) continue;
            std::string size = line.substr(at + 7);
            size = size.substr(0, size.find(" pts"));
            sizes.push_back(size.substr(size.find_first_not_of(' ')));
        }
        return sizes;
    }

    fs::path dir_;
};

std::string Stock(int characters, int lines) {
    return "\x1B@\x1B"
           "0\x1B"
           "C" +
           std::string(1, static_cast<char>(lines)) + "\x0F" + std::string(characters, 'X') +
           "\x0C";
}

TEST_F(PdfOutput, OnePageALabelAtTheLabelsSizeBlankLabelsIncluded) {
    struct Case {
        std::string stream;
        std::vector<std::string> pages;
    } cases[] = {
        {test::LabelRun(test::LabelStock::Inch15, 2) + "\x0C",
         {"252 x 108", "252 x 108", "252 x 108"}},
        {test::LabelRun(test::LabelStock::Inch10, 1), {"252 x 72"}},
        {Stock(66, 12), {"288 x 108"}},
        {Stock(80, 12), {"360 x 108"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Preview({"--pdf", "-o", Path("labels.pdf"), "-"}, c.stream), 0);
        EXPECT_EQ(PageSizes(Path("labels.pdf")), c.pages) << c.pages.size();
    }
}

TEST_F(PdfOutput, SheetsHoldAGridOfWholeLabels) {
    // 12 labels of 3.5 x 1.5 inches to an A4 sheet (two across, six down), 10 to a Letter one.
    struct Case {
        std::string sheet;
        int labels;
        std::string size;
        std::size_t sheets;
    } cases[] = {
        {"a4", 12, "595 x 842", 1},
        {"a4", 13, "595 x 842", 2},
        {"letter", 21, "612 x 792", 3},
    };
    for (const auto& c : cases) {
        const std::string pdf = Path(c.sheet + ".pdf");
        ASSERT_EQ(Preview({"--sheet=" + c.sheet, "-o", pdf},
                          test::LabelRun(test::LabelStock::Inch15, c.labels)),
                  0);
        EXPECT_EQ(PageSizes(pdf), std::vector<std::string>(c.sheets, c.size))
            << c.sheet << " " << c.labels;
    }
    // Drawn at 72 dpi, a pixel a point: each of the 12 places of the first A4 sheet holds a
    // label's print, and the second sheet only its first place.
    ASSERT_EQ(
        e2e::RunCommand({"pdftoppm", "-r", "72", "-png", Path("a4.pdf"), Path("sheet")}).status, 0);
    const auto first = test::ReadPngFile(Path("sheet-1.png"));
    const auto second = test::ReadPngFile(Path("sheet-2.png"));
    ASSERT_TRUE(first && second);
    const auto inkIn = [](const Raster& r, int left, int top) {
        int ink = 0;
        for (int y = top; y < top + 108; ++y) {
            for (int x = left; x < left + 252; ++x) ink += r.At(x, y).r < 128 ? 1 : 0;
        }
        return ink;
    };
    for (int i = 0; i < 12; ++i) {
        const int left = i % 2 == 0 ? 36 : 306, top = 36 + (i / 2) * 126;
        EXPECT_GT(inkIn(*first, left, top), 1000) << i;
        EXPECT_EQ(inkIn(*second, left, top) > 1000, i == 0) << i;
    }
}

// Labels of several disks, one of them with a summary line past the label's edge, still go two
// across an A4 sheet: 12 labels of 3.5 x 1.5 inches to one sheet.
TEST_F(PdfOutput, ALongLineOnOneLabelLeavesTheSheetsGridAsItIs) {
    std::string overlong = test::LabelBody(test::LabelStock::Inch15, '*');
    const std::string summary = "Bytes  362,496 Free:  120,832  03-15-1988";
    overlong.replace(overlong.find(summary), summary.size(),
                     "Bytes2,147,450,880 Free:2,147,450,880 03-15-1988");
    std::string stream = test::LabelRun(test::LabelStock::Inch15, 6) + overlong;
    for (int i = 0; i < 5; ++i) stream += test::LabelBody(test::LabelStock::Inch15, '*');
    const std::string pdf = Path("mixed.pdf");
    const std::vector<std::string_view> args = {"--sheet=a4", "-o", pdf, "--font=builtin"};
    std::istringstream in(stream);
    std::ostringstream out, err;
    ASSERT_EQ(RunPreview(args, {in, out, err}), 0);
    EXPECT_EQ(err.str(), "tabry-preview: label 7: the print runs off the label\n");
    EXPECT_EQ(PageSizes(pdf), std::vector<std::string>{"595 x 842"});
}

// Inked pixels of either picture with no ink within a pixel of them in the other, and the
// inked pixels of `a`: the same dots in the same places, whatever the two renderers make of
// their rims.
std::pair<int, int> UnmatchedInk(const Raster& a, const Raster& b) {
    const auto inked = [](const Raster& r, int x, int y) {
        const Rgb p = r.At(x, y);
        return p.r + p.g + p.b < 3 * 128;
    };
    const auto inkNear = [&](const Raster& r, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (r.Contains(x + dx, y + dy) && inked(r, x + dx, y + dy)) return true;
            }
        }
        return false;
    };
    int ink = 0, astray = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            ink += inked(a, x, y) ? 1 : 0;
            astray += inked(a, x, y) && !inkNear(b, x, y) ? 1 : 0;
            astray += inked(b, x, y) && !inkNear(a, x, y) ? 1 : 0;
        }
    }
    return {astray, ink};
}

// The PDF page drawn by poppler and the PNG picture, at the screen's resolution and at the
// printer's.
TEST_F(PdfOutput, APageDrawnByPopplerHasTheDotsOfThePngPicture) {
    const std::string run = test::LabelRun(test::LabelStock::Inch15, 1);
    ASSERT_EQ(Preview({"--pdf", "-o", Path("labels.pdf")}, run), 0);
    for (const int dpi : {144, 600}) {
        const std::string png = Path("png-" + std::to_string(dpi));
        ASSERT_EQ(Preview({"-o", png, "--dpi=" + std::to_string(dpi)}, run), 0);
        const std::string page = Path("page-" + std::to_string(dpi));
        ASSERT_EQ(e2e::RunCommand({"pdftoppm", "-r", std::to_string(dpi), "-png", "-singlefile",
                                   Path("labels.pdf"), page})
                      .status,
                  0);
        const auto picture = test::ReadPngFile(png + "/label-001.png");
        const auto drawn = test::ReadPngFile(page + ".png");
        ASSERT_TRUE(picture && drawn);
        ASSERT_EQ(drawn->Width(), picture->Width());
        ASSERT_EQ(drawn->Height(), picture->Height());
        const auto [astray, ink] = UnmatchedInk(*picture, *drawn);
        EXPECT_GT(ink, 10000);
        EXPECT_LT(astray, ink / 500) << dpi << " dpi: " << astray << " of " << ink;
    }
}

TEST_F(PdfOutput, TheDocumentCanGoToStandardOutput) {
    std::string out;
    ASSERT_EQ(Preview({"--pdf", "-o", "-"}, test::LabelRun(test::LabelStock::Inch10, 1), &out), 0);
    EXPECT_TRUE(out.starts_with("%PDF-"));
    EXPECT_NE(out.find("%%EOF", out.size() - 8), std::string::npos);
}

TEST_F(PdfOutput, PrintOffTheLabelIsReported) {
    const std::vector<std::string_view> args = {"--pdf", "--width-in=3", "--font=builtin", "-o",
                                                "-"};
    std::istringstream in(test::LabelRun(test::LabelStock::Inch15, 1));
    std::ostringstream out, err;
    EXPECT_EQ(RunPreview(args, {in, out, err}), 0);
    EXPECT_EQ(err.str(), "tabry-preview: label 1: the print runs off the label\n");
}

TEST(SheetLayout, RowsFromTheTopLeftAndANewSheetWhenFull) {
    SheetLayout a4(A4Paper);
    for (int i = 0; i < 12; ++i) {
        const Placement p = a4.Place(252, 108);
        EXPECT_EQ(p.newSheet, i == 0) << i;
        EXPECT_EQ(p.x, i % 2 == 0 ? 36 : 306) << i;
        EXPECT_EQ(p.y, 36 + (i / 2) * 126) << i;
        EXPECT_EQ(p.scale, 1);
    }
    const Placement thirteenth = a4.Place(252, 108);
    EXPECT_TRUE(thirteenth.newSheet);
    EXPECT_EQ(thirteenth.x, 36);
    EXPECT_EQ(thirteenth.y, 36);
    // A label of 5 inches fills a row; an 11-inch page is shrunk to the sheet's height.
    SheetLayout letter(LetterPaper);
    EXPECT_EQ(letter.Place(360, 108).x, 36);
    EXPECT_EQ(letter.Place(360, 108).y, 162);
    const Placement tall = letter.Place(576, 792);
    EXPECT_TRUE(tall.newSheet);
    EXPECT_DOUBLE_EQ(tall.scale, 720.0 / 792);
}

}  // namespace
}  // namespace tabry::preview
