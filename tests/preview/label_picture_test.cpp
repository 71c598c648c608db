// The pictures of whole label runs, checked on the pixels of the PNG files as written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "preview/escp_interpreter.h"
#include "preview/ink.h"
#include "preview/label_geometry.h"
#include "preview/label_renderer.h"
#include "preview/label_stream.h"
#include "preview/png_reader.h"
#include "preview/png_writer.h"
#include "preview/stream_survey.h"

namespace tabry::preview {
namespace {

#define ESC "\x1B"

struct Picture {
    Raster raster;
    int cutCharacters = 0;
};

// Draws a stream as tabry-preview does, with the built-in font, and reads each PNG back.
std::vector<Picture> Render(const std::string& stream, PrinterModel model = PrinterModel::Fx,
                            int dpi = DefaultDotsPerInch,
                            std::optional<double> width = std::nullopt) {
    const auto bytes = test::Bytes(stream);
    const Font& font = BuiltInFont();
    const LabelWidths w =
        width ? LabelWidths::Fixed(*width) : SurveyStream(bytes, model, font).widths;
    std::vector<Picture> pictures;
    LabelRenderer renderer(font, dpi, w, [&](const LabelPicture& p) {
        auto decoded = test::DecodePng(EncodePng(p.raster));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->dotsPerInch, dpi);
        pictures.push_back({std::move(*decoded), p.cutCharacters});
    });
    InterpretStream(bytes, model, renderer);
    return pictures;
}

bool Inked(Rgb p) {
    return p.r + p.g + p.b < 3 * 128;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    int Height() const { return bottom - top + 1; }
};

// The bounding box of the ink within rows [top, bottom] (all columns).
Box InkBox(const Raster& r, int top = 0, int bottom = 1 << 30) {
    Box box;
    for (int y = std::max(0, top); y <= std::min(bottom, r.Height() - 1); ++y) {
        for (int x = 0; x < r.Width(); ++x) {
            if (!Inked(r.At(x, y))) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Layout of the 1.5-inch label at the default 144 dpi: FX units are 2/3 pixel, so an 18-unit
// line is 12 pixels and a 12-unit line 8. A full-height line of print is 16 pixels tall from
// the head's position, a half-height one takes the lower 8 of them.
constexpr int Dpi = DefaultDotsPerInch;
constexpr double PixelsPerUnit = Dpi / 216.0;
int Px(int units) {
    return static_cast<int>(units * PixelsPerUnit + 0.5);
}
constexpr int FullLine = 16;
constexpr int HalfLine = 8;
// Head positions (in units, from the top of form) of the first label's lines.
constexpr int TitleAt = 18;
constexpr int Rule1At = 30, SummaryAt = 42, Rule2At = 54;
constexpr int Rule3At = 66 + 8 * 12 + 3 * 18;  // after the logo and the notes
const int Margin = ToPixels(LeftMarginInches, Dpi);
const double Condensed = Dpi / CondensedPitch;  // pixels per condensed character
constexpr int RuleCharacters = 57;
constexpr int TitleMarkerColumn = 27;  // "WORK DISK" padded to 18, 2 spaces, LIB001, space, marker

// The rows within [top, bottom] inked somewhere in columns x0..x1 but not at column `blank`.
Box LetterRows(const Raster& r, int top, int bottom, int x0, int x1, int blank) {
    Box box;
    for (int y = top; y <= bottom; ++y) {
        if (Inked(r.At(blank, y))) continue;
        for (int x = x0; x <= x1; ++x) {
            if (!Inked(r.At(x, y))) continue;
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
        }
    }
    return box;
}

// A row within [top, bottom] inked without a gap from x0 to x1.
bool HasUnbrokenRow(const Raster& r, int top, int bottom, int x0, int x1) {
    for (int y = top; y <= bottom; ++y) {
        bool unbroken = true;
        for (int x = x0; x <= x1 && unbroken; ++x) unbroken = Inked(r.At(x, y));
        if (unbroken) return true;
    }
    return false;
}

TEST(LabelPicture, TwoLabelRunGivesTwoWholeLabels) {
    const auto pictures = Render(test::LabelRun(test::LabelStock::Inch15, 2));
    ASSERT_EQ(pictures.size(), 2u);
    for (const Picture& p : pictures) {
        EXPECT_EQ(p.raster.Height(), 216);  // 1.5 inches
        EXPECT_EQ(p.raster.Width(), 504);   // 3.5 inches, guessed from the 57-character rules
        EXPECT_EQ(p.cutCharacters, 0);
        const Box ink = InkBox(p.raster);
        EXPECT_GE(ink.left, Margin - 1);
        EXPECT_LT(ink.right, p.raster.Width() - 2);
        EXPECT_LT(ink.bottom, p.raster.Height() - 2);
    }
    // The second label starts one 18-unit line lower (the CR LF after the form feed) and
    // differs from the first only in the title's marker: M, then *.
    const Raster& first = pictures[0].raster;
    const Raster& second = pictures[1].raster;
    const int shift = Px(18);
    const double wide = 2 * Condensed;
    const int markerLeft = Margin + static_cast<int>(TitleMarkerColumn * wide) - 2;
    const int markerRight = Margin + static_cast<int>((TitleMarkerColumn + 1) * wide) + 2;
    int differing = 0;
    for (int y = 3; y + shift < first.Height() - 3; ++y) {
        for (int x = 3; x < first.Width() - 3; ++x) {
            if (first.At(x, y) == second.At(x, y + shift)) continue;
            ++differing;
            EXPECT_TRUE(x >= markerLeft && x <= markerRight && y >= Px(TitleAt) &&
                        y <= Px(TitleAt) + FullLine)
                << "at " << x << "," << y;
        }
    }
    EXPECT_GT(differing, 0);
}

TEST(LabelPicture, RulesAreUnbrokenLinesAcrossTheLabel) {
    const auto pictures = Render(test::LabelRun(test::LabelStock::Inch15, 1));
    ASSERT_EQ(pictures.size(), 1u);
    const int x0 = Margin + 1;
    const int x1 = Margin + static_cast<int>(RuleCharacters * Condensed) - 2;
    for (const int at : {Rule1At, Rule2At, Rule3At}) {
        EXPECT_TRUE(HasUnbrokenRow(pictures[0].raster, Px(at), Px(at) + FullLine, x0, x1))
            << "rule at " << at;
    }
    // A line of file names is not a rule: the separators do not join up across it.
    const int files = Px(Rule3At + 18);
    EXPECT_FALSE(HasUnbrokenRow(pictures[0].raster, files + HalfLine, files + FullLine, x0, x1));
}

TEST(LabelPicture, TitleIsDoubleWidthFullHeightAndTheHeaderSmallPrint) {
    const auto pictures = Render(test::LabelRun(test::LabelStock::Inch15, 1));
    ASSERT_EQ(pictures.size(), 1u);
    const Raster& r = pictures[0].raster;
    // The marker, the title line's last ink, ends within the 28th double-width cell; single
    // width would end it before x = 9 + 29 * 8.4. The rule below, a graphics character at full
    // height, runs along the title's foot: the rows above it hold the title alone.
    const int aboveRule = Px(Rule1At) + 4;
    const Box title = InkBox(r, Px(TitleAt), aboveRule);
    const double wide = 2 * Condensed;
    EXPECT_GT(title.right, Margin + TitleMarkerColumn * wide);
    EXPECT_LE(title.right, Margin + (TitleMarkerColumn + 1) * wide);
    EXPECT_LE(title.top, Px(TitleAt) + 1);  // full height: from the head's top pin down
    EXPECT_EQ(title.bottom, aboveRule);
    // The summary line's letters keep to the lower half of its line. The rules above and
    // below reach into its band; rows inked in the gap after "Dir" are theirs.
    const auto column = [&](int c) { return Margin + static_cast<int>(c * Condensed); };
    const Box letters = LetterRows(r, Px(SummaryAt), Px(SummaryAt) + FullLine + 1, column(0),
                                   column(3) - 1, column(3) + 2);
    EXPECT_GE(letters.top, Px(SummaryAt) + HalfLine - 1);
    EXPECT_LE(letters.Height(), HalfLine + 2);
    // 57 condensed characters: the summary with its date fills the rule's width.
    EXPECT_GT(InkBox(r, Px(SummaryAt) + HalfLine + 2, Px(SummaryAt) + HalfLine + 4).right,
              Margin + (RuleCharacters - 1) * Condensed);
}

TEST(LabelPicture, OneInchLabelsAreOneInchTall) {
    const auto pictures = Render(test::LabelRun(test::LabelStock::Inch10, 2));
    ASSERT_EQ(pictures.size(), 2u);
    for (const Picture& p : pictures) {
        EXPECT_EQ(p.raster.Height(), 144);
        EXPECT_EQ(p.cutCharacters, 0);
    }
}

TEST(LabelPicture, WidthAndResolutionFollowTheOptionsAndTheStream) {
    struct Case {
        std::string line;
        std::optional<double> width;
        int dpi;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {std::string(57, 'X'), std::nullopt, 144, 504, 216},  // 3.5-inch stock
        {std::string(66, 'X'), std::nullopt, 144, 576, 216},  // 4.0
        {std::string(80, 'X'), std::nullopt, 144, 720, 216},  // 5.0
        {std::string(57, 'X'), 4.0, 300, 1200, 450},
        {std::string(57, 'X'), std::nullopt, 600, 2100, 900},
    };
    for (const auto& c : cases) {
        const auto pictures = Render(ESC "@" ESC "0" ESC "C\x0C\x0F" + c.line + "\r\n",
                                     PrinterModel::Fx, c.dpi, c.width);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].raster.Width(), c.expectedWidth) << c.line.size();
        EXPECT_EQ(pictures[0].raster.Height(), c.expectedHeight) << c.line.size();
    }
}

// A label's width comes from its set-up and its lines, never from its longest line: a
// summary line that runs past a 3.5-inch label is cut there, and leaves its label and the
// others of its set-up as they are. A set-up of wider print after it gets its own width.
TEST(LabelPicture, ALineRunningPastTheLabelDoesNotMakeItWider) {
    std::string overlong = test::LabelBody(test::LabelStock::Inch15, '*');
    const std::string summary = "Bytes  362,496 Free:  120,832  03-15-1988";
    overlong.replace(overlong.find(summary), summary.size(),
                     "Bytes2,147,450,880 Free:2,147,450,880 03-15-1988");
    const std::string stream = test::LabelRun(test::LabelStock::Inch15, 1) + overlong +
                               test::LabelBody(test::LabelStock::Inch15, '*') +
                               ESC "@" ESC "0" ESC "C\x0C\x0F" + std::string(80, 'X') + "\r\n";
    const auto pictures = Render(stream);
    ASSERT_EQ(pictures.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pictures[i].raster.Width(), 504) << i;  // 3.5 inches
        EXPECT_EQ(pictures[i].cutCharacters > 0, i == 1) << i;
    }
    EXPECT_EQ(pictures[3].raster.Width(), 720);  // 5.0 inches
    EXPECT_EQ(pictures[3].cutCharacters, 0);
}

TEST(LabelPicture, PrintPastTheLabelEdgeIsCountedAsCut) {
    // 80 condensed characters on a 3.5-inch label, and a line on the label's last row.
    auto pictures =
        Render(ESC "@" ESC "0" ESC "C\x0C\x0F" + std::string(80, 'X'), PrinterModel::Fx, Dpi, 3.5);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_GT(pictures[0].cutCharacters, 0);
    pictures = Render(ESC "@" ESC "0" ESC "C\x0C" ESC "J\xFF" ESC
                          "J\x3A"
                          "X");  // 313 of 324 units down
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_GT(pictures[0].cutCharacters, 0);
}

// The mean darkness (0..255) over the inked pixels of a picture.
double Darkness(const Raster& r) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < r.Height(); ++y) {
        for (int x = 0; x < r.Width(); ++x) {
            const Rgb p = r.At(x, y);
            if (!Inked(p)) continue;
            sum += 255 - (p.r + p.g + p.b) / 3.0;
            ++n;
        }
    }
    return n == 0 ? 0 : sum / n;
}

TEST(LabelPicture, ScriptsDoubleStrikeAndColours) {
    const std::string form = ESC "@" ESC "0" ESC "C\x0C";
    // The head is at the top of form: full height spans 16 pixels, superscript the upper
    // half and subscript the lower half.
    struct Script {
        std::string code;
        int top, bottom;  // ink rows allowed
    } scripts[] = {{"", 0, FullLine}, {ESC "S0", 0, HalfLine}, {ESC "S1", HalfLine - 1, FullLine}};
    for (const auto& s : scripts) {
        const auto pictures = Render(form + s.code + "HHHH", PrinterModel::Fx, Dpi, 3.5);
        ASSERT_EQ(pictures.size(), 1u);
        const Box ink = InkBox(pictures[0].raster);
        EXPECT_GE(ink.top, s.top) << testing::PrintToString(s.code);
        EXPECT_LE(ink.bottom, s.bottom) << testing::PrintToString(s.code);
        EXPECT_GE(ink.Height(), (s.bottom - s.top) * 3 / 4) << testing::PrintToString(s.code);
    }
    const double once = Darkness(Render(form + "HHHH", PrinterModel::Fx, Dpi, 3.5)[0].raster);
    const double twice = Darkness(Render(form + ESC "G"
                                                    "HHHH",
                                         PrinterModel::Fx, Dpi, 3.5)[0]
                                      .raster);
    EXPECT_GT(twice, once + 10);

    // LQ colour bytes colour the ribbon: red title, blue rest; an FX printer prints black.
    const std::string coloured = form + ESC
                                 "r\x01"
                                 "TITLE\r\n" ESC
                                 "r\x02"
                                 "FILES\r\n";
    auto channelMeans = [](const Raster& r, int top, int bottom) {
        double red = 0, blue = 0;
        int n = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = 0; x < r.Width(); ++x) {
                const Rgb p = r.At(x, y);
                if (p.r + p.g + p.b >= 3 * 200) continue;  // paper, or too faint to tell
                red += p.r - (p.g + p.b) / 2.0;
                blue += p.b - (p.r + p.g) / 2.0;
                ++n;
            }
        }
        return std::pair(red / n, blue / n);
    };
    const int secondLine = ToPixels(1.0 / 8, Dpi);
    const Raster lq = Render(coloured, PrinterModel::Lq, Dpi, 3.5)[0].raster;
    const auto [titleRed, titleBlue] = channelMeans(lq, 0, FullLine);
    const auto [restRed, restBlue] = channelMeans(lq, secondLine, secondLine + FullLine);
    EXPECT_GT(titleRed, 15);
    EXPECT_GT(restBlue, 15);
    EXPECT_LT(titleBlue, 0);
    EXPECT_LT(restRed, 0);
    const Raster fx = Render(coloured, PrinterModel::Fx, Dpi, 3.5)[0].raster;
    const auto [fxRed, fxBlue] = channelMeans(fx, 0, FullLine);
    EXPECT_LT(std::abs(fxRed), 10);
    EXPECT_LT(std::abs(fxBlue), 10);
}

TEST(LabelPicture, TheLabelShowsItsEdgeOnTheBackingPaper) {
    const Raster label = BlankLabel(504, 216, Dpi);
    EXPECT_EQ(label.At(0, 0), BackingPaper);  // a rounded corner
    EXPECT_EQ(label.At(503, 215), BackingPaper);
    EXPECT_EQ(label.At(0, 108), LabelOutline);
    EXPECT_EQ(label.At(252, 215), LabelOutline);
    EXPECT_EQ(label.At(252, 108), LabelFace);
    EXPECT_EQ(label.At(5, 5), LabelFace);  // inside the corner's curve
}

TEST(LabelPicture, EveryLabelTheFormFeedsGivesAPictureBlankOrNot) {
    // A label, a blank one (spaces and a blank glyph only), another label; the page the reset
    // cut short and the paper after the last form feed are no labels.
    const auto pictures = Render(ESC "@" ESC "0" ESC
                                     "C\x0C"
                                     "A\x0C\r\n   \xFF\x0C"
                                     "B\x0C\r\n");
    ASSERT_EQ(pictures.size(), 3u);
    const Raster blank = BlankLabel(504, 216, Dpi);
    EXPECT_FALSE(InkBox(pictures[0].raster).Empty());
    for (int y = 0; y < blank.Height(); ++y) {
        ASSERT_EQ(std::memcmp(pictures[1].raster.Row(y), blank.Row(y), blank.Stride()), 0) << y;
    }
    EXPECT_FALSE(InkBox(pictures[2].raster).Empty());
}

TEST(LabelPicture, TheFileColumnsAreSeparatedByContinuousRules) {
    // The bar between the file columns is a graphics character: at full height in the
    // subscript of the file rows, the bars of the three rows join into one line.
    const auto pictures = Render(test::LabelRun(test::LabelStock::Inch15, 1));
    ASSERT_EQ(pictures.size(), 1u);
    const Raster& r = pictures[0].raster;
    constexpr int FirstFileRow = Rule3At + 18;
    constexpr int BarColumn = 13;  // after "ACCOUNTS.DBF "
    const int top = Px(FirstFileRow) + 2, bottom = Px(FirstFileRow + 2 * 18) + FullLine - 2;
    const int left = Margin + static_cast<int>(BarColumn * Condensed);
    bool joined = false;
    for (int x = left; x <= left + static_cast<int>(Condensed) && !joined; ++x) {
        joined = true;
        for (int y = top; y <= bottom && joined; ++y) joined = Inked(r.At(x, y));
    }
    EXPECT_TRUE(joined) << "no column from row " << top << " to " << bottom;
}

}  // namespace
}  // namespace tabry::preview
