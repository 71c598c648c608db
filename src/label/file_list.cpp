#include "label/file_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "foundation/program_state.h"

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

// What the sort orders by: the first twelve bytes of a text (zero-padded, big-endian: a file
// name is no longer) and then its place, as one number compared without a branch. Texts that
// agree in their first twelve bytes are ordered by their whole bytes afterwards.
__extension__ using SortKey = unsigned __int128;
constexpr std::size_t SortKeyBytes = 12;

// The first `count` bytes at `p` (at most eight) as a number whose byte i (from the least
// significant) is p[i], the rest zero: read with two loads that may overlap, never a byte
// past the count, and never through memory that was just written byte by byte.
std::uint64_t Bytes(const char* p, std::size_t count) {
    const auto at = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    const auto four = [p](std::size_t i) {
        std::uint32_t v = 0;
        std::memcpy(&v, p + i, sizeof v);
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
        return std::uint64_t{v};
    };
    if (count >= 4) return four(0) | four(count - 4) << (8 * (count - 4));
    if (count == 0) return 0;
    return at(0) | at(count / 2) << (8 * (count / 2)) | at(count - 1) << (8 * (count - 1));
}

SortKey SortKeyOf(const std::string& text, std::uint32_t index) {
    const std::size_t size = std::min(text.size(), SortKeyBytes);
    const std::uint64_t head = Bytes(text.data(), std::min<std::size_t>(size, 8));
    const std::uint64_t tail = size > 8 ? Bytes(text.data() + 8, size - 8) : 0;
    // The first byte the most significant: byte order reversed.
    return (SortKey{__builtin_bswap64(head)} << 64) |
           (SortKey{__builtin_bswap32(static_cast<std::uint32_t>(tail))} << 32) | index;
}

std::uint32_t IndexOf(SortKey key) {
    return static_cast<std::uint32_t>(key);
}

// The keys of texts that agree in their first twelve bytes, put in the order of their whole
// bytes; they are rare (a name is never longer), so this costs a look at each neighbour.
void OrderEqualHeads(std::vector<SortKey>& keys, const std::vector<std::string>& strings) {
    const auto head = [](SortKey k) { return k >> 32; };
    for (std::size_t from = 0; from < keys.size();) {
        std::size_t to = from + 1;
        while (to < keys.size() && head(keys[to]) == head(keys[from])) ++to;
        if (to - from > 1) {
            std::sort(keys.begin() + static_cast<std::ptrdiff_t>(from),
                      keys.begin() + static_cast<std::ptrdiff_t>(to), [&](SortKey a, SortKey b) {
                          return strings[IndexOf(a)] < strings[IndexOf(b)];
                      });
        }
        from = to;
    }
}

// Puts the strings of [first, first + keys.size()) in the keys' order: place first + i gets
// the string the i-th key names. Each cycle of the permutation is followed once, moving every
// string once; a key whose place is done is marked by its index set to its own place.
void PermuteInPlace(std::vector<std::string>& strings, std::size_t first,
                    std::vector<SortKey>& keys) {
    const auto done = [](SortKey& key, std::size_t place) {
        key = (key & ~SortKey{0xFFFFFFFFU}) | static_cast<std::uint32_t>(place);
    };
    for (std::size_t start = 0; start < keys.size(); ++start) {
        if (IndexOf(keys[start]) == first + start) continue;
        std::string held = std::move(strings[first + start]);
        std::size_t place = start;
        for (;;) {
            const std::size_t from = IndexOf(keys[place]);
            done(keys[place], first + place);
            if (from == first + start) {
                strings[first + place] = std::move(held);
                break;
            }
            strings[first + place] = std::move(strings[from]);
            place = from - first;
        }
    }
}

}  // namespace

void Sort(std::vector<std::string>& strings, std::size_t first, std::size_t lastOffset) {
    if (first >= strings.size()) return;
    const std::size_t end = std::min(strings.size(), first + lastOffset + 1);
    // The keys are sorted, then the strings moved into place once. Same order as comparing the
    // texts as unsigned bytes.
    std::vector<SortKey> keys;
    keys.reserve(end - first);
    for (std::size_t i = first; i < end; ++i)
        keys.push_back(SortKeyOf(strings[i], static_cast<std::uint32_t>(i)));
    std::sort(keys.begin(), keys.end());
    OrderEqualHeads(keys, strings);
    PermuteInPlace(strings, first, keys);
}

// Writes the slot of a file name over 13 spaces. Names are short: they are walked byte by
// byte rather than handed to the library's searches and copies.
void FillNameSlot(std::string_view name, char* slot) {
    const auto put = [](std::string_view part, char* to, std::size_t room) {
        for (std::size_t i = 0; i < part.size() && i < room; ++i) to[i] = part[i];
    };
    std::size_t dot = 0;
    while (dot < name.size() && name[dot] != '.') ++dot;
    if (dot == name.size()) {
        put(name, slot, NameSlotWidth);
        return;
    }
    put(name.substr(0, dot), slot, BaseWidth);
    slot[BaseWidth] = '.';
    put(name.substr(dot + 1), slot + BaseWidth + 1, ExtWidth);
}

std::string NameSlot(std::string_view name) {
    std::string slot(NameSlotWidth, ' ');
    FillNameSlot(name, slot.data());
    return slot;
}

int ListedFileCount(const DiskCatalogue& catalogue) {
    const int held = static_cast<int>(catalogue.fileNames.size());
    return std::clamp(std::min(catalogue.fileCount, held), 0, MaxCatalogueFiles);
}

FileListChoices FileListChoicesOf(const ProgramState& s) {
    return {s.menu.labelSize, s.menu.labelWidth, s.settings.verticalRule, s.settings.sortFiles,
            s.settings.stackFiles};
}

void SortFileNames(DiskCatalogue& catalogue) {
    const int count = ListedFileCount(catalogue);
    if (count > 0) Sort(catalogue.fileNames, 0, static_cast<std::size_t>(count - 1));
}

FileLayout CountFileRows(const DiskCatalogue& catalogue, LabelSize labelSize) {
    FileLayout layout;
    layout.columns = ShapeFor(labelSize).columns;
    const int files = ListedFileCount(catalogue);
    layout.rows = (files + layout.columns - 1) / layout.columns;
    return layout;
}

void BuildNameSlots(const DiskCatalogue& catalogue, FileLayout& layout) {
    const int files = ListedFileCount(catalogue);
    layout.slots.assign(static_cast<std::size_t>(files) * NameSlotWidth, ' ');
    for (int i = 1; i <= files; ++i) {
        FillNameSlot(catalogue.fileNames[static_cast<std::size_t>(i - 1)],
                     layout.slots.data() + (i - 1) * NameSlotWidth);
    }
}

void BuildFileLines(DiskCatalogue& catalogue, const FileLayout& layout,
                    const FileListChoices& choices) {
    const LineShape& shape = ShapeFor(choices.labelSize);
    const char bar = choices.verticalRule;
    const std::string separator =
        shape.wideSeparator ? std::string(" ") + bar + "  " : std::string(1, bar) + " ";
    const std::string blank(NameSlotWidth, ' ');
    const int files = layout.SlotCount();
    const auto cut = static_cast<std::size_t>(std::max(0, choices.labelWidth - shape.cutLess));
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
    const int named = std::min(choices.stackFiles ? layout.rows : across, FileLineCount);
    for (int k = 1; k <= named; ++k) {
        catalogue.fileLines[k].assign(join([&](int j) {
            return choices.stackFiles ? (j - 1) * layout.rows + k : (k - 1) * layout.columns + j;
        }));
    }
    // Past the names every line is the same blank line; most already hold it from the disk
    // before, and are only compared.
    const std::string blankLine(join([](int) { return 0; }));
    for (int k = named + 1; k <= FileLineCount; ++k) {
        if (catalogue.fileLines[k] != blankLine) catalogue.fileLines[k].assign(blankLine);
    }
}

void ArrangeFileList(DiskCatalogue& catalogue, const FileListChoices& choices) {
    if (choices.sortFiles) SortFileNames(catalogue);
    FileLayout layout = CountFileRows(catalogue, choices.labelSize);
    BuildNameSlots(catalogue, layout);
    BuildFileLines(catalogue, layout, choices);
}

}  // namespace tabry
