#include "app/listing.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/disk_catalogue.h"
#include "label/read_volume.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

using Json = nlohmann::ordered_json;

// Drive A of the test platform read as the listing reads it.
struct ListingRig {
    std::string Scan(std::string_view source = "disk.img") {
        (void)ReadVolume(tp.disk, 'A', ListingReadChoices(), catalogue, &listing);
        return listing.Line(catalogue, tp.disk, source);
    }
    test::TestPlatform tp;
    DiskCatalogue catalogue;
    DiskListing listing;
};

bool HasControlBytes(const std::string& text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return true;
    }
    return text.find("\xc2\x80") != std::string::npos || text.find("\xc2\x9b") != std::string::npos;
}

TEST(Listing, OneObjectWithTheScansFiguresAndEveryFileInWalkOrder) {
    ListingRig rig;
    rig.tp.disk.AddDrive('A').label = "ARCHIVE 7  ";
    rig.tp.disk.AddFile('A', "ZETA.TXT", "twelve bytes", attr::Archive);
    rig.tp.disk.AddDir('A', "SUB");
    rig.tp.disk.AddFile('A', "SUB\\RO.DAT", "", attr::ReadOnly | attr::Archive);
    rig.tp.disk.AddFile('A', "ALPHA", "a");
    rig.tp.disk.AddFile('A', "HIDDEN.SYS", "h", attr::Hidden);
    const std::string line = rig.Scan();
    const Json expected = Json::parse(R"({"source":"disk.img","volume":"ARCHIVE 7",
        "file_count":3,"directory_count":1,"free_bytes":102400,"total_bytes":362496,
        "too_deep":false,"notes":[],"files":[
        {"directory":"\\","name":"ZETA.TXT","size":12,"attributes":["archive"]},
        {"directory":"\\","name":"ALPHA","size":1,"attributes":[]},
        {"directory":"\\SUB","name":"RO.DAT","size":0,"attributes":["read-only","archive"]}]})");
    EXPECT_EQ(line, expected.dump());
}

TEST(Listing, NotesStayWholeAndTrailingEmptyLinesGo) {
    ListingRig rig;
    const std::string wide(200, 'n');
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

TEST(Listing, EachLineHoldsOnlyTheFilesOfItsOwnDisk) {
    ListingRig rig;
    rig.tp.disk.AddFile('A', "ONE.TXT", "1");
    const Json first = Json::parse(rig.Scan());
    rig.tp.disk.AddFile('A', "TWO.TXT", "2");
    const Json second = Json::parse(rig.Scan());
    EXPECT_EQ(first["files"].size(), 1u);
    EXPECT_EQ(second["files"].size(), 2u);
}

}  // namespace
}  // namespace tabry
