// tabry --list and the catalogue's export of the same disk hold the same files, hidden and
// system ones and those of a hidden directory among them, each with the same names and values:
// directory, 8.3 name, long name, size, date and attributes.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "collection/catalogue_rig.h"

namespace tabry::test {
namespace {

using nlohmann::json;

constexpr const char* SharedFields[] = {"directory", "name",       "long_name",
                                        "size",      "attributes", "date"};

TEST(ListingAndCatalogue, GiveEveryFileTheSameFields) {
    FatImage image(1440);
    image.Label("AGREE")
        .File("README.TXT", "read me\r\n")
        .File("A long name.text", "long")
        .File("RO.DAT", "r")
        .Dir("SUB")
        .File("SUB/Caf\xc3\xa9 menu.doc", std::string(3000, 'c'))
        .File("SUB/PLAIN", "")
        .File("IO.SYS", "io")
        .Dir("KEEP")
        .File("KEEP/IN.TXT", "in")
        .Attrib("RO.DAT", "+r")
        .Attrib("README.TXT", "-a")
        .Attrib("IO.SYS", "+h")
        .Attrib("IO.SYS", "+s")
        .Attrib("KEEP", "+h");
    const CatalogueRig rig;
    const std::string path = rig.Keep(image, "agree.img");
    ASSERT_EQ(rig.Run({"add", path}).status, 0);
    const RunResult exported = rig.Run({"export", "--format=jsonl"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::map<std::pair<std::string, std::string>, json> catalogued;
    for (const json& f : CatalogueRig::Lines(exported.out))
        if (f["sha1"] != nullptr) catalogued[{f["directory"], f["name"]}] = f;  // not directories

    const RunResult listed = RunCaught({TABRY_BINARY, "--list", path});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const json disk = json::parse(listed.out);
    ASSERT_EQ(disk["files"].size(), 7u) << listed.out;
    ASSERT_EQ(catalogued.size(), 7u) << exported.out;
    for (const json& file : disk["files"]) {
        const auto it = catalogued.find({file["directory"], file["name"]});
        ASSERT_NE(it, catalogued.end()) << file;
        for (const char* field : SharedFields) EXPECT_EQ(file[field], it->second[field]) << field;
        EXPECT_EQ(file["on_label"], file["name"] != "IO.SYS" && file["name"] != "IN.TXT");
    }
    EXPECT_EQ(disk["file_count"], 5);
    // What the fields hold where they differ from one file to the next.
    const json& longName = disk["files"][1];
    EXPECT_EQ(longName["long_name"], "A long name.text");
    EXPECT_TRUE(longName["date"].is_string());
    EXPECT_EQ(disk["files"][0]["long_name"], nullptr);
    EXPECT_EQ(disk["files"][0]["attributes"], json::array());
    EXPECT_EQ(disk["files"][2]["attributes"], json({"read-only", "archive"}));
    EXPECT_EQ(disk["files"][4]["long_name"], "Caf\xc3\xa9 menu.doc");
}

}  // namespace
}  // namespace tabry::test
