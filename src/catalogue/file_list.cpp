#include "catalogue/file_list.h"

#include <algorithm>
#include <cstdint>

#include "foundation/context.h"

namespace tabry {

namespace {

constexpr std::size_t BaseWidth = 8;
constexpr std::size_t ExtWidth = 3;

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

const LineShape& ShapeFor(LabelSize labelSize) {
    if (labelSize == LabelSize::In40x15) return MediumLines;
    if (labelSize == LabelSize::In50x15) return WideLines;
    return NarrowLines;
}

constexpr std::size_t SortPrefixBytes = 8;

// The first eight bytes, big-endian, zero-padded: orders as the texts do when they differ there.
std::uint64_t SortPrefix(const std::string& s) {
    const std::size_t used = std::min(s.size(), SortPrefixBytes);
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < used; ++i) key = (key << 8) | static_cast<unsigned char>(s[i]);
    for (std::size_t i = used; i < SortPrefixBytes; ++i) key <<= 8;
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
    if (first == 0 && end == strings.size()) {
        strings.swap(sorted);
    } else {
        std::move(sorted.begin(), sorted.end(),
                  strings.begin() + static_cast<std::ptrdiff_t>(first));
    }
}

// Writes the slot of a file name over 13 spaces.
void FillNameSlot(std::string_view name, char* slot) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        name.copy(slot, NameSlotWidth);
        return;
    }
    name.substr(0, dot).copy(slot, BaseWidth);
    slot[BaseWidth] = '.';
    name.substr(dot + 1).copy(slot + BaseWidth + 1, ExtWidth);
}

std::string NameSlot(std::string_view name) {
    std::string slot(NameSlotWidth, ' ');
    FillNameSlot(name, slot.data());
    return slot;
}

int ListedFileCount(const DiskCatalogue& catalogue) {
    const int held = static_cast<int>(catalogue.FileNames.size());
    return std::clamp(std::min(catalogue.FileCount, held), 0, MaxCatalogueFiles);
}

void SortFileNames(Context& ctx) {
    const int count = ListedFileCount(ctx.catalogue);
    if (count > 0) Sort(ctx.catalogue.FileNames, 0, static_cast<std::size_t>(count - 1));
}

FileLayout CountFileRows(Context& ctx) {
    FileLayout layout;
    layout.columns = ShapeFor(ctx.state.menu.LabelSize).columns;
    const int files = ListedFileCount(ctx.catalogue);
    layout.rows = (files + layout.columns - 1) / layout.columns;
    return layout;
}

void BuildNameSlots(Context& ctx, FileLayout& layout) {
    const int files = ListedFileCount(ctx.catalogue);
    layout.slots.assign(static_cast<std::size_t>(files) * NameSlotWidth, ' ');
    for (int i = 1; i <= files; ++i) {
        FillNameSlot(ctx.catalogue.FileNames[static_cast<std::size_t>(i - 1)],
                     layout.slots.data() + (i - 1) * NameSlotWidth);
    }
}

void BuildFileLines(Context& ctx, const FileLayout& layout) {
    const LineShape& shape = ShapeFor(ctx.state.menu.LabelSize);
    const char bar = ctx.state.settings.VerticalRule;
    const std::string separator =
        shape.wideSeparator ? std::string(" ") + bar + "  " : std::string(1, bar) + " ";
    const std::string blank(NameSlotWidth, ' ');
    const int files = layout.SlotCount();
    const auto cut =
        static_cast<std::size_t>(std::max(0, ctx.state.menu.LabelWidth - shape.cutLess));
    auto slot = [&](int n) {
        return (n >= 1 && n <= files) ? layout.slots.data() + (n - 1) * NameSlotWidth
                                      : blank.data();
    };
    // Each line is joined in one buffer, whose prefix stays, and cut from it.
    std::string joined(shape.prefix);
    joined.resize(shape.prefix.size() + layout.columns * (NameSlotWidth + separator.size()));
    const std::size_t length = std::min(joined.size(), shape.prefix.size() + cut);
    auto join = [&](auto slotNumber) {
        char* out = joined.data() + shape.prefix.size();
        for (int j = 1; j <= layout.columns; ++j) {
            out = std::copy_n(slot(slotNumber(j)), NameSlotWidth, out);
            out = std::copy(separator.begin(), separator.end(), out);
        }
        return std::string_view(joined).substr(0, length);
    };
    const int across = (files + layout.columns - 1) / layout.columns;
    const int named = std::min(ctx.state.settings.StackFiles ? layout.rows : across, FileLineCount);
    for (int k = 1; k <= named; ++k) {
        ctx.catalogue.FileLines[k].assign(join([&](int j) {
            return ctx.state.settings.StackFiles ? (j - 1) * layout.rows + k
                                                 : (k - 1) * layout.columns + j;
        }));
    }
    // Past the names every line is the same blank line.
    const std::string blankLine(join([](int) { return 0; }));
    for (int k = named + 1; k <= FileLineCount; ++k) ctx.catalogue.FileLines[k].assign(blankLine);
}

void ArrangeFileList(Context& ctx) {
    if (ctx.state.settings.SortFiles) SortFileNames(ctx);
    FileLayout layout = CountFileRows(ctx);
    BuildNameSlots(ctx, layout);
    BuildFileLines(ctx, layout);
}

}  // namespace tabry
