/*
 * Turns unsigned numbers into text, plain or grouped, and pads them on the left to fit the fields
 * of a picture.
 */
#include "foundation/number_format.h"

namespace tabry {

std::string GroupThousands(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: in 1234 that is before the 2,
        // with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string FormatPicture(std::string_view picture, std::initializer_list<std::uint64_t> values) {
    std::string out;
    auto value = values.begin();
    std::size_t i = 0;
    while (i < picture.size()) {
        if (picture[i] != '#') {
            out.push_back(picture[i++]);
            continue;
        }
        const std::size_t start = i;
        bool grouped = false;
        while (i < picture.size() && (picture[i] == '#' || picture[i] == ','))
            grouped |= picture[i++] == ',';
        const std::size_t width = i - start;
        // Missing values print as 0 and surplus ones are ignored. With 950, "#,###" is five wide
        // and gives two spaces and 950.
        const std::uint64_t n = value != values.end() ? *value++ : 0;
        const std::string text = grouped ? GroupThousands(n) : std::to_string(n);
        if (text.size() < width) out.append(width - text.size(), ' ');
        out += text;
    }
    return out;
}

}  // namespace tabry
