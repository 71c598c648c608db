#include "app/listing.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "codepage/cp437.h"
#include "disk/dos_disk.h"
#include "disk/fat_entry_details.h"
#include "foundation/disk_catalogue.h"
#include "label/read_volume.h"
#include "support/fat_fixture.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using Json = nlohmann::ordered_json;

// The line of a disk read (without its line end).
std::string LineOf(DiskListing& listing, const DiskCatalogue& catalogue, DiskServices& disk,
                   std::string_view source) {
    std::string line;
    EXPECT_TRUE(listing.Write(catalogue, disk, source, [&line](std::string_view t) { line += t; }));
    EXPECT_EQ(line.back(), '\n');
    line.pop_back();
    return line;
}

// Drive A of the test platform read as the listing reads it.
struct ListingRig {
    explicit ListingRig(std::size_t memoryBytes = DiskListing::MemoryBytes)
        : listing(&tp.disk, memoryBytes) {}
    std::string Scan(std::string_view source = "disk.img") {
        (void)ReadVolume(tp.disk, 'A', ListingReadChoices(), catalogue, &listing);
        return LineOf(listing, catalogue, tp.disk, source);
    }
    test::TestPlatform tp;
    DiskCatalogue catalogue;
    DiskListing listing;
};

bool HasControlBytes(const std::string& text) {
    for (const char c : text) {
        // Without the cast, a platform with signed char would see 0xC3 as negative, hence below
        // 0x20, and report an ordinary accented letter.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return true;
    }
    // C1 controls are looked for as UTF-8 pairs, here U+0080 and U+009B. A lone byte test would
    // not do: 0x90 is also the last byte of the left arrow, E2 86 90.
    return text.find("\xc2\x80") != std::string::npos || text.find("\xc2\x9b") != std::string::npos;
}

// Every file the disk holds, the label's counted and marked: a hidden file, and a plain one
// in a hidden directory, are listed off the label.
TEST(Listing, OneObjectWithTheScansFiguresAndEveryFileInWalkOrder) {
    ListingRig rig;
    rig.tp.disk.AddDrive('A').label = "ARCHIVE 7  ";
    rig.tp.disk.AddFile('A', "ZETA.TXT", "twelve bytes", attr::Archive);
    rig.tp.disk.AddDir('A', "SUB");
    rig.tp.disk.AddFile('A', "SUB\\RO.DAT", "", attr::ReadOnly | attr::Archive);
    rig.tp.disk.AddDir('A', "KEEP", attr::Directory | attr::Hidden);
    rig.tp.disk.AddFile('A', "KEEP\\IN.TXT", "in");
    rig.tp.disk.AddFile('A', "ALPHA", "a");
    rig.tp.disk.AddFile('A', "HIDDEN.SYS", "h", attr::Hidden | attr::System);
    const std::string line = rig.Scan();
    const Json expected = Json::parse(R"({"source":"disk.img","volume":"ARCHIVE 7",
        "file_count":3,"directory_count":1,"free_bytes":102400,"total_bytes":362496,
        "too_deep":false,"notes":[],"files":[
        {"directory":"\\","name":"ZETA.TXT","size":12,"attributes":["archive"],
         "long_name":null,"date":null,"on_label":true},
        {"directory":"\\","name":"ALPHA","size":1,"attributes":[],"long_name":null,"date":null,
         "on_label":true},
        {"directory":"\\","name":"HIDDEN.SYS","size":1,"attributes":["hidden","system"],
         "long_name":null,"date":null,"on_label":false},
        {"directory":"\\SUB","name":"RO.DAT","size":0,"attributes":["read-only","archive"],
         "long_name":null,"date":null,"on_label":true},
        {"directory":"\\KEEP","name":"IN.TXT","size":2,"attributes":[],"long_name":null,
         "date":null,"on_label":false}]})");
    EXPECT_EQ(line, expected.dump());
}

// A disk of hidden files alone is blank to the label, and listed with them.
TEST(Listing, ADiskOfHiddenFilesAloneIsListed) {
    ListingRig rig;
    rig.tp.disk.AddDrive('A');
    rig.tp.disk.AddFile('A', "IO.SYS", "io", attr::Hidden | attr::System);
    DiskCatalogue catalogue;
    EXPECT_EQ(ReadVolume(rig.tp.disk, 'A', ListingReadChoices(), catalogue), VolumeRead::Blank);
    const Json line = Json::parse(rig.Scan());
    EXPECT_EQ(line["file_count"], 0);
    ASSERT_EQ(line["files"].size(), 1u);
    EXPECT_EQ(line["files"][0]["name"], "IO.SYS");
    EXPECT_EQ(line["files"][0]["on_label"], false);
}

TEST(Listing, NotesStayWholeAndTrailingEmptyLinesGo) {
    ListingRig rig;
    const std::string wide(200, 'n');
    // The comma splits the first line into two notes and the blank after it is dropped; the
    // 200-character line is neither cut nor wrapped.
    rig.tp.disk.AddFile('A', "THIS525.TXT", "First, second\r\n" + wide + "\r\n\r\n\r\n");
    const Json disk = Json::parse(rig.Scan());
    EXPECT_EQ(disk["volume"], nullptr);
    EXPECT_EQ(disk["notes"], Json({"First", "second", wide}));
}

TEST(Listing, TooDeepTreesAreFlaggedAndCountedWhole) {
    ListingRig rig;
    std::string path;
    for (int level = 1; level <= 9; ++level) {
        path += (path.empty() ? "" : "\\") + std::string("L") + std::to_string(level);
        rig.tp.disk.AddDir('A', path);
        rig.tp.disk.AddFile('A', path + "\\F.TXT", "f");
    }
    const Json disk = Json::parse(rig.Scan());
    EXPECT_EQ(disk["too_deep"], true);
    // The directory at level 9 is counted but not entered, so its F.TXT is missing and files[7],
    // the last entry, belongs to level 8.
    EXPECT_EQ(disk["directory_count"], 9);
    EXPECT_EQ(disk["file_count"], 8);
    EXPECT_EQ(disk["files"][7]["directory"], "\\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8");
}

// Names are code page 437: their control bytes show as the code page's glyphs; the source's
// path is the host's, whose controls are escaped, DEL and the C1 controls included.
TEST(Listing, NoControlCharacterIsWrittenUnescaped) {
    ListingRig rig;
    rig.tp.disk.AddDrive('A').label = "CAF\x90\x1b\x7f    ";
    rig.tp.disk.AddFile('A', "A\x1b\x07.\x82", "x");
    const std::string line = rig.Scan("src\x1b\x7f\xc2\x9b\xc2\x85\xc3\xa9\xff");
    EXPECT_FALSE(HasControlBytes(line)) << line;
    const Json disk = Json::parse(line);
    EXPECT_EQ(disk["source"], "src\x1b\x7f\xc2\x9b\xc2\x85\xc3\xa9\xef\xbf\xbd");
    EXPECT_EQ(disk["volume"], "CAF\xc3\x89\xe2\x86\x90\xe2\x8c\x82");
    EXPECT_EQ(disk["files"][0]["name"], "A\xe2\x86\x90\xe2\x80\xa2.\xc3\xa9");
    EXPECT_NE(line.find(R"("source":"src\u001B\u007F\u009B\u0085)"), std::string::npos) << line;
    // The path is no UTF-8: its bytes are kept exactly beside it; a UTF-8 path has none.
    EXPECT_EQ(disk["source_bytes"],
              Json::array({'s', 'r', 'c', 0x1b, 0x7f, 0xc2, 0x9b, 0xc2, 0x85, 0xc3, 0xa9, 0xff}));
    EXPECT_FALSE(Json::parse(rig.Scan("caf\xc3\xa9.img")).contains("source_bytes"));
}

// Every byte a name can hold: its glyph, escaped where JSON needs it, never a control byte.
TEST(Listing, EveryCodePageByteOfANameIsItsGlyph) {
    ListingRig rig;
    std::vector<std::string> names;
    std::string name;
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (c == '.' || c == '\\' || c == '/' || c == '*' || c == '?' || c == ' ' ||
            (c >= 'a' && c <= 'z'))
            continue;
        name.push_back(c);
        if (name.size() == 8 || b == 255) {
            names.push_back(name);
            rig.tp.disk.AddFile('A', name, "x");
            name.clear();
        }
    }
    rig.tp.disk.AddFile('A', "Q\"Q", "x");
    const std::string line = rig.Scan();
    EXPECT_FALSE(HasControlBytes(line)) << line;
    const Json disk = Json::parse(line);
    ASSERT_EQ(disk["files"].size(), names.size() + 1);
    for (std::size_t k = 0; k < names.size(); ++k)
        EXPECT_EQ(disk["files"][k]["name"], cp437::ToUtf8(names[k])) << k;
    EXPECT_NE(line.find(R"("name":"Q\"Q")"), std::string::npos) << line;
}

// Each line holds only the files of its own disk, and the same bytes whether its files stayed
// in memory or most of them went to the temporary file.
TEST(Listing, EachLineHoldsOnlyTheFilesOfItsOwnDiskHoweverManyAreKept) {
    ListingRig whole;
    ListingRig bounded(100);
    for (ListingRig* rig : {&whole, &bounded}) {
        rig->tp.disk.AddFile('A', "ONE.TXT", "1");
        for (int d = 1; d <= 3; ++d) {
            const std::string dir = "DIR" + std::to_string(d);
            rig->tp.disk.AddDir('A', dir);
            for (int f = 1; f <= 20; ++f)
                rig->tp.disk.AddFile('A', dir + "\\F" + std::to_string(f) + ".DAT", "data");
        }
    }
    const std::string first = bounded.Scan();
    EXPECT_EQ(first, whole.Scan());
    EXPECT_EQ(Json::parse(first)["files"].size(), 61u);
    for (ListingRig* rig : {&whole, &bounded}) rig->tp.disk.AddFile('A', "TWO.TXT", "2");
    const std::string second = bounded.Scan();
    EXPECT_EQ(second, whole.Scan());
    EXPECT_EQ(Json::parse(second)["files"].size(), 62u);
}

// A FAT disk's files carry the date of their directory entry and their long name, which comes
// from the disk too and so is escaped like any name: here one whose long name was made to hold
// an escape and a C1 control.
TEST(Listing, DatesAndLongNamesComeFromTheDirectoryEntries) {
    test::FatImage image;
    image.File("Long name.txt", "l").File("PLAIN.TXT", "p");
    std::string bytes = test::ReadWholeFile(image.Path());
    const std::string spelled("L\0o\0n\0g\0", 8);
    const std::size_t at = bytes.find(spelled);
    ASSERT_NE(at, std::string::npos);
    test::WriteAt(image.Path(), at + 2, std::string("\x1b\0\x9b\0", 4));
    const std::size_t entry = bytes.find("PLAIN   TXT");
    ASSERT_NE(entry, std::string::npos);
    const auto word = [&bytes](std::size_t i) {
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                          static_cast<std::uint8_t>(bytes[i + 1]) << 8);
    };
    const std::string stamp(DosStampText(word(entry + 24), word(entry + 22)).View());

    const test::ScratchDir start;
    DosDisk drives({{'A', image.Path()}, {'C', start.Path()}}, 'C');
    DiskCatalogue catalogue;
    DiskListing listing(&drives);
    ASSERT_EQ(ReadVolume(drives, 'A', ListingReadChoices(), catalogue, &listing), VolumeRead::Read);
    const std::string line = LineOf(listing, catalogue, drives, "disk.img") + "\n";
    EXPECT_FALSE(HasControlBytes(line.substr(0, line.size() - 1))) << line;
    const Json disk = Json::parse(line);
    ASSERT_EQ(disk["files"].size(), 2u) << line;
    EXPECT_EQ(disk["files"][0]["name"], "LONGNA~1.TXT");
    EXPECT_EQ(disk["files"][0]["long_name"], "L\x1b\xc2\x9bg name.txt");
    EXPECT_NE(line.find(R"("long_name":"L\u001B\u009Bg name.txt")"), std::string::npos) << line;
    EXPECT_EQ(disk["files"][1]["long_name"], nullptr);
    EXPECT_EQ(stamp.size(), 19u);
    EXPECT_EQ(disk["files"][1]["date"], stamp);
}

}  // namespace
}  // namespace tabry
