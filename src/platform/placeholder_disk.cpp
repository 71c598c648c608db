#include "platform/placeholder_disk.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace tabry {

namespace {

class FileText : public TextFile {
  public:
    explicit FileText(const std::filesystem::path& path) : in_(path, std::ios::binary) {}
    bool IsOpen() const { return in_.is_open(); }
    std::optional<std::uint8_t> Get() override {
        const int c = in_.get();
        if (c == std::char_traits<char>::eof()) return std::nullopt;
        return static_cast<std::uint8_t>(c);
    }

  private:
    std::ifstream in_;
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

// A plain name in the directory, found as DOS would: without regard to case.
std::optional<std::filesystem::path> FindName(const std::filesystem::path& directory,
                                              std::string_view name) {
    if (name.empty() || name.find_first_of("/\\:") != std::string_view::npos || name == "." ||
        name == "..")
        return std::nullopt;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (SameIgnoringCase(entry.path().filename().string(), name) &&
            entry.is_regular_file(error))
            return entry.path();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> PlaceholderDisk::GetCurrentDirectory(char drive) {
    if (drive == 0 || std::toupper(static_cast<unsigned char>(drive)) == DriveC)
        return std::string();
    return std::nullopt;
}

std::unique_ptr<TextFile> PlaceholderDisk::OpenTextFile(std::string_view name) {
    const auto path = FindName(start_, name);
    if (!path) return nullptr;
    auto file = std::make_unique<FileText>(*path);
    if (!file->IsOpen()) return nullptr;
    return file;
}

}  // namespace tabry
