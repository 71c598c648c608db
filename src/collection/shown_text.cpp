/*
 * Composes the texts a person reads about a stored disk or file. WhereToFind and ShownPath first
 * join the raw parts, then pass the finished string through TerminalSafe once, so labels and paths
 * are escaped together. DosStamp and AttributeNames apply no escaping themselves.
 */
#include "collection/shown_text.h"

#include <cstdio>

#include "codepage/terminal_text.h"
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

}  // namespace

std::string TerminalSafe(std::string_view text) {
    // The locale is asked once, at the first call; a later change of locale has no effect here.
    static const bool utf8 = LocaleIsUtf8();
    return tabry::TerminalSafe(text, utf8, HexDigits::Upper);
}

std::string DosStamp(std::uint16_t date, std::uint16_t time) {
    return std::string(DosStampText(date, time).View());
}

// Names come in table order, and a bit without an entry is skipped. The views point at string
// literals, so they stay valid.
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
    // The root is already a backslash, so a second one is not added: "\" gives "\A.TXT", "\DOS"
    // gives "\DOS\A.TXT".
    std::string path =
        file.directory == "\\" ? "\\" + file.name : file.directory + "\\" + file.name;
    if (!file.longName.empty()) path += " (" + file.longName + ")";
    return TerminalSafe(path);
}

}  // namespace tabry::collection
