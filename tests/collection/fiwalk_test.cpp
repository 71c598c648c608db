// The catalogue's checksums of every file against those of Sleuth Kit's fiwalk, read from the
// DFXML each writes.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <memory>

#include "collection/catalogue_rig.h"

namespace tabry::test {
namespace {

// The regular, allocated files of a DFXML text: path to "md5 sha1". Sleuth Kit's own
// entries ($FAT1, $OrphanFiles and the like) are left out.
std::map<std::string, std::string> DfxmlFiles(const std::string& xml) {
    std::map<std::string, std::string> files;
    const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    // Text that does not parse gives an empty map. Two of those would compare equal, so the caller
    // also checks the number of files.
    if (!doc) return files;
    const auto text = [](const xmlNode* n) {
        // libxml2 returns a newly allocated copy, which has to be released with xmlFree once it is
        // in the string.
        xmlChar* c = xmlNodeGetContent(n);
        std::string s = c != nullptr ? reinterpret_cast<const char*>(c) : "";
        xmlFree(c);
        return s;
    };
    // A lambda cannot call itself by name, hence the std::function. Siblings are taken by the loop
    // and children by recursion, so file objects are found at whatever depth the writer nests
    // them.
    const std::function<void(const xmlNode*)> walk = [&](const xmlNode* node) {
        for (; node != nullptr; node = node->next) {
            if (node->type != XML_ELEMENT_NODE) continue;
            if (std::string_view(reinterpret_cast<const char*>(node->name)) != "fileobject") {
                walk(node->children);
                continue;
            }
            std::map<std::string, std::string> fields;
            for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
                if (c->type != XML_ELEMENT_NODE) continue;
                std::string name = reinterpret_cast<const char*>(c->name);
                // A file has several hashdigest elements that differ only in their type attribute.
                // Adding the type to the key, as in hash_md5, keeps one from overwriting another.
                if (name == "hashdigest") {
                    xmlChar* type = xmlGetProp(c, reinterpret_cast<const xmlChar*>("type"));
                    name = std::string("hash_") + reinterpret_cast<const char*>(type);
                    xmlFree(type);
                }
                fields[name] = text(c);
            }
            // The reference stays valid although the lookups below may insert missing fields,
            // because a std::map does not move its elements.
            const std::string& path = fields["filename"];
            // fiwalk hashes no empty file, and takes the label entry for a file.
            if (fields["name_type"] != "r" || fields["alloc"] != "1" || path.starts_with("$") ||
                path.find("/$") != std::string::npos || fields["filesize"] == "0" ||
                path.ends_with("(Volume Label Entry)"))
                continue;
            files[path] = fields["hash_md5"] + " " + fields["hash_sha1"];
        }
    };
    walk(xmlDocGetRootElement(doc.get()));
    return files;
}

TEST(Fiwalk, EveryFileHasTheChecksumsFiwalkGivesIt) {
    TABRY_REQUIRE_FAT_TOOLS();
    // A negative status stands for a program that did not start; whatever fiwalk itself returns
    // for -V counts as present.
    if (RunCaught({"fiwalk", "-V"}).status < 0) GTEST_SKIP() << "fiwalk missing (sleuthkit)";
    CatalogueRig rig;
    std::string big;
    // Each line is a different multiple of 7919, so the content does not repeat from cluster to
    // cluster, and a cluster read from the wrong place would change the checksum.
    for (int i = 0; big.size() < 300000; ++i) big += std::to_string(i * 7919) + "\n";
    // The first disk mixes a file of many clusters with a long name, a hidden file, nested
    // directories, a deleted file and an empty one.
    FatImage first(1440);
    first.Label("FIRST")
        .File("BIG.DAT", big)
        .File("Long name of a file.txt", "long")
        .File("HIDDEN.SYS", "hidden")
        .Attrib("HIDDEN.SYS", "+h")
        .Dir("SUB")
        .Dir("SUB/DEEPER")
        .File("SUB/DEEPER/LEAF.TXT", std::string(7000, 'x'))
        .File("GONE.TXT", "deleted")
        .Delete("GONE.TXT")
        .File("EMPTY.TXT", "");
    FatImage second(360);
    second.Files("", {{"A.TXT", "a"}, {"B.TXT", big.substr(0, 100000)}});
    int n = 0;
    for (const FatImage* image : {&first, &second}) {
        const std::string stem = rig.Dir().Path() + "/disk" + std::to_string(++n);
        const std::string path = rig.Keep(*image, "disk" + std::to_string(n) + ".img");
        const RunResult add = rig.Run({"add", path});
        ASSERT_EQ(add.status, 0) << add.err;
        const std::string xml = stem + ".xml";
        ASSERT_EQ(RunCaught({"fiwalk", "-X", xml, path}).status, 0);
        const auto theirs = DfxmlFiles(ReadWholeFile(xml));
        // By the second round the catalogue holds both disks, so the path must limit the export to
        // the one fiwalk has just read.
        const auto ours = DfxmlFiles(rig.Run({"export", "--format=dfxml", path}).out);
        EXPECT_GE(ours.size(), 2U);
        // The first disk leaves BIG.DAT, the long-named file, HIDDEN.SYS and LEAF.TXT: GONE.TXT is
        // deleted, EMPTY.TXT has no bytes, and directories are not regular files.
        EXPECT_EQ(ours.size(), n == 1 ? 4U : 2U);
        // Comparing the maps checks paths and both checksums at once, and a file that only one
        // side lists fails too.
        EXPECT_EQ(ours, theirs);
    }
}

}  // namespace
}  // namespace tabry::test
