/*
 * Splits the user's output target into a prefix, a number format and a suffix, from which NameOf
 * builds each picture's name. Parse comes first; ForLabels then returns a copy that knows whether
 * the single-picture name applies. Without ForLabels the names are always numbered.
 */
#include "preview/output_names.h"

#include <cctype>
#include <filesystem>

namespace tabry::preview {

namespace {

constexpr std::string_view DefaultPattern = "label-%03d.png";
constexpr int MaxNumberWidth = 9;
constexpr std::string_view PictureExtension = ".png";
constexpr std::string_view NumberedPicture = "-%03d.png";

// "name.png" (the extension in any case) that is not a directory: the file of one picture.
bool NamesAFile(std::string_view target) {
    // A bare ".png" has no stem and is taken as a directory name.
    if (target.size() <= PictureExtension.size()) return false;
    const std::string_view ending = target.substr(target.size() - PictureExtension.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(ending[i])) != PictureExtension[i])
            return false;
    }
    // The error_code overload returns false for a path that does not exist instead of throwing.
    std::error_code error;
    return !std::filesystem::is_directory(std::string(target), error);
}

}  // namespace

std::optional<OutputNames> OutputNames::Parse(std::string_view target, std::string& error) {
    std::string pattern(target);
    std::string single;
    // "out.png" is kept as the single name and also becomes the pattern "out-%03d.png".
    if (target.find('%') == std::string_view::npos && NamesAFile(target)) {
        single = pattern;
        pattern.resize(pattern.size() - PictureExtension.size());
        pattern += NumberedPicture;
    } else if (target.find('%') == std::string_view::npos) {
        // An empty target gets no slash, which would otherwise place the pictures in the root
        // directory.
        if (!pattern.empty() && pattern.back() != '/') pattern += '/';
        pattern += DefaultPattern;
    }
    OutputNames names;
    names.file_ = std::move(single);
    bool haveNumber = false;
    std::string* text = &names.prefix_;
    // Text goes to the prefix until the number is found, then to the suffix: "a%%b-%03d.png" gives
    // "a%b-", zero-padded width 3 and ".png".
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            *text += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            *text += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        const bool zero = j < pattern.size() && pattern[j] == '0';
        if (zero) ++j;
        int width = 0;
        // Stops as soon as the width passes the limit, so a long run of digits cannot overflow;
        // "%12d" stops at 12 and is refused below.
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])) &&
               width <= MaxNumberWidth) {
            width = width * 10 + (pattern[j++] - '0');
        }
        if (haveNumber || j >= pattern.size() || pattern[j] != 'd' || width > MaxNumberWidth) {
            error = "the output pattern '" + std::string(target) +
                    "' must hold one %d, %3d or %03d and no other % than %%";
            return std::nullopt;
        }
        haveNumber = true;
        names.width_ = width;
        names.zeroPadded_ = zero;
        text = &names.suffix_;
        // Leaves i on the 'd', which the loop's own increment then passes.
        i = j;
    }
    if (!haveNumber) {
        error = "the output pattern '" + std::string(target) + "' has no %d for the label number";
        return std::nullopt;
    }
    return names;
}

OutputNames OutputNames::ForLabels(int labels) const {
    OutputNames names = *this;
    names.single_ = labels == 1 ? file_ : std::string();
    return names;
}

std::string OutputNames::NameOf(int number) const {
    if (!single_.empty() && number == 1) return single_;
    std::string digits = std::to_string(number);
    // The width is a minimum: with %03d, 7 becomes "007" and 1000 stays "1000".
    if (static_cast<int>(digits.size()) < width_) {
        digits.insert(0, static_cast<std::size_t>(width_) - digits.size(), zeroPadded_ ? '0' : ' ');
    }
    return prefix_ + digits + suffix_;
}

std::string OutputNames::Directory() const {
    const std::string sample = NameOf(1);
    const std::size_t slash = sample.rfind('/');
    // For a file directly under the root the slash itself is kept: "/a.png" gives "/".
    return slash == std::string::npos ? "" : sample.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace tabry::preview
