/*
 * Splits the user's output target into a fixed prefix, a number format and a fixed suffix, and
 * builds each picture's name from them. Parsing happens once; naming a picture then only pads its
 * number and joins the pieces. The directory is read off a sample name, so it goes through the
 * same expansion.
 */
#include "preview/output_names.h"

#include <cctype>

namespace tabry::preview {

namespace {

constexpr std::string_view DefaultPattern = "label-%03d.png";
constexpr int MaxNumberWidth = 9;

}  // namespace

std::optional<OutputNames> OutputNames::Parse(std::string_view target, std::string& error) {
    std::string pattern(target);
    // Without a '%' the target is a directory: "out" becomes "out/label-%03d.png". An empty target
    // gets no slash, which would turn it into the root directory.
    if (target.find('%') == std::string_view::npos) {
        if (!pattern.empty() && pattern.back() != '/') pattern += '/';
        pattern += DefaultPattern;
    }
    OutputNames names;
    bool haveNumber = false;
    std::string* text = &names.prefix_;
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
        // Reading stops once the width passes 9, so a long run of digits cannot overflow: "%123d"
        // stops at 12 and is refused.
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
        i = j;
    }
    if (!haveNumber) {
        error = "the output pattern '" + std::string(target) + "' has no %d for the label number";
        return std::nullopt;
    }
    return names;
}

// With %03d, 7 gives "007", while 1234 is wider than the field and stays whole.
std::string OutputNames::NameOf(int number) const {
    std::string digits = std::to_string(number);
    if (static_cast<int>(digits.size()) < width_) {
        digits.insert(0, static_cast<std::size_t>(width_) - digits.size(), zeroPadded_ ? '0' : ' ');
    }
    return prefix_ + digits + suffix_;
}

std::string OutputNames::Directory() const {
    const std::string sample = NameOf(1);
    const std::size_t slash = sample.rfind('/');
    // "out/label-001.png" gives "out"; a slash in first place is the root directory and is kept.
    return slash == std::string::npos ? "" : sample.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace tabry::preview
