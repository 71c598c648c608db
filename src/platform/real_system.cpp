#include "platform/real_system.h"

#include <ctime>
#include <fstream>

namespace tabry {

namespace {

constexpr int TmYearBase = 1900;

class InstalledFile : public TextFile {
  public:
    explicit InstalledFile(const std::filesystem::path& path) : in_(path, std::ios::binary) {}
    bool IsOpen() const { return in_.is_open(); }
    std::optional<std::uint8_t> Get() override {
        const int c = in_.get();
        if (c == std::char_traits<char>::eof()) return std::nullopt;
        return static_cast<std::uint8_t>(c);
    }

  private:
    std::ifstream in_;
};

}  // namespace

std::filesystem::path InstalledDataDirectory() {
    std::error_code error;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside =
            (binary.parent_path() / TABRY_DATADIR_FROM_BINDIR).lexically_normal();
        if (std::filesystem::is_directory(beside, error)) return beside;
    }
    return TABRY_DATADIR;
}

Date RealSystem::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_mon + 1, local.tm_mday, local.tm_year + TmYearBase};
}

std::unique_ptr<TextFile> RealSystem::OpenInstalledFile(std::string_view name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string_view::npos)
        return nullptr;
    if (!dataDirectory_) dataDirectory_ = InstalledDataDirectory();
    const std::filesystem::path path = *dataDirectory_ / std::string(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    auto file = std::make_unique<InstalledFile>(path);
    if (!file->IsOpen()) return nullptr;
    return file;
}

std::string RealSystem::JoinCommandTail(const std::vector<std::string>& arguments) {
    std::string tail;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) tail.push_back(' ');
        tail += arguments[i];
    }
    const auto start = tail.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : tail.substr(start);
}

}  // namespace tabry
