#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview/escp_interpreter.h"
#include "preview/label_stream.h"

namespace tabry::preview {
namespace {

using namespace std::string_literals;

#define ESC "\x1B"

struct Page {
    int length = 0;
    std::vector<PrintMark> marks;
    bool fed = false;
};

class Recorder : public PageSink {
  public:
    void BeginPage(int lengthUnits) override {
        EXPECT_FALSE(open_) << "a page began inside another";
        open_ = true;
        pages.push_back({lengthUnits, {}});
    }
    void Strike(const PrintMark& mark) override {
        EXPECT_TRUE(open_);
        pages.back().marks.push_back(mark);
    }
    void EndPage(bool fed) override {
        EXPECT_TRUE(open_);
        open_ = false;
        pages.back().fed = fed;
    }

    // The pages that hold marks.
    std::vector<Page> Printed() const {
        std::vector<Page> out;
        for (const Page& p : pages) {
            if (!p.marks.empty()) out.push_back(p);
        }
        return out;
    }

    std::vector<Page> pages;

  private:
    bool open_ = false;
};

Recorder Interpret(const std::string& s, PrinterModel model = PrinterModel::Fx) {
    Recorder r;
    InterpretStream(test::Bytes(s), model, r);
    return r;
}

// The same stream handed over in pieces of `piece` bytes.
Recorder InterpretInPieces(const std::string& s, std::size_t piece, SkippedCodes& skipped,
                           PrinterModel model = PrinterModel::Fx) {
    Recorder r;
    EscpInterpreter interpreter(model, r);
    const auto bytes = test::Bytes(s);
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        interpreter.Feed(std::span(bytes).subspan(at, std::min(piece, bytes.size() - at)));
    interpreter.Finish();
    skipped = interpreter.Skipped();
    return r;
}

// The one mark of a stream that strikes exactly one character.
PrintMark OnlyMark(const std::string& s, PrinterModel model = PrinterModel::Fx) {
    const auto pages = Interpret(s, model).Printed();
    EXPECT_EQ(pages.size(), 1u) << s;
    if (pages.size() != 1 || pages[0].marks.size() != 1) {
        ADD_FAILURE() << "expected one mark for " << testing::PrintToString(s);
        return {};
    }
    return pages[0].marks[0];
}

constexpr int FxUnit = UnitsPerInch / 216;
constexpr int LqUnit = UnitsPerInch / 180;

TEST(Interpreter, VerticalMovesInTheModelsUnits) {
    struct Case {
        PrinterModel model;
        std::string before;
        int y;
    } cases[] = {
        {PrinterModel::Fx, "\n", UnitsPerInch / 6},  // power-on spacing
        {PrinterModel::Fx, ESC "3\x12\r\n", 18 * FxUnit},
        {PrinterModel::Lq, ESC "3\x12\r\n", 18 * LqUnit},
        {PrinterModel::Fx, ESC "3\x0C\n\n\n", 36 * FxUnit},
        {PrinterModel::Fx, ESC "0\n", UnitsPerInch / 8},
        {PrinterModel::Fx, ESC "0" ESC "2\n", UnitsPerInch / 6},
        {PrinterModel::Fx, ESC "1\n", 7 * UnitsPerInch / 72},
        {PrinterModel::Fx, ESC "A\x0C\n", 12 * UnitsPerInch / 72},
        {PrinterModel::Lq, ESC "A\x0C\n", 12 * UnitsPerInch / 60},
        {PrinterModel::Lq, ESC "+\x24\n", 36 * UnitsPerInch / 360},
        {PrinterModel::Fx, ESC "J\x24", 36 * FxUnit},
        {PrinterModel::Fx, "\v", UnitsPerInch / 6},  // VT with no stops set: one line
        {PrinterModel::Fx, ESC "3\x12\n\n" ESC "j\x0C", 24 * FxUnit},
        {PrinterModel::Fx, ESC "3\x12\n" ESC "j\xFF", 0},  // reverse feed stops at the top of form
        {PrinterModel::Fx, "\r\r\r", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OnlyMark(c.before + "X", c.model).y, c.y) << testing::PrintToString(c.before);
    }
}

TEST(Interpreter, PageLengthFollowsTheSpacingInForceAndStartsThePageThere) {
    struct Case {
        std::string bytes;
        int length;
    } cases[] = {
        {ESC "@" ESC "0" ESC "C\x0C", 3 * UnitsPerInch / 2},  // 12 lines of 1/8 inch
        {ESC "@" ESC "0" ESC "C\x08", UnitsPerInch},
        {ESC "C\x0C", 2 * UnitsPerInch},               // 12 lines of 1/6 inch
        {ESC "C\x00\x02"s, 2 * UnitsPerInch},          // in inches
        {ESC "C\x00\x17"s, DefaultPageLength},         // 23 inches: refused
        {ESC "3\x01" ESC "C\x01", DefaultPageLength},  // 1/216 inch: refused
        {ESC "C\x00\x00"s, DefaultPageLength},
    };
    for (const auto& c : cases) {
        // Printed after a line feed, the mark lands at the top of the new page.
        const auto pages = Interpret("\n" + c.bytes + "X").Printed();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].length, c.length) << testing::PrintToString(c.bytes);
        const bool accepted = c.length != DefaultPageLength;
        EXPECT_EQ(pages[0].marks[0].y, accepted ? 0 : UnitsPerInch / 6)
            << testing::PrintToString(c.bytes);
    }
}

TEST(Interpreter, PagesEndAtFormFeedResetAndThePageLength) {
    const std::string label = ESC "@" ESC "0" ESC "C\x08";  // 1-inch pages of 8 lines
    // FF goes to the next top of form; the line feed after it is one line into the page.
    auto pages = Interpret(label + "A\r\n\x0C\r\nB").Printed();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].marks[0].y, UnitsPerInch / 8);
    // Nine line feeds on an 8-line page: the ninth line is the first of the next page.
    pages = Interpret(label + "A" + std::string(9, '\n') + "B").Printed();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].marks[0].y, UnitsPerInch / 8);
    // ESC @ makes the current position the top of form and resets every mode.
    pages = Interpret(label + ESC
                      "G\x0F"
                      "A\n\n\n" ESC "@B")
                .Printed();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].marks[0].y, 0);
    EXPECT_EQ(pages[1].length, DefaultPageLength);
    EXPECT_EQ(pages[1].marks[0].style, PrintStyle{});
    // Blank pages still pass to the sink: the power-on page, the ones begun by ESC @ and
    // ESC C, and one after each form feed. Only the pages the paper went through are fed.
    const Recorder blank = Interpret(label + "\x0C\x0C\x0C");
    ASSERT_EQ(blank.pages.size(), 6u);
    const bool fed[] = {false, false, true, true, true, false};
    for (std::size_t i = 0; i < blank.pages.size(); ++i) EXPECT_EQ(blank.pages[i].fed, fed[i]) << i;
    // Line feeds past the bottom feed the page too.
    const Recorder fedByLines = Interpret(label + std::string(9, '\n'));
    ASSERT_EQ(fedByLines.pages.size(), 4u);
    EXPECT_TRUE(fedByLines.pages[2].fed);
    EXPECT_FALSE(fedByLines.pages[3].fed);
}

TEST(Interpreter, GraphicsCharactersKeepTheirFullHeightInScriptMode) {
    // Box drawing, shades and blocks (B0 to DF) and the signs F0 to FE; letters and the
    // other PC characters shrink.
    struct Case {
        std::uint8_t ch;
        bool graphics;
    } cases[] = {{'A', false},  {0xAF, false}, {0xB0, true}, {0xB3, true},
                 {0xC4, true},  {0xDB, true},  {0xDF, true}, {0xE0, false},
                 {0xEF, false}, {0xF0, true},  {0xFE, true}, {0xFF, false}};
    for (const auto& c : cases) {
        for (const std::string script : {ESC "S1", ESC "S0"}) {
            const PrintMark mark = OnlyMark(script + std::string(1, static_cast<char>(c.ch)));
            EXPECT_EQ(mark.style.script == Script::None, c.graphics)
                << int(c.ch) << " after " << testing::PrintToString(script);
        }
    }
    // The mode stays on for the letters after a rule.
    const auto pages = Interpret(ESC
                                 "S1\xB3"
                                 "A")
                           .Printed();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].marks[1].style.script, Script::Sub);
}

TEST(Interpreter, AStreamInPiecesGivesWhatTheWholeStreamGives) {
    // A label run with sequences that take parameters and data: 8-dot graphics, LQ-style
    // user-defined characters, tab stops; pieces of any size cut them anywhere.
    const std::string run = test::LabelRun(test::LabelStock::Inch15, 2) + ESC "K\x10\x01"s +
                            std::string(272, '\xAA') + "after graphics\r\n" + ESC "D\x08\x10\x00"s +
                            "tab\r\n";
    const Recorder whole = Interpret(run);
    for (const std::size_t piece : {1, 2, 3, 7, 64, 4096}) {
        SkippedCodes skipped;
        const Recorder pieces = InterpretInPieces(run, piece, skipped);
        ASSERT_EQ(pieces.pages.size(), whole.pages.size()) << piece;
        for (std::size_t p = 0; p < whole.pages.size(); ++p) {
            EXPECT_EQ(pieces.pages[p].marks, whole.pages[p].marks) << piece << " page " << p;
            EXPECT_EQ(pieces.pages[p].fed, whole.pages[p].fed) << piece << " page " << p;
        }
        EXPECT_EQ(skipped.Total(), 0u) << piece;
    }
    // LQ user-defined characters: two of them, the piece ending exactly after the first.
    const std::string defined = ESC
                                "&\x00"
                                "AB"
                                "\x00\x01\x00"
                                "abc"
                                "\x00\x01\x00"
                                "def"s +
                                "X";
    for (const std::size_t piece : {std::size_t{11}, std::size_t{1}}) {
        SkippedCodes skipped;
        const Recorder r = InterpretInPieces(defined, piece, skipped, PrinterModel::Lq);
        ASSERT_EQ(r.Printed().size(), 1u) << piece;
        ASSERT_EQ(r.Printed()[0].marks.size(), 1u) << piece;
        EXPECT_EQ(r.Printed()[0].marks[0].ch, 'X');
    }
}

TEST(Interpreter, CodesNoPrinterKnowsAndCutOffCodesAreCounted) {
    struct Case {
        std::string bytes;
        std::uint64_t unknown, cutOff;
    } cases[] = {
        {test::LabelRun(test::LabelStock::Inch15, 1), 0, 0},
        {"\x07\x11\x13\x18\x7F" ESC "8" ESC "O" ESC "x1", 0, 0},  // known, no effect here
        {std::string("\x00\x01\x1C\x1F", 4), 4, 0},
        {ESC "\x7F" ESC "~" ESC "Q\x05", 2, 0},  // ESC Q n is the right margin: known
        {ESC "K\xFF\x00"
             "abc",
         0, 1},
        {"A" ESC, 0, 1},
    };
    for (const auto& c : cases) {
        Recorder r;
        const SkippedCodes skipped = InterpretStream(test::Bytes(c.bytes), PrinterModel::Fx, r);
        EXPECT_EQ(skipped.unknown, c.unknown) << testing::PrintToString(c.bytes);
        EXPECT_EQ(skipped.cutOff, c.cutOff) << testing::PrintToString(c.bytes);
    }
}

TEST(Interpreter, PrintModesSwitchOnAndOff) {
    const PrintStyle plain;
    auto with = [](auto change) {
        PrintStyle s;
        change(s);
        return s;
    };
    const PrintStyle condensed = with([](PrintStyle& s) { s.condensed = true; });
    const PrintStyle wide = with([](PrintStyle& s) { s.doubleWidth = true; });
    const PrintStyle sub = with([](PrintStyle& s) { s.script = Script::Sub; });
    const PrintStyle super = with([](PrintStyle& s) { s.script = Script::Super; });
    const PrintStyle strike = with([](PrintStyle& s) { s.doubleStrike = true; });
    const PrintStyle red = with([](PrintStyle& s) { s.colour = 1; });
    struct Case {
        std::string before;
        PrintStyle style;
        PrinterModel model = PrinterModel::Fx;
    } cases[] = {
        {"\x0F", condensed},
        {"\x0F\x12", plain},
        {ESC "\x0F", condensed},
        {"\x0E", wide},
        {"\x0E\x14", plain},
        {"\x0E\r", wide},   // CR keeps the one-line double width
        {"\x0E\n", plain},  // a line feed ends it
        {ESC "W\x01\n", wide},
        {ESC "W1" ESC "W0", plain},
        {ESC "S\x01", sub},
        {ESC "S1", sub},
        {ESC "S\x00"s, super},
        {ESC "S1" ESC "T", plain},
        {ESC "S\x05", plain},
        {ESC "G", strike},
        {ESC "G" ESC "H", plain},
        {ESC "r\x01", red, PrinterModel::Lq},
        {ESC "r1", red, PrinterModel::Lq},
        {ESC "r\x01", plain, PrinterModel::Fx},  // FX printers have no colour ribbon
        {ESC "r\x07", plain, PrinterModel::Lq},
        {ESC "8" ESC "9" ESC "O", plain},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OnlyMark(c.before + "X", c.model).style, c.style)
            << testing::PrintToString(c.before);
    }
}

TEST(Interpreter, CharactersAdvanceByTheirPitch) {
    const double pica = 1 / PicaPitch, small = 1 / CondensedPitch;
    struct Case {
        std::string bytes;
        double lastX;
    } cases[] = {
        {"ABC", 2 * pica},
        {"\x0F"
         "ABC",
         2 * small},
        {"\x0F\x0E"
         "ABC",
         4 * small},
        {"\x0E"
         "A\x14"
         "BC",
         2 * pica + pica},
        {"A\tB", 8 * pica},
        {"ABCDEFGH\tI", 16 * pica},
        {"\x0F"
         "A\tB",
         8 * small},
        {"AB\bC", pica},
        {"\b\bC", 0},
        {"AB\rC", 0},
    };
    for (const auto& c : cases) {
        const auto pages = Interpret(c.bytes).Printed();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NEAR(pages[0].marks.back().x, c.lastX, 1e-9) << testing::PrintToString(c.bytes);
    }
}

TEST(Interpreter, ALineTooLongForTheCarriageBreaks) {
    const auto pages =
        Interpret(std::string(81, 'A')).Printed();  // 80 columns of pica fit in 8 inches
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].marks.size(), 81u);
    EXPECT_EQ(pages[0].marks[79].y, 0);
    EXPECT_EQ(pages[0].marks[80].x, 0);
    EXPECT_EQ(pages[0].marks[80].y, UnitsPerInch / 6);
}

TEST(Interpreter, OtherCodesPassWithTheirParametersAndNeverPrint) {
    const std::string skipped[] = {
        ESC
        "K\x03\x00"
        "abc"s,  // 8-dot graphics, 3 columns
        ESC
        "*\x27\x02\x00"
        "abcdef"s,  // 24-dot graphics, 3 bytes a column
        ESC
        "^\x00\x02\x00"
        "abcd"s,                // 9-dot graphics, 2 bytes a column
        ESC "D\x08\x10\x00"s,   // tab stops
        ESC "B\x05\x00"s,       // vertical tab stops
        ESC "(U\x01\x00\x0A"s,  // extended command with its data
        ESC "$\x41\x42",        // absolute position
        ESC
        "&\x00"
        "AA"
        "\x8B"
        "abcdefghijk"s,  // one user-defined character (FX layout)
        ESC "x1" ESC "k1" ESC "!1",
        ESC
        ".\x00\x0A\x0A\x01\x08\x00"
        "a"s,  // one raster row of 8 dots
        ESC
        ".\x01\x0A\x0A\x01\x10\x00\xFF"
        "a"s,                                        // the same, run-length coded: 2 bytes of 'a'
        ESC "\x7F",                                  // an unknown letter takes no parameters
        std::string("\x00\x07\x11\x13\x18\x7F", 6),  // control bytes that do nothing here
    };
    for (const std::string& s : skipped) {
        const PrintMark mark = OnlyMark(s + "X");
        EXPECT_EQ(mark.ch, 'X') << testing::PrintToString(s);
        EXPECT_EQ(mark.x, 0) << testing::PrintToString(s);
    }
    // Box-drawing and block bytes are characters, not codes.
    EXPECT_EQ(OnlyMark("\xC4").ch, 0xC4);
    EXPECT_EQ(OnlyMark("\xFE").ch, 0xFE);
}

TEST(Interpreter, ASequenceCutOffByTheEndOfTheStreamPrintsNothing) {
    const std::string cut[] = {ESC,
                               ESC "3",
                               ESC "C",
                               ESC "C\x00"s,
                               ESC
                               "K\xC8\x00"
                               "ab"s,
                               ESC "D\x08\x10",
                               ESC
                               "*\x21\xFF\xFF"
                               "abc",
                               ESC ".\x01\x0A\x0A\x08\x10\x00\x05"s};
    for (const std::string& s : cut) {
        const Recorder r = Interpret(s);
        EXPECT_TRUE(r.Printed().empty()) << testing::PrintToString(s);
        EXPECT_FALSE(r.pages.empty());
    }
}

TEST(Interpreter, ALabelRunGivesOnePageALabelOfTheLabelsLength) {
    const auto pages = Interpret(test::LabelRun(test::LabelStock::Inch15, 2)).Printed();
    ASSERT_EQ(pages.size(), 2u);
    for (const Page& p : pages) {
        EXPECT_EQ(p.length, 3 * UnitsPerInch / 2);
        // Everything on the label starts above its bottom edge, less the height of a line.
        for (const PrintMark& m : p.marks) EXPECT_LE(m.y, p.length - 18 * FxUnit);
    }
    // The second label starts one 18-unit line lower: after the form feed's CR LF.
    EXPECT_EQ(pages[0].marks[0].y, 18 * FxUnit);
    EXPECT_EQ(pages[1].marks[0].y, 36 * FxUnit);
    EXPECT_TRUE(pages[0].marks[0].style.doubleWidth);
    EXPECT_TRUE(pages[0].marks[0].style.condensed);
    EXPECT_EQ(pages[0].marks[0].style.script, Script::None);
}

}  // namespace
}  // namespace tabry::preview
