/*
 * Serves DOS-style searches and file opens from one host directory, seeing only entries whose
 * names fit 8.3. FindFirst collects all matches into a list and stamps the record with a new
 * search number; FindNext then walks that list by the position kept in the record. Each new search
 * replaces the list, so records of earlier searches find nothing more.
 */
#include "platform/placeholder_disk.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace tabry {

namespace {

constexpr std::size_t BaseLength = 8;
constexpr std::size_t ExtensionLength = 3;

class FileText : public TextFile {
  public:
    explicit FileText(const std::filesystem::path& path) : in_(path, std::ios::binary) {}
    bool IsOpen() const { return in_.is_open(); }
    std::optional<std::uint8_t> Get() override {
        const int c = in_.get();
        // The comparison is made on the int, before narrowing, so a 0xFF byte is not taken for the
        // end of the file.
        if (c == std::char_traits<char>::eof()) return std::nullopt;
        return static_cast<std::uint8_t>(c);
    }

  private:
    std::ifstream in_;
};

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Upper);
    return out;
}

// The upper-case DOS form of a name that fits 8.3 as it is; nothing for any other name
// (dot-files are hidden, so they are left out too).
std::optional<std::string> DosName(const std::string& name) {
    const auto dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    // The extension starts after the first dot, so "a.b.c" leaves "b.c", which passes the length
    // test and is refused only for its dot.
    if (base.empty() || base.size() > BaseLength || extension.size() > ExtensionLength ||
        extension.find('.') != std::string::npos || name.find_first_of(" *?") != std::string::npos)
        return std::nullopt;
    return UpperCase(name);
}

// One part (base or extension) of a name against the same part of a DOS pattern: "*" matches
// the rest, "?" any one character or none at the end.
bool PartMatches(std::string_view pattern, std::string_view text) {
    std::size_t i = 0;
    for (const char p : pattern) {
        if (p == '*') return true;
        if (p == '?') {
            if (i < text.size()) ++i;
            continue;
        }
        // Only the pattern is raised to upper case here; the text must already be so, as DosName
        // returns it.
        if (i >= text.size() || Upper(p) != text[i]) return false;
        ++i;
    }
    return i == text.size();
}

// A missing dot counts as an empty extension, so "*.*" also matches "README", while "*" alone
// matches only names without an extension.
bool NameMatches(std::string_view pattern, std::string_view name) {
    const auto split = [](std::string_view s) {
        const auto dot = s.find('.');
        return dot == std::string_view::npos ? std::pair{s, std::string_view{}}
                                             : std::pair{s.substr(0, dot), s.substr(dot + 1)};
    };
    const auto [patternBase, patternExtension] = split(pattern);
    const auto [base, extension] = split(name);
    return PartMatches(patternBase, base) && PartMatches(patternExtension, extension);
}

}  // namespace

std::optional<std::string> PlaceholderDisk::GetCurrentDirectory(char drive) {
    // Drive 0 means the default drive, and the start directory is presented as the root of C:.
    if (drive == 0 || Upper(drive) == DriveC) return std::string();
    return std::nullopt;
}

bool PlaceholderDisk::FindFirst(std::string_view pattern, std::uint8_t mask, SearchRecord& record) {
    // Done before any early return, so a search that fails on its drive letter still ends the
    // previous one.
    found_.clear();
    ++search_;
    if (pattern.size() >= 2 && pattern[1] == ':') {
        if (Upper(pattern[0]) != DriveC) return false;
        pattern.remove_prefix(2);
    }
    std::error_code error;
    // Given the error code, a start directory that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(start_, error)) {
        const auto name = DosName(entry.path().filename().string());
        if (!name || !NameMatches(pattern, *name)) continue;
        std::uint8_t attribute = 0;
        if (entry.is_directory(error)) {
            if ((mask & attr::Directory) == 0) continue;
            attribute = attr::Directory;
        } else if (!entry.is_regular_file(error)) {
            // Whatever is neither a directory nor a regular file, such as a socket or device, is
            // left out.
            continue;
        } else if ((entry.status(error).permissions() & std::filesystem::perms::owner_write) ==
                   std::filesystem::perms::none) {
            attribute = attr::ReadOnly;
        }
        found_.push_back(Found{*name, attribute});
    }
    record.reservedSearch = search_;
    record.reservedPosition = 0;
    // The first match is delivered by the same step as the later ones, which also returns false
    // for an empty list.
    return FindNext(record);
}

bool PlaceholderDisk::FindNext(SearchRecord& record) {
    if (record.reservedSearch != search_ || record.reservedPosition >= found_.size()) return false;
    const Found& f = found_[record.reservedPosition++];
    record.name = f.name;
    record.attribute = f.attribute;
    return true;
}

std::unique_ptr<TextFile> PlaceholderDisk::OpenTextFile(std::string_view name) {
    const std::string wanted = UpperCase(name);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(start_, error)) {
        // A name without a DOS form compares unequal to any wanted name and is skipped.
        if (DosName(entry.path().filename().string()) != wanted || !entry.is_regular_file(error))
            continue;
        auto file = std::make_unique<FileText>(entry.path());
        // When host names differ only in case, a file that fails to open lets a later one be
        // tried.
        if (file->IsOpen()) return file;
    }
    return nullptr;
}

}  // namespace tabry
