/*
 * Walks the picture once, copying literal characters and replacing each field with the next value.
 * The columns a field takes beyond its width are carried in `overflow` to the spaces right after
 * it.
 */
#include "printing/summary_line.h"

#include <algorithm>

#include "foundation/number_format.h"

namespace tabry {

namespace {

bool IsFieldChar(char c) {
    return c == '#' || c == ',';
}

std::size_t SpaceRun(std::string_view text, std::size_t from) {
    std::size_t n = 0;
    while (from + n < text.size() && text[from + n] == ' ') ++n;
    return n;
}

}  // namespace

std::string FormatSummary(std::string_view picture, std::initializer_list<std::uint64_t> values) {
    std::string out;
    auto value = values.begin();
    std::size_t overflow = 0;  // columns the last field took beyond its width
    std::size_t i = 0;
    while (i < picture.size()) {
        if (picture[i] == ' ' && overflow > 0) {
            const std::size_t run = SpaceRun(picture, i);
            // The run holds at least one space, so run - 1 cannot wrap. For 12345 in "###"
            // overflow is 2, and three spaces after it shrink to one.
            const std::size_t absorbed = std::min(overflow, run - 1);
            out.append(run - absorbed, ' ');
            i += run;
            overflow = 0;
        } else if (picture[i] == '#') {
            const std::size_t start = i;
            while (i < picture.size() && IsFieldChar(picture[i])) ++i;
            const std::string_view field = picture.substr(start, i - start);
            // Fields beyond the last value show 0; surplus values are ignored.
            const std::uint64_t n = value != values.end() ? *value++ : 0;
            const std::string text = FormatPicture(field, {n});
            overflow = text.size() - field.size();
            out += text;
        } else {
            out.push_back(picture[i++]);
            // A literal right after a field ends the chance to absorb, so the line stays longer.
            overflow = 0;
        }
    }
    return out;
}

}  // namespace tabry
