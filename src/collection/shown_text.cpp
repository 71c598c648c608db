#include "collection/shown_text.h"

#include <cstdio>

#include "disk/dos_names.h"
#include "disk/fat_entry_details.h"
#include "platform/volume.h"

namespace tabry::collection {

namespace {

struct AttributeName {
    std::uint8_t bit;
    std::string_view name;
};
constexpr AttributeName AttributeTable[] = {
    {attr::ReadOnly, "read-only"},  {attr::Hidden, "hidden"},   {attr::System, "system"},
    {attr::Directory, "directory"}, {attr::Archive, "archive"},
};

void Escape(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        char text[5];
        std::snprintf(text, sizeof text, "\\x%02X",
                      static_cast<unsigned>(static_cast<std::uint8_t>(c)));
        out += text;
    }
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const auto c = NextCodePoint(text, pos);
        const std::string_view piece = text.substr(start, pos - start);
        if (!c || *c < 0x20 || (*c >= 0x7F && *c < 0xA0)) {
            Escape(out, piece);
        } else {
            out += piece;
        }
    }
    return out;
}

std::string DosStamp(std::uint16_t date, std::uint16_t time) {
    return std::string(DosStampText(date, time).View());
}

std::vector<std::string_view> AttributeNames(std::uint8_t attributes) {
    std::vector<std::string_view> names;
    for (const AttributeName& a : AttributeTable)
        if (attributes & a.bit) names.push_back(a.name);
    return names;
}

std::string WhereToFind(const StoredDisk& disk) {
    std::string text = "disk " + std::to_string(disk.id);
    text += disk.facts.volumeLabel ? " \"" + *disk.facts.volumeLabel + "\"" : " (no label)";
    const std::string code = disk.facts.LibraryCode();
    if (!code.empty()) text += " code " + code;
    for (std::size_t i = 0; i < disk.sources.size(); ++i)
        text += (i == 0 ? ": " : ", ") + disk.sources[i].path;
    return TerminalSafe(text);
}

std::string ShownPath(const FileRecord& file) {
    std::string path =
        file.directory == "\\" ? "\\" + file.name : file.directory + "\\" + file.name;
    if (!file.longName.empty()) path += " (" + file.longName + ")";
    return TerminalSafe(path);
}

}  // namespace tabry::collection
