#include "catalogue/file_list.h"

#include <algorithm>
#include <cstdint>

#include "app/context.h"

namespace tabry {

namespace {

constexpr int BaseWidth = 8;
constexpr int ExtWidth = 3;

// Line shapes by label size: columns, the separator after each slot, the prefix and how much
// less than the label width the joined entries are cut to.
struct LineShape {
    int columns;
    bool wideSeparator;  // " | " with two spaces after, else "| "
    std::string_view prefix;
    int cutLess;
};
constexpr LineShape NarrowLines{4, false, "", 0};    // sizes 1 and 2
constexpr LineShape MediumLines{4, true, "  ", 2};   // size 3
constexpr LineShape WideLines{5, false, "    ", 7};  // size 4

const LineShape& ShapeFor(int labelSize) {
    if (labelSize == 3) return MediumLines;
    if (labelSize == 4) return WideLines;
    return NarrowLines;
}

std::string Padded(std::string_view text, int width) {
    std::string out(text.substr(0, static_cast<std::size_t>(width)));
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

// The first eight bytes, big-endian, zero-padded: orders as the texts do when they differ there.
std::uint64_t SortPrefix(const std::string& s) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        key = (key << 8) | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
    }
    return key;
}

}  // namespace

void Sort(std::vector<std::string>& strings, std::size_t first, std::size_t lastOffset) {
    if (first >= strings.size()) return;
    const std::size_t end = std::min(strings.size(), first + lastOffset + 1);
    // Sorted by their first eight bytes as one number, the full texts deciding ties; then the
    // strings are moved into place once. Same order as comparing the texts as unsigned bytes.
    struct Item {
        std::uint64_t prefix;
        std::size_t index;
    };
    std::vector<Item> items;
    items.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) items.push_back({SortPrefix(strings[i]), i});
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return strings[a.index] < strings[b.index];
    });
    std::vector<std::string> sorted;
    sorted.reserve(items.size());
    for (const Item& item : items) sorted.push_back(std::move(strings[item.index]));
    std::move(sorted.begin(), sorted.end(), strings.begin() + static_cast<std::ptrdiff_t>(first));
}

std::string NameSlot(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return Padded(name, NameSlotWidth);
    return Padded(name.substr(0, dot), BaseWidth) + "." + Padded(name.substr(dot + 1), ExtWidth) +
           " ";
}

int ListedFileCount(const DiskCatalogue& catalogue) {
    const int held = static_cast<int>(catalogue.FileNames.size()) - 1;
    return std::clamp(std::min(catalogue.FileCount, held), 0, MaxCatalogueFiles);
}

void SortFileNames(Context& ctx) {
    Sort(ctx.catalogue.FileNames, 0, static_cast<std::size_t>(ListedFileCount(ctx.catalogue)));
}

FileLayout CountFileRows(Context& ctx) {
    FileLayout layout;
    layout.columns = ShapeFor(ctx.state.LabelSize).columns;
    const int files = ListedFileCount(ctx.catalogue);
    layout.rows = (files + layout.columns - 1) / layout.columns;
    return layout;
}

void BuildNameSlots(Context& ctx, FileLayout& layout) {
    const int files = ListedFileCount(ctx.catalogue);
    layout.slots.assign(1, std::string());
    for (int i = 1; i <= files; ++i) layout.slots.push_back(NameSlot(ctx.catalogue.FileNames[i]));
}

void BuildFileLines(Context& ctx, const FileLayout& layout) {
    const LineShape& shape = ShapeFor(ctx.state.LabelSize);
    const char bar = ctx.state.VerticalRule;
    const std::string separator =
        shape.wideSeparator ? std::string(" ") + bar + "  " : std::string(1, bar) + " ";
    const std::string blank(NameSlotWidth, ' ');
    const int files = static_cast<int>(layout.slots.size()) - 1;
    const auto cut = static_cast<std::size_t>(std::max(0, ctx.state.LabelWidth - shape.cutLess));
    auto slot = [&](int n) -> const std::string& {
        return (n >= 1 && n <= files) ? layout.slots[n] : blank;
    };
    for (int k = 1; k <= FileLineCount; ++k) {
        std::string line(shape.prefix);
        line.reserve(shape.prefix.size() + layout.columns * (NameSlotWidth + separator.size()));
        for (int j = 1; j <= layout.columns; ++j) {
            int n = 0;
            if (ctx.state.StackFiles) {
                n = k <= layout.rows ? (j - 1) * layout.rows + k : 0;
            } else {
                n = (k - 1) * layout.columns + j;
            }
            line += slot(n);
            line += separator;
        }
        line.resize(std::min(line.size(), shape.prefix.size() + cut));
        ctx.catalogue.FileLines[k] = std::move(line);
    }
}

void ArrangeFileList(Context& ctx) {
    if (ctx.state.SortFiles) SortFileNames(ctx);
    FileLayout layout = CountFileRows(ctx);
    BuildNameSlots(ctx, layout);
    BuildFileLines(ctx, layout);
}

}  // namespace tabry
