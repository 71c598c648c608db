/*
 * Checks how text is cut into items and how the notes and logo files become catalogue and logo
 * lines. The item tests feed ReadTextItem from a string in memory, while the file tests write
 * THIS525.TXT to drive A or WIDELOGO.TXT to the start directory and read it through the rig's disk
 * services. Notes are converted to code page 437 and cut to the label width; logo lines are
 * converted too. A file must be written before the reading function is called, and targets for
 * which no item is found keep their old values in the notes.
 */
#include "label/text_items.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/text_files.h"
#include "catalogue_rig.h"
#include "label/text_encoding.h"

namespace tabry {
namespace {

using namespace test;
using Items = std::vector<std::string>;

// A TextFile over a string, so that item rules can be tested without a disk.
class StringText : public TextFile {
  public:
    explicit StringText(std::string text) : text_(std::move(text)) {}
    // At the end it returns nothing, and does so again on every later call, because the position
    // no longer moves.
    std::optional<std::uint8_t> Get() override {
        if (at_ == text_.size()) return std::nullopt;
        // char may be signed; the cast gives bytes from 0x80 up as 128 to 255.
        return static_cast<std::uint8_t>(text_[at_++]);
    }

  private:
    // An own copy, so the text passed in may be a temporary.
    std::string text_;
    std::size_t at_ = 0;
};

Items ReadAll(const std::string& text) {
    StringText file(text);
    // One reader serves the whole text, as each item starts where the one before ended.
    TextItemReader reader(file);
    // An empty item is still a value; the loop stops only when there is no item, which keeps
    // "a,,b" at three.
    Items items;
    while (auto item = ReadTextItem(reader)) items.push_back(*item);
    return items;
}

TEST(ReadTextItem, ItemFormats) {
    const std::string long300(300, 'L');
    struct Case {
        std::string text;
        Items items;
    };
    // An item counts once a comma, a line end, a closing quote or the 255th character ends it, so
    // unended text at the end of the file gives none. CR LF and LF CR are one line end, and
    // further LFs belong to it, but a second CR LF makes an empty item. A delimiter right after a
    // full item of 255 is taken with it: 255 x and ",y" give two items, not three.
    const std::vector<Case> cases = {
        {"Games, utilities\r\n", {"Games", "utilities"}},
        {"one\r\ntwo\ntree\rfour\n\rfive\r\n\n\nsix\r\n",
         {"one", "two", "tree", "four", "five", "six"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},  // an empty line is an empty item
        {"   indented\r\n\tTabbed\r\n", {"indented", "\tTabbed"}},  // spaces skipped, tabs kept
        {"\"  keep, this \"  \t, next\r\n", {"  keep, this ", "next"}},
        {"\"quoted\"rest\r\n", {"quoted", "rest"}},  // after the quote, another item starts
        {"trailing  ,x\r\n", {"trailing  ", "x"}},
        {"last line without end", {}},
        {"done\r\nlast", {"done"}},
        {"\"closed at the end\"", {"closed at the end"}},
        {"\"never closed\r\n", {}},
        {"before\x1A"
         "after\r\n",
         {}},  // Ctrl-Z is the end of the file
        {"a\r\n\x1A"
         "b\r\n",
         {"a"}},
        {long300 + "\r\n", {std::string(255, 'L'), std::string(45, 'L')}},
        {std::string(255, 'x') + ",y\r\n", {std::string(255, 'x'), "y"}},
        {"", {}},
        {"a,,b,\r\n", {"a", "", "b", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadAll(c.text), c.items) << c.text;
}

// A scratch drive A holding THIS525.TXT, made current as the scan makes it.
struct NotesDisk {
    // Declared before rig because members are built in this order and rig needs the directory's
    // path.
    ScratchDir dir;
    CatalogueRig rig;
    NotesDisk(const std::string& notes, int labelSize) : rig(dir.Path(), labelSize) {
        dir.Write("THIS525.TXT", notes);
        // ReadNotesFile is given no drive, so A has to be the default before it is called.
        rig.ctx.platform.disk.SelectDefaultDrive('A');
    }
    // Counts from 1, like the catalogue's note lines.
    const std::string& Note(int n) { return rig.ctx.catalogue.noteLines[n]; }
};

TEST(ReadNotesFile, ElevenItemsCutToTheLabel) {
    std::string notes;
    // The line of 60 n goes in front, so line i here becomes item i + 1 and the library line, i =
    // 10, lands in the last note.
    for (int i = 1; i <= 14; ++i)
        notes += (i == 10 ? "LIB123 library" : "note " + std::to_string(i)) + "\r\n";
    NotesDisk disk(std::string(60, 'n') + "\r\n" + notes, 2);
    ReadNotesFile(disk.rig.ctx.platform.disk, disk.rig.ctx.catalogue.noteLines,
                  disk.rig.ctx.state.menu.labelWidth);
    // At label size 2 a note holds 53 characters, so 7 of the 60 are cut; at size 4 below the same
    // line fits whole.
    EXPECT_EQ(disk.Note(1), std::string(53, 'n'));
    EXPECT_EQ(disk.Note(2), "note 1");
    EXPECT_EQ(disk.Note(11), "LIB123 library");  // the eleventh line; lines 12 on are not read
    NotesDisk wide(std::string(60, 'n') + "\r\n", 4);
    ReadNotesFile(wide.rig.ctx.platform.disk, wide.rig.ctx.catalogue.noteLines,
                  wide.rig.ctx.state.menu.labelWidth);
    EXPECT_EQ(wide.Note(1), std::string(60, 'n'));
    EXPECT_EQ(wide.Note(2), "");
}

TEST(ReadNotesFile, MissingItemsKeepTheirValues) {
    NotesDisk disk("only\r\nunended", 2);
    // Set before the read: the second line has no end, so it is no item and must not replace this
    // value.
    disk.rig.ctx.catalogue.noteLines[2] = "kept";
    ReadNotesFile(disk.rig.ctx.platform.disk, disk.rig.ctx.catalogue.noteLines,
                  disk.rig.ctx.state.menu.labelWidth);
    EXPECT_EQ(disk.Note(1), "only");
    EXPECT_EQ(disk.Note(2), "kept");
}

// A notes file in UTF-8 is read as UTF-8 and turned into code page 437; any other is code page
// 437 already.
TEST(ReadNotesFile, UnicodeNotesBecomeCodePage437) {
    struct Case {
        std::string file;
        std::string note1, note2;
    } cases[] = {
        {"Caf\xC3\xA9 \xC3\xBCmlaut\r\n", "Caf\x82 \x81mlaut", ""},
        {"Caf\x82 \x81mlaut\r\n", "Caf\x82 \x81mlaut", ""},  // code page 437
        {"\xEF\xBB\xBF"
         "first\r\nsecond\r\n",
         "first", "second"},  // the mark dropped
        {"Euro \xE2\x82\xAC, line \xE2\x94\x80\r\n", "Euro ?", "line \xC4"},
        {"\xE2\x98\xBA smile\r\n", "? smile", ""},         // a glyph of a control byte: none of it
        {"Caf\xC3\xA9 \x82\r\n", "Caf\xC3\xA9 \x82", ""},  // not UTF-8 throughout: as it stands
        {"plain\r\n", "plain", ""},
    };
    // The choice of encoding is made for the text as a whole: a single stray 0x82 leaves even a
    // valid UTF-8 sequence before it as two bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh disk per case, so an empty second note means that nothing was stored there.
        NotesDisk disk(c.file, 2);
        ReadNotesFile(disk.rig.ctx.platform.disk, disk.rig.ctx.catalogue.noteLines,
                      disk.rig.ctx.state.menu.labelWidth);
        EXPECT_EQ(disk.Note(1), c.note1);
        EXPECT_EQ(disk.Note(2), c.note2);
    }
    std::string accents;
    // 60 characters in 120 bytes. Cutting at 53 before the conversion would leave 26 characters
    // and half of another.
    for (int i = 0; i < 60; ++i) accents += "\xC3\xA9";
    NotesDisk disk(accents + "\r\n", 2);
    ReadNotesFile(disk.rig.ctx.platform.disk, disk.rig.ctx.catalogue.noteLines,
                  disk.rig.ctx.state.menu.labelWidth);
    EXPECT_EQ(disk.Note(1), std::string(53, '\x82')) << "cut by characters, not bytes";
}

TEST(ReadCp437Text, ASequenceCutByTheReadLimitDoesNotMakeTheTextCodePage437) {
    // The limit of 3 bytes splits the second character; its lone first byte is dropped, and the
    // text still passes as UTF-8.
    StringText file("\xC3\xA9\xC3\xA9");
    EXPECT_EQ(ReadCp437Text(file, 3), "\x82");
    // 0x82 cannot begin a UTF-8 character, so this text is code page 437 and its three bytes come
    // back unchanged.
    StringText cp437("ab\x82\x81");
    EXPECT_EQ(ReadCp437Text(cp437, 3), "ab\x82");
    // If the last byte counted, the text would no longer be UTF-8 and the first two bytes would
    // stay unconverted.
    StringText ended("\xC3\xA9\x1A\x82");  // after a Ctrl-Z nothing counts
    EXPECT_EQ(ReadCp437Text(ended), "\x82");
}

TEST(LoadLogoFile, ThirtyLinesLeaveTheRestEmpty) {
    ScratchDir a;
    CatalogueRig rig(a.Path());
    std::string logo;
    // Leading spaces are skipped in the plain lines and kept in the quoted second one.
    for (int i = 1; i <= 30; ++i)
        logo += (i == 2 ? "\"  spaced\"" : "  line " + std::to_string(i)) + "\r\n";
    rig.start.Write("WIDELOGO.TXT", logo);
    EXPECT_TRUE(LoadLogoFile(rig.ctx.ui, rig.ctx.platform.disk, rig.ctx.platform.system,
                             rig.ctx.logoLines));
    EXPECT_EQ(rig.ctx.logoLines[1], "line 1");
    EXPECT_EQ(rig.ctx.logoLines[2], "  spaced");
    EXPECT_EQ(rig.ctx.logoLines[30], "line 30");
    EXPECT_EQ(rig.ctx.logoLines[31], "");
    EXPECT_EQ(rig.ctx.logoLines[47], "");
}

TEST(LoadLogoFile, AUnicodeLogoBecomesCodePage437) {
    ScratchDir a;
    CatalogueRig rig(a.Path());
    // The quotes are dropped, each full block becomes 0xDB and the accented letter 0x82.
    rig.start.Write("WIDELOGO.TXT", "\"\xE2\x96\x88\xE2\x96\x88 Caf\xC3\xA9\"\r\n");
    EXPECT_TRUE(LoadLogoFile(rig.ctx.ui, rig.ctx.platform.disk, rig.ctx.platform.system,
                             rig.ctx.logoLines));
    EXPECT_EQ(rig.ctx.logoLines[1], "\xDB\xDB Caf\x82");
}

TEST(LoadLogoFile, AMissingLogoShowsTheNoticeAndEndsWithStatus1) {
    for (const bool hidden : {false, true}) {
        ScratchDir a;
        CatalogueRig rig(a.Path());
        // The rig's start directory comes with a logo file, which has to go first.
        std::filesystem::remove(rig.start.Path() + "/WIDELOGO.TXT");
        if (hidden)
            rig.start.Write(".widelogo.txt", "x");  // a dot-file is hidden: it does not count
        EXPECT_FALSE(LoadLogoFile(rig.ctx.ui, rig.ctx.platform.disk, rig.ctx.platform.system,
                                  rig.ctx.logoLines))
            << "the program is to end";
        EXPECT_EQ(MissingLogoStatus, 1);
        const std::string notice = " The logo file WIDELOGO.TXT is missing ";
        // The blanks at both ends belong to the notice and are compared too.
        EXPECT_EQ(rig.Screen().RowText(12, 20, 20 + static_cast<int>(notice.size()) - 1), notice);
        EXPECT_EQ(rig.Screen().At(12, 20).attr, MakeAttr(31, 4));
        // The rig's clock adds up the time slept, so the pause of three seconds can be checked
        // exactly.
        EXPECT_DOUBLE_EQ(rig.tp.clock.slept, 3.0);
    }
}

TEST(LoadLogoFile, TheInstalledCopyStandsInOnlyWhenTheStartDirectoryHasNone) {
    for (const bool own : {true, false}) {
        ScratchDir a;
        CatalogueRig rig(a.Path());
        // Present in both rounds, so the first one shows that the start directory's own file wins.
        rig.tp.system.installedFiles["WIDELOGO.TXT"] = "installed\r\n";
        if (own) {
            rig.start.Write("WIDELOGO.TXT", "own\r\n");
        } else {
            std::filesystem::remove(rig.start.Path() + "/WIDELOGO.TXT");
        }
        EXPECT_TRUE(LoadLogoFile(rig.ctx.ui, rig.ctx.platform.disk, rig.ctx.platform.system,
                                 rig.ctx.logoLines));
        EXPECT_EQ(rig.ctx.logoLines[1], own ? "own" : "installed");
    }
}

}  // namespace
}  // namespace tabry
