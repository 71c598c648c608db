#include "label/summary_line.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "foundation/number_format.h"

namespace tabry {

namespace {

// The larger units a figure too wide for its field is written in, the smaller first.
struct Unit {
    std::uint64_t size;
    char letter;
};
constexpr std::array<Unit, 2> ByteUnits = {{{1024, 'K'}, {1024 * 1024, 'M'}}};
constexpr std::array<Unit, 1> CountUnits = {{{1000, 'K'}}};

bool IsFieldChar(char c) {
    return c == '#' || c == ',';
}

std::size_t SpaceRun(std::string_view text, std::size_t from) {
    std::size_t n = 0;
    while (from + n < text.size() && text[from + n] == ' ') ++n;
    return n;
}

// The forms of a figure, the fullest first: the figure itself, then in each unit it reaches,
// with separators when the field has them and without.
std::vector<std::string> Forms(std::uint64_t n, bool grouped, std::span<const Unit> units) {
    std::vector<std::string> forms = {grouped ? GroupThousands(n) : std::to_string(n)};
    for (const Unit& unit : units) {
        const std::uint64_t whole = n / unit.size;
        if (whole == 0) break;
        if (grouped) forms.push_back(GroupThousands(whole) + unit.letter);
        forms.push_back(std::to_string(whole) + unit.letter);
    }
    return forms;
}

// The fullest form that fits the width, or the shortest when none does.
std::string FigureText(std::uint64_t n, std::string_view field, std::span<const Unit> units) {
    const bool grouped = field.find(',') != std::string_view::npos;
    const std::vector<std::string> forms = Forms(n, grouped, units);
    for (const std::string& form : forms) {
        if (form.size() <= field.size()) return std::string(field.size() - form.size(), ' ') + form;
    }
    return *std::min_element(forms.begin(), forms.end(),
                             [](const auto& a, const auto& b) { return a.size() < b.size(); });
}

}  // namespace

// Room for what figures wider than their fields add to the picture's length.
constexpr std::size_t SummaryRoomBeyondPicture = 16;

std::string FormatSummary(std::string_view picture, const SummaryFigures& figures) {
    struct Field {
        std::uint64_t value;
        std::span<const Unit> units;
    };
    const std::array<Field, 4> fields = {{{figures.dirs, CountUnits},
                                          {figures.files, CountUnits},
                                          {figures.totalBytes, ByteUnits},
                                          {figures.freeBytes, ByteUnits}}};
    std::string out;
    out.reserve(picture.size() + SummaryRoomBeyondPicture);
    std::size_t next = 0;
    std::size_t overflow = 0;  // columns the figures so far took beyond their fields
    std::size_t i = 0;
    while (i < picture.size()) {
        if (picture[i] == ' ' && overflow > 0) {
            const std::size_t run = SpaceRun(picture, i);
            const std::size_t absorbed = std::min(overflow, run - 1);
            out.append(run - absorbed, ' ');
            overflow -= absorbed;
            i += run;
        } else if (picture[i] == '#') {
            const std::size_t start = i;
            while (i < picture.size() && IsFieldChar(picture[i])) ++i;
            const std::string_view field = picture.substr(start, i - start);
            const Field f = next < fields.size() ? fields[next++] : Field{0, {}};
            const std::string text = FigureText(f.value, field, f.units);
            overflow += text.size() - std::min(text.size(), field.size());
            out += text;
        } else {
            out.push_back(picture[i++]);
        }
    }
    return out;
}

}  // namespace tabry
