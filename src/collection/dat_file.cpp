/*
 * Turns the bytes of a DAT into plain structs by way of a libxml2 tree. ReadDat parses them and
 * checks the root, then walks its direct children: the header gives the name, and each set goes
 * through ReadSet, which hands its rom elements to ReadRom. The text is copied into std::string on
 * the way, so the result holds no pointer into the tree, which is freed when ReadDat returns.
 */
#include "collection/dat_file.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <climits>
#include <memory>
#include <string_view>

#include "collection/digests.h"

namespace tabry::collection {

namespace {

// Safe for outside input: no network, no DTD, entities left as references, no error text.
constexpr int ParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr std::string_view SetElements[] = {"game", "machine"};

struct DocumentFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The type is tested first because the tree also links text and comment nodes as children; the
// name must match exactly, case included.
bool Is(const xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE &&
           std::string_view(reinterpret_cast<const char*>(node->name)) == name;
}

// Tells a missing attribute (nothing) from an empty one (an empty string). libxml2 hands over a
// copy that must be released with xmlFree.
std::optional<std::string> Attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string Content(const xmlNode* node) {
    xmlChar* value = xmlNodeGetContent(node);
    if (value == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::optional<DatRom> ReadRom(const xmlNode* node) {
    DatRom rom;
    rom.name = Attribute(node, "name").value_or("");
    const auto size = Attribute(node, "size");
    if (!size) return std::nullopt;
    const auto [end, error] = std::from_chars(size->data(), size->data() + size->size(), rom.size);
    // The whole text must be a decimal number that fits 64 bits: "1474560" passes, while "1440K"
    // stops at the K and "" has no digit, so both drop the rom.
    if (error != std::errc() || end != size->data() + size->size()) return std::nullopt;
    if (const auto crc = Attribute(node, "crc")) {
        std::uint32_t value = 0;
        // A checksum that is not valid hex counts as absent; the rom stays if the other one can be
        // read.
        if (Crc32FromHex(*crc, value)) rom.crc32 = value;
    }
    if (const auto sha1 = Attribute(node, "sha1")) {
        std::array<std::uint8_t, 20> value{};
        if (FromHex(*sha1, value)) rom.sha1 = value;
    }
    if (!rom.crc32 && !rom.sha1) return std::nullopt;
    return rom;
}

DatSet ReadSet(const xmlNode* node) {
    DatSet set;
    set.name = Attribute(node, "name").value_or("");
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (Is(child, "description")) set.description = Content(child);
        if (!Is(child, "rom")) continue;
        if (auto rom = ReadRom(child)) set.roms.push_back(std::move(*rom));
    }
    return set;
}

bool IsSet(const xmlNode* node) {
    for (const std::string_view name : SetElements)
        if (Is(node, name)) return true;
    return false;
}

}  // namespace

std::optional<DatFile> ReadDat(std::span<const char> bytes, std::string& problem) {
    // xmlReadMemory takes the length as an int, so the cast below holds only up to INT_MAX.
    if (bytes.size() > INT_MAX) {
        problem = "too large";
        return std::nullopt;
    }
    const std::unique_ptr<xmlDoc, DocumentFree> doc(xmlReadMemory(
        bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, ParseOptions));
    if (!doc) {
        problem = "not well-formed XML";
        return std::nullopt;
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr || !Is(root, "datafile")) {
        problem = "no logiqx DAT (its root element is not datafile)";
        return std::nullopt;
    }
    DatFile dat;
    for (const xmlNode* node = root->children; node != nullptr; node = node->next) {
        if (Is(node, "header")) {
            for (const xmlNode* h = node->children; h != nullptr; h = h->next)
                if (Is(h, "name")) dat.name = Content(h);
        } else if (IsSet(node)) {
            dat.sets.push_back(ReadSet(node));
        }
    }
    return dat;
}

}  // namespace tabry::collection
